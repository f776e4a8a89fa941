// Toggles: an on/off box. A click flips isOn and raises onValueChanged with
// the new state (scene calls without a fixed argument receive it); the
// check mark graphic shows while on:
//   {"type": "Toggle", "isOn": true, "graphic": "gdpr.check",
//    "onValueChanged": [{"target": "ads", "op": "OnValueChanged"}]}
#pragma once

#include "engine/core/event.h"
#include "engine/ui/selectable.h"

namespace gs {

class Toggle final : public Selectable {
  GS_COMPONENT(Toggle, Selectable)

 public:
  static void describe(Describe<Toggle>& d);

  Ref<Graphic> graphic;  // the check mark
  Event<bool> onValueChanged;

  bool isOn() const { return isOn_; }
  void setIsOn(bool on);
  void setIsOnWithoutNotify(bool on);

  void onCreated() override;
  void onPointerClick(const PointerEventData& e) override;

 private:
  void updateVisuals();
  bool isOn_ = true;
};

}  // namespace gs
