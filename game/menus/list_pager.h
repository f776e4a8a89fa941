// ListPager: page buttons for a scrolling list, so a list can be read with
// a keyboard or gamepad as well as by dragging or the wheel. Each page
// moves the list by most of its view, keeping a row of the last page in
// sight.
//
// Scene data (beside the list's ScrollRect, or naming it):
//   {"type": "ListPager", "list": "<ScrollRect>", "pageShare": 0.85}
//
// Depends on: core, ui (scrolling lists).
#pragma once

#include "engine/core/description.h"

namespace gs {

class ScrollRect;

class ListPager : public Component {
  GS_COMPONENT(ListPager, Component)

 public:
  static void describe(Describe<ListPager>& d);

  Ref<ScrollRect> list;
  float pageShare = 0.85f;  // of the view's height one page moves [Limit: 0.1..1]

  void PageUp();
  void PageDown();

 private:
  void page(float direction);
};

}  // namespace gs
