// The scripted enemies as something hunting them sees them (the autoplay
// bot): each living one that can be shot now, with the point to aim at —
// the middle of its biggest hit box. Dead, gone, blown-up ones are left
// out, and so are those not up yet: a snowman hiding in the ground, a
// parasite its trap has not raised. Bombers are marked urgent.
//
// Depends on: core/world.h, physics/collider.h, enemies (enemy_health.h,
// snowman.h, enemy_looks.h, spawners.h, suicide.h).
#pragma once

#include <vector>

#include "engine/core/math.h"

namespace gs {

class Collider;
class SceneObject;
class World;

struct ShootableEnemy {
  SceneObject* root = nullptr;
  Vec3 aimPoint;
  bool urgent = false;  // a bomber: it ends the mission if it gets through
};

std::vector<ShootableEnemy> shootableEnemies(World& world);

}  // namespace gs
