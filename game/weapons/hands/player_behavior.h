// The behaviours of the weapon hands and the records that name them: what
// the player wants the hands to do (PlayerBehavior), a behaviour with the
// animation state that shows it (PlBehavior), and one row of a weapon's
// behaviour table (structTrigger): which controller trigger starts the
// behaviour, which state plays it, and whether it needs bullets or stops at
// a full gun.
//
// Scene data writes the records as objects of their members:
//   {"Behavior": 5, "AnimationName": "BaseLayer.Recharge"}
//   {"TriggerName": "Shot", "AnimationName": "BaseLayer.Shot", "Behavior": 4,
//    "enableAmmo": true, "enableMagazine": false, "chargingLimit": false}
//
// Depends on: core/record_fields.h.
#pragma once

#include <string>

#include "engine/core/record_fields.h"

namespace gs {

enum class PlayerBehavior : int {
  None = 0,
  Idle = 1,
  Walk = 2,
  Run = 3,
  Shot = 4,
  Recharge = 5,
  Aiming = 6,
  AimingShot = 7,
  AimingWalk = 8,
  Get = 9,        // drawing a weapon
  Hide = 10,      // putting a weapon away
  IdleOther = 11,
  Stand = 12,
  Sit = 13,
};

struct PlBehavior {
  PlayerBehavior Behavior = PlayerBehavior::None;
  std::string AnimationName;  // an animation state, short or "Layer.State"

  static void describe(DescribeRecord<PlBehavior>& d);
};

struct structTrigger {
  std::string TriggerName;    // animation-controller trigger
  std::string AnimationName;  // the state that plays the behaviour
  PlayerBehavior Behavior = PlayerBehavior::None;
  bool enableAmmo = false;      // needs bullets: at 0 the hands go idle instead
  bool enableMagazine = false;  // kept for the table's shape; nothing reads it
  bool chargingLimit = false;   // a reload that stops when the gun is full

  static void describe(DescribeRecord<structTrigger>& d);
};

template <>
struct FieldCodec<PlBehavior> : RecordCodec<PlBehavior> {};
template <>
struct FieldCodec<structTrigger> : RecordCodec<structTrigger> {};

}  // namespace gs
