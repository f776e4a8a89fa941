// FirstAidKit: a health pick-up. It spins and bobs in place; a hurt player
// touching its trigger is healed to 100 and the kit is used up. At full
// health the kit stays. It heals whichever player set-up touches it: the
// first-person player's CharacterManager (the HUD bar follows; a dead
// player stays dead) or the keyboard set-up's Health.
//
// Scene data: {"type": "FirstAidKit", "posY": 0.25} with a trigger collider
// (content/templates/first_aid_kit.json).
//
// Depends on: core, physics/collider.h, player/health.h,
// player/character_manager.h.
#pragma once

#include "engine/core/description.h"

namespace gs {

class FirstAidKit : public Component {
  GS_COMPONENT(FirstAidKit, Component)

 public:
  static void describe(Describe<FirstAidKit>& d);

  float posY = 1.0f;    // bobbing height, metres, and speed, metres per second [> 0]
  float startY = 0.0f;  // the kit's height at start
  bool Up = true;       // rising
  bool Down = false;    // sinking

  void onStart() override;
  void physicsStep() override;
  void triggerEnter(Collider& other) override;
};

}  // namespace gs
