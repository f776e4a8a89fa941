// Which lights shade each object. A street of lamps must light each part of
// the street and every crate along it, while the shaders take only a few
// lights per object: so every object gets its own short list, the lights
// whose reach meets its bounds, brightest there first.
//
// The frame's point and spot lights go into a coarse grid over the ground
// (x and z) by the box their reach covers; an object asks only the cells its
// bounds cover, not every lamp of the town.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/mesh.h"

namespace gs {

// A point or spot light as the choice sees it.
struct LocalLight {
  Vec3 position;
  Vec3 direction;        // where a spot shines (unit length)
  float range = 10;      // metres, > 0
  float intensity = 1;
  float cosHalfAngle = -1;  // a spot's cone; -1 shines all round
};

// How bright a light of unit intensity is at a distance, as the lit shader
// has it: 1 at the light, fading smoothly to 0 at its range.
float lightFalloff(float distance, float range);

class LightGrid {
 public:
  // Cells are about `cellSize` metres; a town-sized spread of lights gets
  // coarser cells so that the grid stays small [cellSize > 0].
  explicit LightGrid(float cellSize = 16.0f) : cellSize_(cellSize) {}

  // Replaces the lights (kept by index into `lights`).
  void build(const std::vector<LocalLight>& lights);

  // Up to `budget` lights that reach `bounds`, best first, as indices into
  // the lights given to build(). A light counts by how bright it is at the
  // point of the bounds nearest to it; among lights equally bright there (a
  // ground that several lamps stand on) the one meeting the bounds nearer
  // the eye wins, since that part of a large object is the most seen.
  void choose(const Bounds& bounds, Vec3 eye, int budget, std::vector<std::uint16_t>& out);

 private:
  struct Candidate {
    float score;
    std::uint16_t light;
  };
  float cellSize_;
  float cell_ = 16;  // the size in use
  float originX_ = 0, originZ_ = 0;
  int columns_ = 0, rows_ = 0;
  const std::vector<LocalLight>* lights_ = nullptr;
  std::vector<std::uint32_t> cellStart_;    // per cell, into cellLights_; one extra at the end
  std::vector<std::uint16_t> cellLights_;
  std::vector<std::uint32_t> seenAt_;       // per light, the query that last scored it
  std::uint32_t query_ = 0;
  std::vector<Candidate> best_;
};

}  // namespace gs
