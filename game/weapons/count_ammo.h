// CountAmmo: the HUD's ammunition counter, "<bullets> / <spare magazines>"
// of the weapon it points at (the weapon switch points it at the new weapon
// as the switch starts). Updated once per physics step.
//
// Scene data: {"type": "CountAmmo", "Ammo": "<WeaponAmmo>"} on a Text object.
//
// Depends on: core, ui/text.h, weapons/weapon_ammo.h.
#pragma once

#include "engine/core/description.h"

namespace gs {

class Text;
class WeaponAmmo;

class CountAmmo : public Component {
  GS_COMPONENT(CountAmmo, Component)

 public:
  static void describe(Describe<CountAmmo>& d);

  Ref<Text> counterAmmo;  // this object's text, taken when created
  Ref<WeaponAmmo> Ammo;

  void onCreated() override;
  void physicsStep() override;
};

}  // namespace gs
