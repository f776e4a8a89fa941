// Anchored rectangles: placing an element inside its parent's rectangle.
#include "engine/ui/rect_transform.h"

#include "engine/core/scene_object.h"
#include "engine/render/screen.h"
#include "engine/ui/canvas.h"

namespace gs {

// Works out an element's screen rectangle on demand. screenRect asks frame for the parent's
// rectangle and scale, and frame calls the nearest parent element's own frame and screenRect, up
// to a canvas or the top of the hierarchy. Nothing is cached, so a changed anchor, offset or scale
// shows in the next call.
GS_REGISTER_COMPONENT(RectTransform)

void RectTransform::describe(Describe<RectTransform>& d) {
  d.field("anchorMin", &RectTransform::anchorMin)
      .field("anchorMax", &RectTransform::anchorMax)
      .field("pivot", &RectTransform::pivot)
      .field("anchoredPosition", &RectTransform::anchoredPosition)
      .field("sizeDelta", &RectTransform::sizeDelta);
}

Canvas* RectTransform::canvas() const {
  for (Transform* t = &transform(); t; t = t->parent())
    if (Canvas* c = t->gameObject().getComponent<Canvas>()) return c;
  return nullptr;
}

RectTransform::Frame RectTransform::frame() const {
  // Objects between elements without a rectangle of their own pass their
  // parent's through.
  for (Transform* p = transform().parent(); p; p = p->parent()) {
    SceneObject& o = p->gameObject();
    // The canvas is tested first, so an object with both components acts as a canvas here.
    if (Canvas* c = o.getComponent<Canvas>()) {
      float s = c->scaleFactor();
      return {c->screenRect(), {s, s}};
    }
    if (RectTransform* rt = o.getComponent<RectTransform>()) {
      Frame parent = rt->frame();
      // Only elements with a rectangle add their local scale; that of plain objects in between is
      // not applied.
      Vec3 ls = p->localScale();
      return {rt->screenRect(), {parent.scale.x * ls.x, parent.scale.y * ls.y}};
    }
  }
  return {{0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())}, {1, 1}};
}

ScreenRect RectTransform::screenRect() const {
  if (Canvas* own = gameObject().getComponent<Canvas>()) return own->screenRect();
  Frame f = frame();
  float ax0 = f.rect.x + anchorMin.x * f.rect.width, ax1 = f.rect.x + anchorMax.x * f.rect.width;
  float ay0 = f.rect.y + anchorMin.y * f.rect.height, ay1 = f.rect.y + anchorMax.y * f.rect.height;
  Vec3 ls = transform().localScale();
  // Between anchors 0 and 1 of a 1000-pixel parent at scale 2, a sizeDelta.x of -40 gives 1000 -
  // 80 = 920 pixels.
  float w = (ax1 - ax0 + sizeDelta.x * f.scale.x) * ls.x;
  float h = (ay1 - ay0 + sizeDelta.y * f.scale.y) * ls.y;
  // px and py are the pivot's place on screen; the rectangle is laid around it, so local scale
  // leaves the pivot where it is.
  float px = ax0 + (ax1 - ax0) * pivot.x + (anchoredPosition.x + animationOffset.x) * f.scale.x;
  float py = ay0 + (ay1 - ay0) * pivot.y + (anchoredPosition.y + animationOffset.y) * f.scale.y;
  return {px - w * pivot.x, py - h * pivot.y, w, h};
}

Vec2 RectTransform::rectSize() const {
  ScreenRect r = screenRect();
  Frame f = frame();
  Vec3 ls = transform().localScale();
  // Undoes the scaling of screenRect: 920 pixels at scale 2 are 460 units. A zero scale reports
  // size 0 instead of dividing.
  float sx = f.scale.x * ls.x, sy = f.scale.y * ls.y;
  return {sx != 0 ? r.width / sx : 0, sy != 0 ? r.height / sy : 0};
}

Vec2 RectTransform::normalisedPoint(Vec2 p) const {
  ScreenRect r = screenRect();
  // Not clamped: points outside the rectangle give values below 0 or above 1.
  return {r.width != 0 ? (p.x - r.x) / r.width : 0, r.height != 0 ? (p.y - r.y) / r.height : 0};
}

}  // namespace gs
