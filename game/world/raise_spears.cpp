// RaiseSpears: the trap springs once and its spears rise to their height.
#include "game/world/raise_spears.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "game/world/spear_trap_creature.h"

namespace gs {

// Springs a trap once and lifts its spears to a set height. The trigger sets raiseSpears and shows
// the creature; from then on each physics step moves the spears up for as long as rising() holds.
// SpearDamage asks rising() too, so a change to that test also changes when the spears hurt.
void RaiseSpears::describe(Describe<RaiseSpears>& d) {
  d.field("raiseSpears", &RaiseSpears::raiseSpears)
      .field("positionY", &RaiseSpears::positionY)
      .field("step", &RaiseSpears::step, Range::above(0))
      .field("parazite", &RaiseSpears::parazite)
      .field("objSpears", &RaiseSpears::objSpears);
}

bool RaiseSpears::rising() const {
  return raiseSpears && objSpears && objSpears->localPosition().y < positionY;
}

void RaiseSpears::showCreature() {
  SceneObject* creature = parazite.get();
  if (!creature) {
    logs("RaiseSpears ", gameObject().name(), ": no parazite to show; the spears rise alone");
    return;
  }
  // The flag goes in before the object is activated, so code that the activation runs already
  // finds it set.
  for (SpearTrapCreature* c : creature->getComponents<SpearTrapCreature>()) c->SetShow(true);
  creature->setActive(true);
}

void RaiseSpears::triggerEnter(Collider& other) {
  if (raiseSpears || !other.gameObject().compareTag("Player")) return;
  raiseSpears = true;
  showCreature();
}

void RaiseSpears::physicsStep() {
  if (!rising()) return;
  Vec3 p = objSpears->localPosition();
  // The cap lands the last step exactly on positionY, which ends rising(): from 1.98 towards 2,
  // with step 2.5 over 0.02 s, 2.03 becomes 2.
  p.y = std::min(p.y + step * Time::deltaTime(), positionY);
  objSpears->setLocalPosition(p);
}

GS_REGISTER_COMPONENT(RaiseSpears)

}  // namespace gs
