// An enemy's blast.
#include "game/enemies/enemy_blast.h"

#include <algorithm>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "game/enemies/player_hurt.h"

namespace gs {

// Does all its work at start, in two separate passes: the player is found by tag and measured from
// its transform's position, while the bodies to push come from a sphere query.
GS_REGISTER_COMPONENT(EnemyBlast)

namespace {
constexpr float kEdgeShare = 1.0f / 3.0f;  // of the damage left at the edge
}

void EnemyBlast::describe(Describe<EnemyBlast>& d) {
  d.field("radius", &EnemyBlast::radius).field("damage", &EnemyBlast::damage).field("force", &EnemyBlast::force);
}

void EnemyBlast::onStart() {
  Vec3 centre = transform().position();
  if (SceneObject* player = world().findWithTag("Player")) {
    float d = distance(player->transform().position(), centre);
    if (d < radius) {
      // With radius 5 and damage 60, a player 2.5 away gets a share of 2/3, so 40. The strict test
      // above also keeps a zero radius from reaching this division.
      float share = 1.0f - (1.0f - kEdgeShare) * d / radius;
      hurtPlayer(*player, player->getComponent<Collider>(), damage * share);
    }
  }
  std::vector<Rigidbody*> pushed;
  for (Collider* c : Physics::overlapSphere(centre, radius)) {
    Rigidbody* body = c->attachedRigidbody();
    // A body with several colliders can turn up more than once; the list gives it one impulse.
    if (!body || body->isKinematic() || std::find(pushed.begin(), pushed.end(), body) != pushed.end()) continue;
    pushed.push_back(body);
    body->addExplosionForce(force, centre, radius, 1.0f, ForceMode::Impulse);
  }
}

}  // namespace gs
