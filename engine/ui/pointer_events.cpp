// Scene-bound pointer events.
#include "engine/ui/pointer_events.h"

namespace gs {

// Lets scene data bind pointer presses, releases and clicks; the class's handler overrides invoke
// the events without the pointer data.
GS_REGISTER_COMPONENT(PointerEvents)

void PointerEvents::describe(Describe<PointerEvents>& d) {
  d.field("onPointerDown", &PointerEvents::onPointerDownEvent)
      .field("onPointerUp", &PointerEvents::onPointerUpEvent)
      .field("onPointerClick", &PointerEvents::onPointerClickEvent);
}

}  // namespace gs
