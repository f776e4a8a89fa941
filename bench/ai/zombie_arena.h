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
  static constexpr float kHalf = 30.0f;          // the fixed arena's half size, metres
  static constexpr int kDenseZombies = 200;      // the crowd that fills the fixed arena

  // Builds the arena with `zombies` walkers and runs `settleFrames` frames.
  // `lengthScale` stretches every length of the arena (walls, route, the player's
  // circle); 1 is the fixed arena.
  explicit ZombieArena(int zombies, int settleFrames = 120, float lengthScale = 1);
  // The scale at which `zombies` stand as densely as 200 in the fixed arena.
  static float sameDensityScale(int zombies);
  ~ZombieArena();
  ZombieArena(const ZombieArena&) = delete;
  ZombieArena& operator=(const ZombieArena&) = delete;

  // One 60 Hz frame: the player moves on along its circle, the world steps.
  void frame();
  // Damage the zombies have dealt the player so far.
  float playerDamageTaken() const;

  World world{ProjectSettings::project()};
  Transform* player = nullptr;
  float scale = 1;
  float angle = 0;  // radians along the player's circle
};

}  // namespace gs::bench
