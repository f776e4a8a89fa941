// HelicopterLanding: the helicopter of the pick-up. It waits in the sky
// `approach` away from its landing place until the pick-up's event is
// current, then flies there at `speed` and comes down onto it; the pick-up
// (HeliQuest) counts its wait from the touch-down. Without a pick-up it
// circles where it is shown.
//
// Scene data (on the helicopter, tagged "Heli", with a kinematic body and
// a collider):
//   {"type": "HelicopterLanding", "landingPlace": "Helipad", "pickUp": "<HeliQuest>",
//    "approach": [60, 45, 60], "speed": 14, "hoverHeight": 1.2}
//
// Depends on: core, missions (heli_quest.h, questing.h).
#pragma once

#include <string>

#include "engine/core/description.h"

namespace gs {

class HeliQuest;

class HelicopterLanding : public Component {
  GS_COMPONENT(HelicopterLanding, Component)

 public:
  static void describe(Describe<HelicopterLanding>& d);

  std::string landingPlace = "Helipad";
  Ref<HeliQuest> pickUp;
  Vec3 approach{60, 45, 60};  // metres from the landing place where it waits
  float speed = 14.0f;        // metres per second [> 0]
  float hoverHeight = 1.2f;   // metres above the place where it rests [>= 0]

  bool landed() const { return landed_; }
  bool called() const { return called_; }

  void onStart() override;
  void frameUpdate() override;

 private:
  Vec3 pad_;
  bool hasPad_ = false;
  bool called_ = false;
  bool landed_ = false;
};

}  // namespace gs
