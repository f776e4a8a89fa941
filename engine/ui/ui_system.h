// The interface system: every canvas of the world, pointer and touch events
// with hit testing, and drawing the interface over the 3-D view.
//
// A pointer event (UiSystem::pointerDown/Move/Up, or a window event through
// routeWindowEventToInterface in sdl_interface_input.h) goes to the top-most raycast target under it,
// searching canvases from the highest sorting order down, and inside a
// canvas the last-drawn element first. The event goes to the PointerHandler
// components on the hit object, or on the nearest parent that has one.
// Canvases with input switched off are skipped. Each frame, after the
// drawing of the world, components with a drawInterface hook are called and
// the canvases are drawn.
#pragma once

#include <functional>
#include <map>
#include <vector>

#include "engine/core/world.h"
#include "engine/render/screen_batch.h"
#include "engine/ui/pointer_events.h"

namespace gs {

class Canvas;
class Graphic;

class UiSystem final : public WorldSystem {
 public:
  explicit UiSystem(World& world) : world_(world) {}
  int order() const override { return 1100; }
  void draw() override;

  // Pointer input; each returns true when the interface took the event
  // (the pointer is over, or went down on, an input-enabled raycast target).
  bool pointerDown(int pointerId, Vec2 screenPoint);
  bool pointerMove(int pointerId, Vec2 screenPoint);
  bool pointerUp(int pointerId, Vec2 screenPoint);
  bool scroll(Vec2 screenPoint, float steps);
  // True while a pointer is held after going down on the interface.
  bool pointerCaptured(int pointerId) const;
  // The top-most raycast target of an input-enabled canvas under the point.
  Graphic* raycast(Vec2 screenPoint) const;
  bool isOverInterface(Vec2 screenPoint) const { return raycast(screenPoint) != nullptr; }

  // Lays out and draws every canvas into `batch` (drawInterface hooks included).
  void buildBatch(ScreenBatch& batch);
  const ScreenBatch& lastBatch() const { return batch_; }
  // The batch drawInterface hooks draw into; null outside them.
  ScreenBatch* drawingBatch() const { return drawing_; }
  // Places the children of every layout group (before drawing and hit tests).
  void arrangeLayouts();

  void add(Canvas& c) { canvases_.push_back(&c); }
  void remove(Canvas& c);
  // Canvases by sorting order, lowest first (drawing order).
  std::vector<Canvas*> sortedCanvases() const;

 private:
  struct Press {
    std::vector<Ref<Component>> handlers;  // what received the down
    Ref<Component> dragHandler;            // what takes the drag
    Vec2 pressPosition, lastPosition;
    bool dragging = false;
  };
  World& world_;
  ScreenBatch* drawing_ = nullptr;
  std::vector<Canvas*> canvases_;
  std::map<int, Press> presses_;
  ScreenBatch batch_;
};

}  // namespace gs
