// WeaponSelectButton: one slot of the HUD's weapon bar. Clicking it (or its
// Button's shortcut key) asks the player's ChangingGun for the weapon by its
// button name; the slot lights while that weapon is in hand or being drawn,
// and hides itself when the player carries no such weapon.
//
// Scene data, on an object with an Image (the slot) and a Button whose
// onClick calls this component's "Select":
//   {"type": "WeaponSelectButton", "id": "slotGun", "weapon": "Gun",
//    "slot": "<Image>", "label": "<Text>",
//    "idleColor": [0, 0, 0, 0.45], "activeColor": [0.85, 0.6, 0.15, 0.85],
//    "idleTextColor": [0.9, 0.9, 0.85, 0.8], "activeTextColor": [1, 1, 1, 1]}
// The ChangingGun is found on the slot's ancestors (the HUD is part of the player).
//
// Depends on: core, ui (image, text), weapons/changing_gun.h.
#pragma once

#include <string>

#include "engine/core/description.h"

namespace gs {

class ChangingGun;
class Image;
class Text;

class WeaponSelectButton : public Component {
  GS_COMPONENT(WeaponSelectButton, Component)

 public:
  static void describe(Describe<WeaponSelectButton>& d);

  std::string weapon;  // the button name of the hands entry, e.g. "Gun"
  Ref<Image> slot;
  Ref<Text> label;
  Color idleColor{0, 0, 0, 0.45f};
  Color activeColor{0.85f, 0.6f, 0.15f, 0.85f};
  Color idleTextColor{0.9f, 0.9f, 0.85f, 0.8f};
  Color activeTextColor{1, 1, 1, 1};

  void Select();
  // Whether the weapon is in hand, or the one a switch under way brings in.
  bool isChosen() const;

  void onStart() override;
  void frameUpdate() override;

 private:
  Ref<ChangingGun> gun_;
};

}  // namespace gs
