// RaiseSpears: a spear trap. The first time the player ("Player" tag)
// steps into its trigger, the spears start rising, once per physics step
// by `step` × the step's length, until they stand at `positionY` (their
// local height above the trap); they stay up. The creature shown with the
// trap (the parasite) gets its `show` flag and is activated. A trap
// without a creature rises alone, and says so once.
//
// Scene data: {"type": "RaiseSpears", "positionY": 0, "step": 2.5,
//   "objSpears": "<Transform>", "parazite": "<object>"} beside a trigger collider.
//
// Depends on: core, world/spear_trap_creature.h.
#pragma once

#include "engine/core/description.h"

namespace gs {

class RaiseSpears : public Component {
  GS_COMPONENT(RaiseSpears, Component)

 public:
  static void describe(Describe<RaiseSpears>& d);

  bool raiseSpears = false;   // the trap has sprung
  float positionY = 0.0f;     // local height the spears rise to, metres
  float step = 0.1f;          // rising speed, metres per second [> 0]
  Ref<SceneObject> parazite;  // the creature shown with the trap; may be empty
  Ref<Transform> objSpears;

  // Sprung and not yet at full height.
  bool rising() const;

  void triggerEnter(Collider& other) override;
  void physicsStep() override;

 private:
  void showCreature();
};

}  // namespace gs
