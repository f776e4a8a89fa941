// Buttons: a click (down and up over the button) raises onClick, which
// scene data binds to named operations with an optional fixed argument:
//   {"type": "Button", "interactable": true,
//    "onClick": [{"target": "menu", "component": "MM_Animation", "op": "MenuToShop"},
//                {"target": "mm", "op": "SelectGun", "arg": 2}]}
#pragma once

#include "engine/core/event.h"
#include "engine/ui/selectable.h"

namespace gs {

class Button final : public Selectable {
  GS_COMPONENT(Button, Selectable)

 public:
  static void describe(Describe<Button>& d);
  Event<> onClick;
  // Raises onClick as a click would (when interactable and active).
  void press();
  void onPointerClick(const PointerEventData& e) override;
};

}  // namespace gs
