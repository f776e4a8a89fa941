// Buttons: a click (down and up over the button) raises onClick, which
// scene data binds to named operations with an optional fixed argument:
//   {"type": "Button", "interactable": true,
//    "onClick": [{"target": "menu", "component": "MM_Animation", "op": "MenuToShop"},
//                {"target": "mm", "op": "SelectGun", "arg": 2}],
//    "shortcut": "Weapon1"}
// A shortcut names a virtual button of the input mapping (a key or gamepad
// button, content/settings/input.json) whose press clicks the button too.
#pragma once

#include <string>

#include "engine/core/event.h"
#include "engine/ui/selectable.h"

namespace gs {

class Button final : public Selectable {
  GS_COMPONENT(Button, Selectable)

 public:
  static void describe(Describe<Button>& d);
  Event<> onClick;
  std::string shortcut;  // virtual button that clicks it; empty: none
  // Raises onClick as a click would (when interactable and active).
  void press();
  void onPointerClick(const PointerEventData& e) override;
  void frameUpdate() override;
};

}  // namespace gs
