// KnockWithKnife: the knife's blade. It hurts only during the first
// `percent` of every stab cycle of the hands' controller (layer 0), checked
// once per physics step; each zombie body part that enters the blade's
// trigger while it is live takes a hit of 10.
//
// Scene data: {"type": "KnockWithKnife", "plBehavior": "<PlayerBehaviorControl>",
//   "Behavior": [{"Behavior": 4, "AnimationName": "BaseLayer.Shot"},
//                {"Behavior": 7, "AnimationName": "BaseLayer.AimingShot"}], "percent": 0.5}
// on the object with the blade's trigger collider.
//
// Depends on: core, anim/animator.h, physics (collider, rigid body),
// ai (registry, zombie damage entry), hands/player_behavior_control.h.
#pragma once

#include <vector>

#include "engine/core/description.h"
#include "game/weapons/hands/player_behavior.h"

namespace gs {

class PlayerBehaviorControl;

class KnockWithKnife : public Component {
  GS_COMPONENT(KnockWithKnife, Component)

 public:
  static void describe(Describe<KnockWithKnife>& d);
  static constexpr int NumberBehavior = 2;
  static constexpr int kDamage = 10;
  static constexpr float kPush = 10.0f;

  Ref<PlayerBehaviorControl> plBehavior;
  std::vector<PlBehavior> Behavior = std::vector<PlBehavior>(NumberBehavior);
  float percent = 0.5f;  // part of each stab cycle during which the blade hurts [0..1]
  bool Activate = false;

  void ActivateKnockKnife();

  void onStart() override;
  void physicsStep() override { ActivateKnockKnife(); }
  void triggerEnter(Collider& other) override;
};

}  // namespace gs
