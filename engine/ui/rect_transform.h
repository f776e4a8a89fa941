// Anchored rectangles of the interface. Every interface element carries a
// RectTransform; its rectangle is placed inside its parent's (or, at the top,
// inside its canvas's) by anchors, a pivot, a position and a size delta, in
// canvas units (reference pixels, see Canvas). The object's Transform local
// scale scales the rectangle about its pivot, children included.
//
// Scene data:
//   {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1],
//    "pivot": [0, 1], "anchoredPosition": [20, -20], "sizeDelta": [240, 60]}
// anchorMin = anchorMax pins a fixed-size box to a point of the parent
// (here its upper-left corner); different anchors stretch with the parent.
#pragma once

#include "engine/core/component.h"
#include "engine/core/description.h"
#include "engine/render/screen_batch.h"

namespace gs {

class Canvas;

class RectTransform final : public Component {
  GS_COMPONENT(RectTransform, Component)

 public:
  static void describe(Describe<RectTransform>& d);

  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition{0, 0};
  Vec2 sizeDelta{100, 100};
  // Added to the position by animations (slides), in canvas units.
  Vec2 animationOffset{0, 0};

  // The rectangle in screen pixels, after the canvas scale and every scale
  // up the hierarchy.
  ScreenRect screenRect() const;
  // The rectangle's size in canvas units, before scaling.
  Vec2 rectSize() const;
  // The nearest canvas at or above this element; null outside canvases.
  Canvas* canvas() const;
  // The rectangle of the parent element (or canvas) in screen pixels, and
  // the scale that applies to this element's own offsets there.
  struct Frame {
    ScreenRect rect;
    Vec2 scale{1, 1};
  };
  Frame frame() const;
  // Converts a screen point into this rectangle's normalised coordinates
  // ((0, 0) lower left, (1, 1) upper right).
  Vec2 normalisedPoint(Vec2 screenPoint) const;
};

}  // namespace gs
