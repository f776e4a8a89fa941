// TimedDestruct and BushTimeLife: objects that go after a while.
#include "game/world/timed_removal.h"

#include "engine/core/scene_object.h"
#include "engine/core/world.h"

namespace gs {

// Removes objects after a set time in two ways: TimedDestruct schedules a single call when it is
// created, while BushTimeLife adds up frame time and compares it with timeLife every frame.
void TimedDestruct::describe(Describe<TimedDestruct>& d) {
  d.field("_time", &TimedDestruct::_time, Range::atLeast(0)).op("DestroyNow", &TimedDestruct::DestroyNow);
}

// The string is the operation name registered in describe, so rename the two together.
void TimedDestruct::onCreated() { invoke("DestroyNow", _time); }

void TimedDestruct::DestroyNow() { world().destroy(&gameObject()); }

void BushTimeLife::describe(Describe<BushTimeLife>& d) {
  d.field("timer", &BushTimeLife::timer).field("timeLife", &BushTimeLife::timeLife, Range::atLeast(0));
}

void BushTimeLife::frameUpdate() {
  // The count starts from the scene's value: timer 2 with timeLife 5 leaves 3 seconds.
  timer += Time::deltaTime();
  if (timer >= timeLife) world().destroy(&gameObject());
}

GS_REGISTER_COMPONENT(TimedDestruct)
GS_REGISTER_COMPONENT(BushTimeLife)

}  // namespace gs
