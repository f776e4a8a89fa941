// Buttons: clicks into the bound operations.
#include "engine/ui/button.h"

#include "engine/core/scene_object.h"
#include "engine/input/input.h"

namespace gs {

// Turns a pointer click, a shortcut polled in frameUpdate or the bound Press operation into
// onClick. All three meet in press(), so its interactable and active checks hold for each of them.
GS_REGISTER_COMPONENT(Button)

void Button::describe(Describe<Button>& d) {
  d.field("onClick", &Button::onClick).field("shortcut", &Button::shortcut).op("Press", &Button::press);
}

void Button::press() {
  if (!interactable() || !isActiveAndEnabled()) return;
  onClick.invoke();
}

void Button::onPointerClick(const PointerEventData&) { press(); }

void Button::frameUpdate() {
  if (!shortcut.empty() && Input::current().button(shortcut, ActionEvent::Down)) press();
}

}  // namespace gs
