// Aim errors and the pad gain estimator.
#include "game/autoplay/aim.h"

namespace gs::autoplay {

AimError aimError(Vec3 eye, Vec3 forward, Vec3 target) {
  Vec3 d = target - eye;
  AimError e;
  Vec3 flatForward{forward.x, 0, forward.z};
  Vec3 flatTarget{d.x, 0, d.z};
  if (flatForward.sqrMagnitude() > 1e-8f && flatTarget.sqrMagnitude() > 1e-8f)
    e.yaw = signedAngle(flatForward, flatTarget, Vec3::up());
  auto pitchOf = [](Vec3 v) {
    float h = std::sqrt(v.x * v.x + v.z * v.z);
    return std::atan2(v.y, h) * kRad2Deg;
  };
  e.pitch = pitchOf(d) - pitchOf(forward);
  return e;
}

void PadGain::observe(float pixels, float degreesTurned) {
  // Tiny drags and turns say more about rounding than about the gain.
  if (std::fabs(pixels) < 2.0f || std::fabs(degreesTurned) < 0.2f) return;
  float measured = degreesTurned / pixels;
  if (!(measured > 0.0f) || !std::isfinite(measured)) return;
  gain_ = clamp(gain_ * 0.7f + measured * 0.3f, 1e-4f, 100.0f);
}

}  // namespace gs::autoplay
