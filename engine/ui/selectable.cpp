// Pressable widgets: interactable state and the tint of their graphic.
#include "engine/ui/selectable.h"

#include "engine/core/scene_object.h"

namespace gs {

// Keeps a widget's interactable and pressed flags and colours its target graphic from them. The
// methods that change a flag call refreshTint afterwards, which picks the tint anew from both; a
// new state change must do the same or the old tint stays.
GS_REGISTER_COMPONENT(Selectable)

void Selectable::describe(Describe<Selectable>& d) {
  d.field("targetGraphic", &Selectable::targetGraphic)
      .field("normalColor", &Selectable::normalColor)
      .field("pressedColor", &Selectable::pressedColor)
      .field("disabledColor", &Selectable::disabledColor)
      .property("interactable", &Selectable::interactable, &Selectable::setInteractable);
}

void Selectable::onCreated() {
  // A graphic already bound is kept.
  if (!targetGraphic) targetGraphic.reset(gameObject().getComponent<Graphic>());
  refreshTint();
}

void Selectable::onDisabled() {
  // Drops a held press, so the widget does not come back looking pressed.
  pressed_ = false;
  refreshTint();
}

void Selectable::setInteractable(bool value) {
  interactable_ = value;
  if (!value) pressed_ = false;
  refreshTint();
}

void Selectable::refreshTint() {
  if (Graphic* g = targetGraphic.get())
    g->setTint(!interactable_ ? disabledColor : pressed_ ? pressedColor : normalColor);
}

void Selectable::onPointerDown(const PointerEventData&) {
  if (!interactable_) return;
  pressed_ = true;
  refreshTint();
}

void Selectable::onPointerUp(const PointerEventData&) {
  // Not guarded by interactable_, so a release clears the press in any state.
  pressed_ = false;
  refreshTint();
}

}  // namespace gs
