// Scrolling lists: a viewport (this element's rectangle, which clips what it
// shows) over a content element that is dragged or wheeled up and down.
// With a VerticalLayout on the content, rows added under it stack from the
// top and the content grows to hold them (the objective list).
//
// Scene data:
//   {"type": "ScrollRect", "content": "list.content", "vertical": true,
//    "horizontal": false, "scrollSensitivity": 30}
//   {"type": "VerticalLayout", "spacing": 6, "padding": [8, 8, 8, 8],
//    "fitHeight": true, "controlWidth": true}
#pragma once

#include <array>

#include "engine/ui/pointer_events.h"
#include "engine/ui/rect_transform.h"

namespace gs {

class ScrollRect final : public Component, public PointerHandler {
  GS_COMPONENT(ScrollRect, Component)

 public:
  static void describe(Describe<ScrollRect>& d);
  Ref<RectTransform> content;
  bool vertical = true;
  bool horizontal = false;
  float scrollSensitivity = 30;  // canvas units per wheel step

  // 0 at the top (vertical) or the left, 1 at the far end.
  float verticalNormalizedPosition() const;
  void setVerticalNormalizedPosition(float t);
  // Keeps the content inside the viewport (no overscroll).
  void clampContent();

  void onDrag(const PointerEventData& e) override;
  void onScroll(const PointerEventData& e) override;
  bool wantsDrag() const override { return true; }
  void afterUpdates() override;
};

// Stacks the active children of its element from the top down.
class VerticalLayout final : public Component {
  GS_COMPONENT(VerticalLayout, Component)

 public:
  static void describe(Describe<VerticalLayout>& d);
  float spacing = 0;
  std::array<float, 4> padding{0, 0, 0, 0};  // left, right, top, bottom
  bool fitHeight = true;      // grow the element to hold its children
  bool controlWidth = true;   // children span the width inside the padding

  // Places the children now (the interface does it before drawing).
  void arrange();
};

}  // namespace gs
