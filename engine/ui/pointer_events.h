// Pointer and touch events of the interface. Components implement
// PointerHandler to hear about the pointer on their object (or on a child
// that does not handle it itself), like buttons and sliders do. PointerEvents
// lets scene data bind presses and releases to named operations.
//
// Pointer ids: -1 the mouse, 0 and up the touches in the order they began.
// Positions are screen pixels (engine/render/screen.h).
//
// Scene data:
//   {"type": "PointerEvents", "onPointerDown": [{"target": "score", "op": "Press"}],
//    "onPointerUp": [...], "onPointerClick": [...]}
#pragma once

#include "engine/core/component.h"
#include "engine/core/description.h"
#include "engine/core/event.h"
#include "engine/core/math.h"

namespace gs {

struct PointerEventData {
  int pointerId = -1;
  Vec2 position;       // now
  Vec2 delta;          // since the last event of this pointer
  Vec2 pressPosition;  // where it went down
  float scrollDelta = 0;
  bool dragging = false;
};

class PointerHandler {
 public:
  virtual ~PointerHandler() = default;
  virtual void onPointerDown(const PointerEventData&) {}
  // Released, wherever the pointer is now; sent to what it went down on.
  virtual void onPointerUp(const PointerEventData&) {}
  // Released over the same object it went down on.
  virtual void onPointerClick(const PointerEventData&) {}
  virtual void onPointerEnter(const PointerEventData&) {}
  virtual void onPointerExit(const PointerEventData&) {}
  virtual void onDrag(const PointerEventData&) {}
  virtual void onScroll(const PointerEventData&) {}
  // Handlers that follow a drag (sliders, scrolling lists, a touch stick)
  // take it even when the pointer went down on a button inside them.
  virtual bool wantsDrag() const { return false; }
};

class PointerEvents final : public Component, public PointerHandler {
  GS_COMPONENT(PointerEvents, Component)

 public:
  static void describe(Describe<PointerEvents>& d);
  Event<> onPointerDownEvent;
  Event<> onPointerUpEvent;
  Event<> onPointerClickEvent;
  void onPointerDown(const PointerEventData&) override { onPointerDownEvent.invoke(); }
  void onPointerUp(const PointerEventData&) override { onPointerUpEvent.invoke(); }
  void onPointerClick(const PointerEventData&) override { onPointerClickEvent.invoke(); }
};

}  // namespace gs
