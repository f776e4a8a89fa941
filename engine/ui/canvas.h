// Canvases: screen-space layers of the interface. A canvas spans the whole
// screen and scales its contents from a reference resolution, so a layout
// made for 1280 x 720 fits any screen. Canvases draw in order of
// sortingOrder (higher on top) and take pointer input top first.
//
// inputEnabled is the per-canvas input switch: while it is false the
// canvas's elements receive no pointer events and the pointer passes through
// to what lies below. Raycast targets of an input-enabled canvas stop the
// pointer: the game's touch controls do not see it.
//
// Scene data:
//   {"type": "Canvas", "sortingOrder": 10, "referenceResolution": [1280, 720],
//    "matchWidthOrHeight": 0.5, "scaleWithScreenSize": true, "inputEnabled": true}
#pragma once

#include "engine/core/component.h"
#include "engine/core/description.h"
#include "engine/render/screen_batch.h"

namespace gs {

class Canvas final : public Component {
  GS_COMPONENT(Canvas, Component)

 public:
  static void describe(Describe<Canvas>& d);

  int sortingOrder = 0;
  Vec2 referenceResolution{1280, 720};
  float matchWidthOrHeight = 0.5f;  // 0 follows the width, 1 the height
  bool scaleWithScreenSize = true;
  bool inputEnabled = true;

  // Screen pixels per canvas unit.
  float scaleFactor() const;
  // The canvas's own rectangle: the whole screen.
  ScreenRect screenRect() const;

  void onEnabled() override;
  void onDisabled() override;
};

}  // namespace gs
