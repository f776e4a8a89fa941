// Buttons: clicks into the bound operations.
#include "engine/ui/button.h"

#include "engine/core/scene_object.h"

namespace gs {

GS_REGISTER_COMPONENT(Button)

void Button::describe(Describe<Button>& d) { d.field("onClick", &Button::onClick).op("Press", &Button::press); }

void Button::press() {
  if (!interactable() || !isActiveAndEnabled()) return;
  onClick.invoke();
}

void Button::onPointerClick(const PointerEventData&) { press(); }

}  // namespace gs
