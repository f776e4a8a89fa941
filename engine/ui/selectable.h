// The base of widgets the player presses: buttons, sliders, toggles. An
// interactable widget tints its target graphic by state (normal, pressed,
// disabled); a non-interactable one ignores the pointer but still blocks it.
#pragma once

#include "engine/core/component.h"
#include "engine/core/description.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer_events.h"

namespace gs {

class Selectable : public Component, public PointerHandler {
  GS_COMPONENT(Selectable, Component)

 public:
  static void describe(Describe<Selectable>& d);

  Ref<Graphic> targetGraphic;  // defaults to the graphic on the same object
  Color normalColor{1, 1, 1, 1};
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

  bool interactable() const { return interactable_; }
  void setInteractable(bool value);
  bool pressed() const { return pressed_; }

  void onCreated() override;
  void onDisabled() override;
  void onPointerDown(const PointerEventData& e) override;
  void onPointerUp(const PointerEventData& e) override;

 protected:
  void refreshTint();

 private:
  bool interactable_ = true;
  bool pressed_ = false;
};

}  // namespace gs
