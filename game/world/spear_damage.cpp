// SpearDamage: rising spears hurt the player touching them.
#include "game/world/spear_damage.h"

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "game/ai/player_damage.h"
#include "game/player/health.h"
#include "game/world/raise_spears.h"

namespace gs {

// Turns contact with a trap's moving spears into damage. Entering and staying both lead to hurt,
// which asks the trap whether it is rising, then searches from the touched body up through its
// parents, taking Health only when there is no PlayerDamageReceiver.
void SpearDamage::describe(Describe<SpearDamage>& d) {
  d.field("trap", &SpearDamage::trap).field("damage", &SpearDamage::damage, Range::atLeast(0));
}

void SpearDamage::hurt(Collider& other) {
  RaiseSpears* spears = trap.get();
  if (!spears || !spears->rising() || other.isTrigger()) return;
  SceneObject& body = other.gameObject();
  if (!body.compareTag("Player")) return;
  if (auto* player = body.getComponentInParent<PlayerDamageReceiver>()) {
    // The second argument is true for the first hit alone, because struck_ is set right after.
    player->TakeDamage(damage, !struck_, true);
    struck_ = true;
  } else if (auto* health = body.getComponentInParent<Health>()) {
    // Scaled here into a loss per second: 60 over a 0.02 s step takes 1.2.
    health->SetDamage(damage * Time::deltaTime());
  }
}

GS_REGISTER_COMPONENT(SpearDamage)

}  // namespace gs
