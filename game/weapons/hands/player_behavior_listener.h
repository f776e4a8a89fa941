// PlayerBehaviorListener: on the player object, turns touch input and
// movement into the behaviour the weapon hands should show, every frame:
// a movement state (idle, walk, run, aim, aimed walk) from the character
// controller's speed, the "zoom" toggle and the walk/run choice of the
// FPSController, and an action (shot, aimed shot, reload) from "fire" and
// "reload" and the active hands' ammunition. While running, shots and
// reloads are not offered; running needs the player to move, as the
// FPSController's choice starts as running before the stick is first
// pushed and keeps it after the player stops. The draw and put-away behaviours (Get, Hide) set
// by the weapon switch are held for WaitingTimer seconds.
//
// The hands' PlayerBehaviorControl reads NextBehavior and starts it; the
// weapon switch (ChangingGun) writes NextBehavior, CurrentBehavior and Ammo.
// While the player is dead the listener stops, so the hands keep their last
// behaviour.
//
// Scene data: {"type": "PlayerBehaviorListener", "isWalking": "<FPSController>",
//   "rgdbFPC": "<CharacterController>", "playerHealth": "<CharacterManager>",
//   "WaitingTimer": 1}
// A missing FPSController counts as walking, a missing character controller
// as standing still, a missing health as alive (the keyboard set-up has none
// of them).
//
// Depends on: core, input, physics/character_controller.h,
// player (FPSController, CharacterManager), weapons/weapon_ammo.h.
#pragma once

#include "engine/core/description.h"
#include "game/weapons/hands/player_behavior.h"

namespace gs {

class CharacterController;
class CharacterManager;
class FPSController;
class WeaponAmmo;

class PlayerBehaviorListener : public Component {
  GS_COMPONENT(PlayerBehaviorListener, Component)

 public:
  static void describe(Describe<PlayerBehaviorListener>& d);
  // Squared speed (m²/s²) above which the player walks, runs or walks aimed;
  // at 0 it stands, in between it creeps and keeps its last state.
  static constexpr float kMovingSpeedSquared = 0.1f;

  bool zoom = false;  // aiming mode, toggled by "zoom"
  Ref<FPSController> isWalking;
  PlayerBehavior PlayerAction = PlayerBehavior::None;
  PlayerBehavior MovementState = PlayerBehavior::None;
  PlayerBehavior CurrentBehavior = PlayerBehavior::None;
  PlayerBehavior NextBehavior = PlayerBehavior::None;
  Ref<CharacterController> rgdbFPC;
  float WaitingTimer = 1.0f;  // seconds Get and Hide last [>= 0]
  float Timer = 0.0f;
  Ref<WeaponAmmo> Ammo;
  Ref<CharacterManager> playerHealth;

  void SetAmmo(WeaponAmmo* newAmmo);
  void ResetGetHideState();
  void ActionListener();
  void MovementStateListener();
  void SetCurrentBehavior();

  // The player counts as alive while its health is above 0.
  bool playerAlive() const;

  void frameUpdate() override;
};

}  // namespace gs
