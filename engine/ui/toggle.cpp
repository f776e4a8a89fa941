// Toggles: on/off state, its event and its check mark.
#include "engine/ui/toggle.h"

#include "engine/core/scene_object.h"

namespace gs {

// Holds an on/off state and mirrors it in the enabled flag of a graphic. Clicks go through
// setIsOn, which raises the event only on a real change; creation just syncs the graphic, so
// loading a scene notifies nobody.
GS_REGISTER_COMPONENT(Toggle)

void Toggle::describe(Describe<Toggle>& d) {
  d.field("graphic", &Toggle::graphic)
      .field("isOn", &Toggle::isOn_)
      .field("onValueChanged", &Toggle::onValueChanged)
      .op("SetIsOn", &Toggle::setIsOn);
}

void Toggle::onCreated() {
  Selectable::onCreated();
  updateVisuals();
}

void Toggle::setIsOn(bool on) {
  if (on == isOn_) return;
  // Stored before the event, so a listener that reads isOn() sees the new state.
  isOn_ = on;
  updateVisuals();
  onValueChanged.invoke(isOn_);
}

void Toggle::setIsOnWithoutNotify(bool on) {
  isOn_ = on;
  updateVisuals();
}

void Toggle::updateVisuals() {
  if (Graphic* g = graphic.get()) g->setEnabled(isOn_);
}

void Toggle::onPointerClick(const PointerEventData&) {
  if (interactable() && isActiveAndEnabled()) setIsOn(!isOn_);
}

}  // namespace gs
