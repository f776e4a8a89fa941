// The scripted enemies that can be shot now.
#include "game/enemies/enemy_targets.h"

#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "game/enemies/enemy_health.h"
#include "game/enemies/enemy_looks.h"
#include "game/enemies/snowman.h"
#include "game/enemies/spawners.h"
#include "game/enemies/suicide.h"

namespace gs {

std::vector<ShootableEnemy> shootableEnemies(World& world) {
  std::vector<ShootableEnemy> out;
  for (EnemyHealth* health : world.findObjectsOfType<EnemyHealth>()) {
    SceneObject& root = health->transform().root().gameObject();
    if (!enemyAlive(&root)) continue;
    if (const snowman* s = root.getComponentInChildren<snowman>(); s && s->behaviour == "hidden") continue;
    if (const ShowParazite* p = root.getComponentInChildren<ShowParazite>(); p && !p->show) continue;
    // The body's biggest part: the guns' rays leave from the gun, a hand's
    // breadth below and beside the crosshair, and pass under a head.
    const Collider* biggest = nullptr;
    float volume = 0;
    for (Collider* c : root.getComponentsInChildren<Collider>()) {
      if (!c->enabled() || c->isTrigger() || !c->gameObject().compareTag("HitedEnemy")) continue;
      Vec3 size = c->bounds().extents;
      float v = size.x * size.y * size.z;
      if (v > volume) {
        volume = v;
        biggest = c;
      }
    }
    if (biggest) out.push_back({&root, biggest->bounds().center, root.getComponentInChildren<Suicide>() != nullptr});
  }
  return out;
}

}  // namespace gs
