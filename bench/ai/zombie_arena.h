// The zombie arena shared by the crowd benchmark and the crowd digest: a
// walled square with a few inner walls and its navmesh, the scene manager,
// an audio manager with a listener, one patrol route, and a kinematic player
// (with a melee zone) that walks a circle through a grid of walkers.
//
// Depends on: core/world.h; the AI, physics, navigation, sound and render
// component libraries.
#pragma once

#include "engine/core/transform.h"
#include "engine/core/world.h"

namespace gs::bench {

struct ZombieArena {
  static constexpr float kFrame = 1.0f / 60.0f;  // seconds per frame
  static constexpr float kHalf = 30.0f;          // arena half size, metres

  // Builds the arena with `zombies` walkers and runs `settleFrames` frames.
  explicit ZombieArena(int zombies, int settleFrames = 120);
  ~ZombieArena();
  ZombieArena(const ZombieArena&) = delete;
  ZombieArena& operator=(const ZombieArena&) = delete;

  // One 60 Hz frame: the player moves on along its circle, the world steps.
  void frame();
  // Damage the zombies have dealt the player so far.
  float playerDamageTaken() const;

  World world{ProjectSettings::project()};
  Transform* player = nullptr;
  float angle = 0;  // radians along the player's circle
};

}  // namespace gs::bench
