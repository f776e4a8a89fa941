// Scrolling lists and the vertical layout that stacks their rows.
#include "engine/ui/scroll_rect.h"

#include "engine/core/scene_object.h"

namespace gs {

// Moves a list's content under its viewport and stacks the rows inside it. Drags and wheel steps
// shift the content's anchoredPosition, then clampContent pulls it back into the range travel
// allows; afterUpdates clamps again, which also covers position or size changes made elsewhere.
// arrange places the rows and can set the height of the element it sits on, which travel reads
// when that element is the content.
GS_REGISTER_COMPONENT(ScrollRect)
GS_REGISTER_COMPONENT(VerticalLayout)

void ScrollRect::describe(Describe<ScrollRect>& d) {
  d.field("content", &ScrollRect::content)
      .field("vertical", &ScrollRect::vertical)
      .field("horizontal", &ScrollRect::horizontal)
      .field("scrollSensitivity", &ScrollRect::scrollSensitivity);
}

namespace {
// How far the content can travel: its size beyond the viewport's, in canvas units.
Vec2 travel(const ScrollRect& s) {
  RectTransform* view = s.gameObject().getComponent<RectTransform>();
  RectTransform* c = s.content.get();
  if (!view || !c) return {0, 0};
  Vec2 vs = view->rectSize(), cs = c->rectSize();
  // Content 600 high in a viewport of 400 can travel 200; content that fits gives 0 and stays put.
  return {std::max(0.0f, cs.x - vs.x), std::max(0.0f, cs.y - vs.y)};
}
}  // namespace

void ScrollRect::clampContent() {
  RectTransform* c = content.get();
  if (!c) return;
  Vec2 t = travel(*this);
  // Content hangs from the viewport's top-left: y grows as the list scrolls down.
  c->anchoredPosition.y = clamp(c->anchoredPosition.y, 0.0f, t.y);
  // Horizontally the content moves left as the list scrolls on, so its range is negative.
  c->anchoredPosition.x = clamp(c->anchoredPosition.x, -t.x, 0.0f);
}

float ScrollRect::verticalNormalizedPosition() const {
  RectTransform* c = content.get();
  Vec2 t = travel(*this);
  // Without travel the position counts as the top, which also avoids dividing by zero.
  if (!c || t.y <= 0) return 0;
  return clamp01(c->anchoredPosition.y / t.y);
}

void ScrollRect::setVerticalNormalizedPosition(float v) {
  RectTransform* c = content.get();
  if (!c) return;
  c->anchoredPosition.y = travel(*this).y * clamp01(v);
}

void ScrollRect::onDrag(const PointerEventData& e) {
  RectTransform* c = content.get();
  RectTransform* view = gameObject().getComponent<RectTransform>();
  if (!c || !view) return;
  // Drag deltas are screen pixels but positions are canvas units: at scale 2, a drag of 30 pixels
  // moves the content 15 units.
  RectTransform::Frame f = c->frame();
  if (vertical && f.scale.y != 0) c->anchoredPosition.y += e.delta.y / f.scale.y;
  if (horizontal && f.scale.x != 0) c->anchoredPosition.x += e.delta.x / f.scale.x;
  clampContent();
}

void ScrollRect::onScroll(const PointerEventData& e) {
  RectTransform* c = content.get();
  if (!c) return;
  // Wheel up (positive) brings earlier rows back into view.
  if (vertical) c->anchoredPosition.y -= e.scrollDelta * scrollSensitivity;
  else if (horizontal) c->anchoredPosition.x += e.scrollDelta * scrollSensitivity;
  clampContent();
}

void ScrollRect::afterUpdates() { clampContent(); }

void VerticalLayout::describe(Describe<VerticalLayout>& d) {
  d.field("spacing", &VerticalLayout::spacing)
      .field("padding", &VerticalLayout::padding)
      .field("fitHeight", &VerticalLayout::fitHeight)
      .field("controlWidth", &VerticalLayout::controlWidth);
}

void VerticalLayout::arrange() {
  float l = padding[0], r = padding[1], top = padding[2], bottom = padding[3];
  float y = -top;
  bool first = true;
  for (Transform* child : transform().children()) {
    SceneObject& o = child->gameObject();
    // Inactive rows take neither height nor spacing, so the rows below close up.
    if (!o.activeSelf()) continue;
    RectTransform* rt = o.getComponent<RectTransform>();
    if (!rt) continue;
    if (!first) y -= spacing;
    first = false;
    // Pinning both anchors to the top edge makes sizeDelta.y the row's plain height, which the
    // step to the next row relies on.
    rt->anchorMin.y = rt->anchorMax.y = 1;
    rt->pivot.y = 1;
    rt->anchoredPosition.y = y;
    if (controlWidth) {
      rt->anchorMin.x = 0;
      rt->anchorMax.x = 1;
      rt->sizeDelta.x = -(l + r);
      // Offsets the pivot so the left edge lands at l for any pivot: with l 10, r 30 and pivot 0.5
      // in a width of 200, x is -10, the pivot sits at 90 and the 160-wide row starts at 10.
      rt->anchoredPosition.x = l - (l + r) * rt->pivot.x;
    }
    y -= rt->sizeDelta.y * child->localScale().y;
  }
  // Two 40-high rows with spacing 6 and padding 8 sit at -8 and -54, y ends at -94 and the height
  // becomes 102. An element stretched between different vertical anchors is left alone, as its
  // sizeDelta is not its height.
  if (fitHeight)
    if (RectTransform* own = gameObject().getComponent<RectTransform>(); own && own->anchorMin.y == own->anchorMax.y)
      own->sizeDelta.y = -y + bottom;
}

}  // namespace gs
