// View volumes and the fog's hiding distance.
#include "engine/render/view_culling.h"

#include <cmath>

namespace gs {

ViewVolume::ViewVolume(const Mat4& m, Vec3 eye, float drawDistance) : eye_(eye), drawDistance_(drawDistance) {
  // The six planes of the view-projection matrix (Gribb and Hartmann), pointing inwards.
  auto row = [&](int r) { return Vec4{m.m[0][r], m.m[1][r], m.m[2][r], m.m[3][r]}; };
  Vec4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
  auto make = [](Vec4 a, Vec4 b, float s) {
    Vec3 n{a.x + s * b.x, a.y + s * b.y, a.z + s * b.z};
    float d = a.w + s * b.w;
    float len = n.magnitude();
    return len > 0 ? Plane{n / len, d / len} : Plane{n, d};
  };
  planes_ = {make(r3, r0, 1), make(r3, r0, -1), make(r3, r1, 1), make(r3, r1, -1), make(r3, r2, 1), make(r3, r2, -1)};
}

bool ViewVolume::inFrustum(const Bounds& b) const {
  for (const Plane& p : planes_) {
    float r = b.extents.x * std::fabs(p.n.x) + b.extents.y * std::fabs(p.n.y) + b.extents.z * std::fabs(p.n.z);
    if (dot(p.n, b.center) + p.d < -r) return false;
  }
  return true;
}

bool ViewVolume::withinDistance(const Bounds& b, float distance) const {
  Vec3 lo = b.min(), hi = b.max();
  Vec3 nearest{clamp(eye_.x, lo.x, hi.x), clamp(eye_.y, lo.y, hi.y), clamp(eye_.z, lo.z, hi.z)};
  Vec3 d = nearest - eye_;
  return dot(d, d) <= distance * distance;
}

float fogHidingDistance(const RenderSettings& s) {
  constexpr float kNever = 1e30f;
  if (!s.fog) return kNever;
  // Visibility falls to kFogHiddenVisibility where density x distance
  // (squared, for the squared mode) reaches -ln of it.
  float depth = -std::log(kFogHiddenVisibility);
  switch (s.fogMode) {
    case FogMode::Linear:
      return s.fogEndDistance > 0 ? s.fogEndDistance : kNever;
    case FogMode::Exponential:
      return s.fogDensity > 0 ? depth / s.fogDensity : kNever;
    case FogMode::ExponentialSquared:
      return s.fogDensity > 0 ? std::sqrt(depth) / s.fogDensity : kNever;
  }
  return kNever;
}

}  // namespace gs
