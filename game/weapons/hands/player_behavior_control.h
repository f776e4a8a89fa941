// PlayerBehaviorControl: on every hands object, next to its animation
// controller. Each frame it turns the listener's wanted behaviour into a
// trigger of the controller through this weapon's behaviour table
// (Triggers), refuses changes while an animation of BlockedAnimation is in
// the first 80 % of its cycle, and stops the shot and reload animations
// when the gun is empty or full.
//
// The hands' controller layer 0 is the one read everywhere. When the hands
// object is shown again (a weapon switch), its controller starts over in
// its default state (the draw, "Get"), as a freshly shown weapon does.
//
// Scene data: {"type": "PlayerBehaviorControl", "plrBehavior": "<listener>",
//   "Triggers": [{"TriggerName": "Shot", "AnimationName": "BaseLayer.Shot",
//                 "Behavior": 4, "enableAmmo": true}, ...],
//   "BlockedAnimation": ["BaseLayer.Recharge"]}
// Without plrBehavior, the listener of the nearest parent is used.
//
// Depends on: core, anim/animator.h, hands/player_behavior_listener.h,
// weapons/weapon_ammo.h.
#pragma once

#include <string>
#include <vector>

#include "engine/core/description.h"
#include "game/weapons/hands/player_behavior.h"

namespace gs {

class Animator;
struct AnimatorStateInfo;
class PlayerBehaviorListener;
class WeaponAmmo;

class PlayerBehaviorControl : public Component {
  GS_COMPONENT(PlayerBehaviorControl, Component)

 public:
  static void describe(Describe<PlayerBehaviorControl>& d);
  static constexpr int NumberTriggers = 11;

  PlayerBehaviorControl() : Triggers(NumberTriggers) {}

  Ref<Animator> CurAnimator;    // taken from this object at start
  Ref<WeaponAmmo> Ammo;         // taken from this object at start
  Ref<PlayerBehaviorListener> plrBehavior;
  std::vector<structTrigger> Triggers;
  std::vector<std::string> BlockedAnimation;  // states that must not be interrupted
  bool ChangeBehaviorBlock = false;
  std::string NameAnimationBlocking;

  // The last row whose state plays now on layer 0, else the "None" record.
  structTrigger GetCurrentBehavior() const;
  // The first row of the listener's NextBehavior, else the "None" record.
  structTrigger GetNextBehavior() const;
  void SetNewBehavior();
  void StopCurAnimation();

  static structTrigger noneRecord();

  void onCreated() override;
  void onEnabled() override;
  void onStart() override;
  void frameUpdate() override;

 private:
  void takeParts();
  int bullets() const;
  // The state the 80 % blocking looks at: the current one, or a blocking
  // one still fading in.
  AnimatorStateInfo blockingState(const Animator& animator) const;
};

}  // namespace gs
