// Graphics: colour, tint and the pointer test shared by every drawn element.
#include "engine/ui/graphic.h"

#include "engine/core/scene_object.h"
#include "engine/ui/rect_transform.h"

namespace gs {

GS_REGISTER_COMPONENT(Graphic)

void Graphic::describe(Describe<Graphic>& d) {
  d.field("color", &Graphic::color).field("raycastTarget", &Graphic::raycastTarget);
}

Color Graphic::drawColor() const {
  return {color.r * tint_.r, color.g * tint_.g, color.b * tint_.b, color.a * tint_.a};
}

RectTransform* Graphic::rectTransform() const { return gameObject().getComponent<RectTransform>(); }

bool Graphic::hit(Vec2 p) const {
  RectTransform* rt = rectTransform();
  return rt && rt->screenRect().contains(p);
}

}  // namespace gs
