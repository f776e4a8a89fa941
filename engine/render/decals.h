// Stains that stay where hits land: blood on the walls and the ground,
// each a small lit quad laid on the surface. They hold for a while, then
// fade and go; there are at most kMaxStains, and a new one past that takes
// the place of the oldest.
//
// The render system keeps one set per world and draws the stains a camera
// sees with the transparent things; game code adds them with
// RenderSystem::addStain.
//
// Depends on: render/material.h, render/mesh.h.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace gs {

class Decals {
 public:
  static constexpr int kMaxStains = 48;
  static constexpr float kHoldSeconds = 45;  // seconds of game time at full strength
  static constexpr float kFadeSeconds = 15;  // then fading out over these
  // How far a stain floats off its surface (metres), so it does not flicker into it.
  static constexpr float kLift = 0.012f;

  struct Stain {
    Vec3 point, normal;
    float size = 0;  // metres across
    float born = 0;  // game time
    float strength = 1;
    MeshPtr mesh;    // in world space
    Bounds bounds;
  };

  Decals();
  // Lays a stain `size` metres across on the surface at `point` facing
  // `normal` (any length but zero), at game time `now`. A zero normal or
  // size adds nothing.
  void add(Vec3 point, Vec3 normal, float size, float now);
  // Fades the stains by their age at game time `now`; the faded ones go.
  void update(float now);
  const std::vector<Stain>& stains() const { return stains_; }
  Material* material() const { return material_.get(); }

 private:
  std::vector<Stain> stains_;  // oldest first
  std::uint32_t laid_ = 0;     // turns each stain its own way
  MaterialPtr material_;
};

}  // namespace gs
