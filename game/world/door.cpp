// Door: the simple trigger door's swing and slide.
#include "game/world/door.h"

#include "engine/core/scene_object.h"
#include "engine/core/world.h"

namespace gs {

// Swings or slides a door between the pose it had when created and an open pose. Open and Close
// pick a target and hand a routine to run, which keeps one motion alive at a time; turn and slide
// then move the transform frame by frame. IsOpen changes when a motion begins, not when it ends,
// so a door can be told to reverse halfway.
void Door::describe(Describe<Door>& d) {
  d.field("IsOpen", &Door::IsOpen)
      .field("IsRotatingDoor", &Door::IsRotatingDoor)
      .field("Speed", &Door::Speed, Range::above(0))
      .field("RotationAmount", &Door::RotationAmount)
      .field("ForwardDirection", &Door::ForwardDirection)
      .field("SlideDirection", &Door::SlideDirection)
      .field("SlideAmount", &Door::SlideAmount)
      .op("Close", &Door::Close);
}

void Door::onCreated() {
  StartRotation = transform().eulerAngles();
  Forward = transform().right();
  StartPosition = transform().position();
}

void Door::run(Routine motion) {
  // Two live routines would write the same transform each frame, so the old one is stopped first.
  if (animation_) stopRoutine(animation_);
  animation_ = startRoutine(std::move(motion));
}

void Door::Open(Vec3 UserPosition) {
  if (IsOpen) return;
  // The dot product is the cosine of the angle between Forward and the direction to the user, so
  // distance does not matter.
  if (IsRotatingDoor)
    run(DoRotationOpen(dot(Forward, (UserPosition - transform().position()).normalized())));
  else
    run(DoSlidingOpen());
}

void Door::Close() {
  if (!IsOpen) return;
  run(IsRotatingDoor ? DoRotationClose() : DoSlidingClose());
}

Routine Door::DoRotationOpen(float ForwardAmount) {
  // With a start yaw of 30 and RotationAmount 90, the target is 120 from the front and -60 from
  // behind; equality counts as front.
  float yaw = StartRotation.y + (ForwardAmount >= ForwardDirection ? RotationAmount : -RotationAmount);
  return turn(Quat::euler(0, yaw, 0), true);
}
Routine Door::DoRotationClose() { return turn(Quat::euler(StartRotation), false); }
Routine Door::DoSlidingOpen() { return slide(StartPosition + SlideDirection * SlideAmount, true); }
Routine Door::DoSlidingClose() { return slide(StartPosition, false); }

Routine Door::turn(Quat end, bool opening) {
  const Quat start = transform().rotation();
  IsOpen = opening;
  float t = 0;
  transform().setRotation(start);
  for (;;) {
    co_await next_frame();
    // Speed 2 finishes in half a second. A reversed motion also takes the full time, however short
    // its way back.
    t += Time::deltaTime() * Speed;
    if (t >= 1) break;
    transform().setRotation(slerp(start, end, t));
  }
  transform().setRotation(end);
  // Clearing the handle makes moving() false and leaves run nothing to stop.
  animation_ = {};
}

Routine Door::slide(Vec3 end, bool opening) {
  const Vec3 start = transform().position();
  IsOpen = opening;
  float t = 0;
  transform().setPosition(start);
  for (;;) {
    co_await next_frame();
    t += Time::deltaTime() * Speed;
    if (t >= 1) break;
    transform().setPosition(lerp(start, end, t));
  }
  transform().setPosition(end);
  animation_ = {};
}

GS_REGISTER_COMPONENT(Door)

}  // namespace gs
