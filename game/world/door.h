// Door: a simple door that swings (about the vertical) or slides open once,
// when its trigger asks, and stays open; nothing closes it but Close().
// A rotating door swings away from whoever opens it: to its start yaw +
// RotationAmount when they stand on the side its right direction points
// to (within ForwardDirection), to - RotationAmount otherwise. One motion
// runs at a time, taking 1 / Speed seconds, and ends exactly at its pose.
//
// Scene data: {"type": "Door", "IsRotatingDoor": true, "Speed": 1, "RotationAmount": 90,
//   "ForwardDirection": 0, "SlideDirection": [0, 0, -1], "SlideAmount": 1.9}
//
// Depends on: core (transform, routines).
#pragma once

#include "engine/core/description.h"

namespace gs {

class Door : public Component {
  GS_COMPONENT(Door, Component)

 public:
  static void describe(Describe<Door>& d);

  bool IsOpen = false;
  bool IsRotatingDoor = true;
  float Speed = 1.0f;             // inverse of the motion's length in seconds [> 0]
  float RotationAmount = 90.0f;   // degrees a rotating door swings
  float ForwardDirection = 0.0f;  // the opener counts as in front from this dot product on [-1..1]
  Vec3 SlideDirection{0, 0, -1};  // world direction a sliding door moves
  float SlideAmount = 1.9f;       // metres a sliding door moves
  // Taken when the door is created.
  Vec3 StartRotation;  // Euler degrees, each in [0, 360)
  Vec3 StartPosition;
  Vec3 Forward;        // the door's right direction

  // Opens away from the user's position; ignored while open.
  void Open(Vec3 UserPosition);
  // Ignored while closed.
  void Close();

  Routine DoRotationOpen(float ForwardAmount);
  Routine DoSlidingOpen();
  Routine DoRotationClose();
  Routine DoSlidingClose();

  bool moving() const { return static_cast<bool>(animation_); }

  void onCreated() override;

 private:
  void run(Routine motion);
  // One motion: from the door's pose now to `end` in 1 / Speed seconds.
  Routine turn(Quat end, bool opening);
  Routine slide(Vec3 end, bool opening);

  RoutineHandle animation_;
};

}  // namespace gs
