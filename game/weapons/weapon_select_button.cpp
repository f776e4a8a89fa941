// WeaponSelectButton: a slot of the HUD's weapon bar.
#include "game/weapons/weapon_select_button.h"

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/weapons/changing_gun.h"

namespace gs {

// Links one weapon-bar slot to the ChangingGun found above it at start. A click only passes the
// weapon's name on; the colours are polled from the gun's state every frame, so they also follow
// switches made elsewhere. Without a ChangingGun the slot keeps its idle colours.
void WeaponSelectButton::describe(Describe<WeaponSelectButton>& d) {
  d.field("weapon", &WeaponSelectButton::weapon)
      .field("slot", &WeaponSelectButton::slot)
      .field("label", &WeaponSelectButton::label)
      .field("idleColor", &WeaponSelectButton::idleColor)
      .field("activeColor", &WeaponSelectButton::activeColor)
      .field("idleTextColor", &WeaponSelectButton::idleTextColor)
      .field("activeTextColor", &WeaponSelectButton::activeTextColor)
      .op("Select", &WeaponSelectButton::Select);
}

void WeaponSelectButton::onStart() {
  gun_.reset(gameObject().getComponentInParent<ChangingGun>());
  if (!gun_) {
    logs("Weapon button \"", weapon, "\" has no ChangingGun above it and does nothing");
    return;
  }
  bool carried = false;
  // A matching name is not enough: the entry must also have its hands object, or the slot counts
  // as not carried and is hidden.
  for (const BlockAnimation& entry : gun_->EntAnimList)
    if (entry.buttonName == weapon && entry.gameObjForAnimator) carried = true;
  if (!carried) gameObject().setActive(false);
}

void WeaponSelectButton::Select() {
  if (gun_) gun_->WeaponСhange(weapon);
}

bool WeaponSelectButton::isChosen() const {
  if (!gun_) return false;
  // During a switch the incoming weapon decides, so its slot lights and the outgoing one dims
  // before CurrentAnimator is compared again.
  if (gun_->changeAnimation) return gun_->NextAnimator.buttonName == weapon;
  return gun_->CurrentAnimator.buttonName == weapon;
}

void WeaponSelectButton::frameUpdate() {
  bool chosen = isChosen();
  if (slot) slot->color = chosen ? activeColor : idleColor;
  if (label) label->color = chosen ? activeTextColor : idleTextColor;
}

GS_REGISTER_COMPONENT(WeaponSelectButton)

}  // namespace gs
