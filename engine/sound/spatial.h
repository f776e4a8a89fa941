// Positional gains: distance attenuation and stereo panning of a mono
// source, blended with flat 2D playback by the spatial blend.
#pragma once

#include "engine/core/math.h"

namespace gs {

struct StereoGain {
  float left = 1.0f;
  float right = 1.0f;
};

struct SpatialSettings {
  float spatialBlend = 0.0f;  // 0 = flat 2D, 1 = fully positional [Limit: 0..1]
  float minDistance = 1.0f;   // metres; full volume up to here [Limit: > 0]
  float maxDistance = 500.0f; // metres; no further attenuation past here [Limit: >= minDistance]
};

// Inverse-distance attenuation (minDistance / distance) and a balance pan
// from the source's side in the listener's frame: a 2D source plays at full
// gain on both sides, a source hard right is silent on the left.
// `listenerRight` is the listener's right-hand direction (its rotation
// times Vec3::right()), worked out once for all the sources of a frame.
StereoGain spatialGains(Vec3 source, Vec3 listenerPosition, Vec3 listenerRight, const SpatialSettings& s);

}  // namespace gs
