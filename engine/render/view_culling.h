// What a camera cannot see: outside its view, or beyond the distance where
// it stops drawing. That distance is the camera's far clip, or nearer when
// the fog has already swallowed everything further away; the lit shaders
// close the fog fully at it, so nothing pops in or out at the edge.
#pragma once

#include <array>

#include "engine/core/math.h"
#include "engine/render/mesh.h"
#include "engine/render/render_settings.h"

namespace gs {

struct Plane {
  Vec3 n;   // points into the view
  float d;
};

class ViewVolume {
 public:
  // The view of a view-projection matrix, seen from `eye`, cut off at
  // `drawDistance` metres.
  ViewVolume(const Mat4& viewProjection, Vec3 eye, float drawDistance);

  // False only when no part of the box can be seen.
  bool sees(const Bounds& box) const { return withinDistance(box, drawDistance_) && inFrustum(box); }
  // False when every point of the box lies beyond `distance` from the eye.
  bool withinDistance(const Bounds& box, float distance) const;
  bool inFrustum(const Bounds& box) const;
  float drawDistance() const { return drawDistance_; }

 private:
  std::array<Plane, 6> planes_;
  Vec3 eye_;
  float drawDistance_;
};

// Fog visibility under which the fog hides an object against the fog
// colour: one step of an 8-bit channel.
inline constexpr float kFogHiddenVisibility = 1.0f / 256.0f;
// Where the fog hides everything: objects beyond need not be drawn. Very
// far (1e30) when fog is off or never gets that thick.
float fogHidingDistance(const RenderSettings& settings);
// The share of the draw distance over which the lit shaders blend what
// is left into the fog colour, ending at the draw distance.
inline constexpr float kFogCloseShare = 0.2f;

}  // namespace gs
