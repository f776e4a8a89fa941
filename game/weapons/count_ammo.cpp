// CountAmmo: the HUD ammunition counter.
#include "game/weapons/count_ammo.h"

#include <string>

#include "engine/core/scene_object.h"
#include "engine/ui/text.h"
#include "game/weapons/weapon_ammo.h"

namespace gs {

// Rebuilds the counter text from the weapon's current counts on each physics step, so pointing
// Ammo at another weapon needs no further call.
void CountAmmo::describe(Describe<CountAmmo>& d) {
  d.field("counterAmmo", &CountAmmo::counterAmmo).field("Ammo", &CountAmmo::Ammo);
}

void CountAmmo::onCreated() {
  if (!counterAmmo) counterAmmo.reset(gameObject().getComponent<Text>());
}

void CountAmmo::physicsStep() {
  // With no weapon to show, the last text stays.
  if (!counterAmmo || !Ammo) return;
  counterAmmo->setText(std::to_string(Ammo->bulletCount) + " / " + std::to_string(Ammo->Magazine));
}

GS_REGISTER_COMPONENT(CountAmmo)

}  // namespace gs
