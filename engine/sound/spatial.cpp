// Positional gains.
#include "engine/sound/spatial.h"

#include <cmath>

namespace gs {

// Turns a source's offset from the listener into left and right gains, scaling both the distance
// attenuation and the side pan by the blend.
StereoGain spatialGains(Vec3 source, Vec3 listenerPosition, Vec3 listenerRight, const SpatialSettings& s) {
  const float blend = clamp01(s.spatialBlend);
  if (blend <= 0.0f) return {};
  const float minDistance = s.minDistance > 1e-3f ? s.minDistance : 1e-3f;
  const float maxDistance = s.maxDistance > minDistance ? s.maxDistance : minDistance;
  Vec3 offset = source - listenerPosition;
  float distance = offset.magnitude();
  float attenuation = minDistance / clamp(distance, minDistance, maxDistance);
  float pan = 0.0f;
  if (distance > 1e-4f) pan = dot(offset / distance, listenerRight);
  float gain = lerpUnclamped(1.0f, attenuation, blend);
  pan *= blend;
  // Clamping at 1 means panning only dims the far side: pan 0.5 gives left 0.707, right 1.
  return {gain * std::sqrt(clamp01(1.0f - pan)), gain * std::sqrt(clamp01(1.0f + pan))};
}

}  // namespace gs
