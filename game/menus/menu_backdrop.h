// The main menu's moving pieces behind the panels: a camera that drifts
// slowly along a path while it watches one point of the street, and a
// turntable that shows the shop's weapon models from side to side.
//
// Scene data:
//   {"type": "CameraDrift", "points": [[0, 2, -8], [6, 3, -6]], "lookAt": [0, 1.5, 10],
//    "secondsPerLoop": 60}
//   {"type": "Turntable", "swingDegrees": 35, "secondsPerSwing": 8}
//
// Depends on: core (transform, tweens' path placement).
#pragma once

#include <vector>

#include "engine/core/description.h"
#include "engine/core/math.h"

namespace gs {

// Out along the points and back, easing at both ends, looking at `lookAt`.
class CameraDrift : public Component {
  GS_COMPONENT(CameraDrift, Component)

 public:
  static void describe(Describe<CameraDrift>& d);

  std::vector<Vec3> points;   // world positions; at least one
  Vec3 lookAt{0, 0, 0};       // world position
  float secondsPerLoop = 60;  // out and back [Limit: > 0]

  void onStart() override;
  void frameUpdate() override;

 private:
  void place();
  float elapsed_ = 0;
};

// Turns its object about its own up axis, rocking `swingDegrees` either
// side of where it started (or round and round when that is 0).
class Turntable : public Component {
  GS_COMPONENT(Turntable, Component)

 public:
  static void describe(Describe<Turntable>& d);

  float swingDegrees = 35;    // [Limit: >= 0; 0 turns all the way round]
  float secondsPerSwing = 8;  // one swing there and back, or one turn [Limit: > 0]

  void onStart() override;
  void frameUpdate() override;

 private:
  Quat rest_ = Quat::identity();
  float elapsed_ = 0;
};

}  // namespace gs
