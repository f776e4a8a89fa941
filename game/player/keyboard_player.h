// The keyboard-driven player set-up and what the player's body pushes:
//   RigidbodyWalker           the walker: a capsule on a rigid body moved by
//                             the keys (W A S D, Space to jump, Left Ctrl to
//                             run), grounded by a short cast below its feet;
//   PlayerWalk                its footstep, run, jump and landing sounds;
//   PlayerSitDown             its crouch on Left Shift, lowering the camera
//                             and swapping the standing and crouching capsules;
//   PlayerCollisionDetection  a bump into a "BuildingBlock" object scatters
//                             the loose bodies next to the player;
//   WalkerLook                the mouse turns the walker and tilts its camera,
//                             as the touch player's look does, while alive.
// The set-up's health is the Health component (player/health.h); while it
// is at 0 or below, walking sounds and crouching stop.
//
// Depends on: core, input, physics (rigid body, colliders, queries),
// sound/sound_player.h, player/health.h, player/player_look.h,
// weapons/hands/player_behavior_listener.h.
#pragma once

#include "engine/core/description.h"
#include "game/player/player_look.h"

namespace gs {

class CapsuleCollider;
class Health;
class PlayerBehaviorListener;
class Rigidbody;
class SoundPlayer;

// Scene data: {"type": "RigidbodyWalker", "forwardSpeed": 4, "backwardSpeed": 2,
//   "strafeSpeed": 3, "runMultiplier": 1.6, "jumpSpeed": 5, "groundCheckDistance": 0.1,
//   "capsule": "<CapsuleCollider>"}
class RigidbodyWalker : public Component {
  GS_COMPONENT(RigidbodyWalker, Component)

 public:
  static void describe(Describe<RigidbodyWalker>& d);

  float forwardSpeed = 4.0f;   // m/s [>= 0]
  float backwardSpeed = 2.0f;  // m/s [>= 0]
  float strafeSpeed = 3.0f;    // m/s [>= 0]
  float runMultiplier = 1.6f;  // speed factor while Left Ctrl is held [>= 1]
  float jumpSpeed = 5.0f;      // upward m/s at take-off [>= 0]
  float groundCheckDistance = 0.1f;  // metres below the capsule that still count as ground [>= 0]
  Ref<CapsuleCollider> capsule;      // the body's shape; PlayerSitDown swaps it

  Vec3 Velocity() const;
  bool Grounded() const { return grounded_; }
  bool Jumping() const { return jumping_; }
  bool Running() const { return running_; }
  // The capsule that stands on the ground (crouch and stand swap it).
  void setCapsule(CapsuleCollider* shape) { capsule.reset(shape); }

  void onStart() override;
  void frameUpdate() override;
  void physicsStep() override;

 private:
  void checkGround();
  Ref<Rigidbody> body_;
  bool grounded_ = false;
  bool jumping_ = false;
  bool jumpWanted_ = false;
  bool running_ = false;
};

class PlayerWalk : public Component {
  GS_COMPONENT(PlayerWalk, Component)

 public:
  static void describe(Describe<PlayerWalk>& d);

  float timer = 0.0f;
  float timerJump = 0.0f;
  float waitTimeWalk = 0.5f;  // seconds between walking steps [> 0]
  float waitTimeRun = 0.28f;  // seconds between running steps [> 0]
  float waitJump = 0.2f;      // seconds after take-off before a landing can sound [>= 0]
  Ref<SoundPlayer> audioWalk, audioRun, audioJump, audioLanding;
  Ref<RigidbodyWalker> player;
  Ref<PlayerBehaviorListener> PlBehaviorListr;
  bool run = false;
  bool jump = false;
  bool jumpPlay = false;
  Ref<Health> playerHealth;

  void physicsStep() override;
};

class PlayerSitDown : public Component {
  GS_COMPONENT(PlayerSitDown, Component)

 public:
  static void describe(Describe<PlayerSitDown>& d);
  static constexpr float kBodyDrop = 0.28f;     // metres the body lowers when crouching
  static constexpr float kCameraSpeed = 4.0f;   // metres per second the camera moves

  Ref<Transform> cameraPlayer;
  Ref<Transform> posSitDown;   // the camera's crouched height
  Ref<Transform> posStandtUp;  // the camera's standing height
  Ref<SceneObject> GunColUp, GunColDown;
  Ref<CapsuleCollider> StandUp, SitDown;
  bool inTunnel = false;
  bool stateSitDown = false;
  bool SetPositionSit = false;
  Vec3 playerVector;
  Ref<Health> playerHealth;
  Ref<RigidbodyWalker> player;

  // Inside a tunnel the player stays crouched (the tunnel's trigger tells).
  void ChangingInTunnel(bool tunnel) { inTunnel = tunnel; }

  void frameUpdate() override;
};

class PlayerCollisionDetection : public Component {
  GS_COMPONENT(PlayerCollisionDetection, Component)

 public:
  static void describe(Describe<PlayerCollisionDetection>& d) {}
  static constexpr float kPushForce = 0.1f;     // explosion impulse strength
  static constexpr float kPushRadius = 2.5f;    // metres of its falloff
  static constexpr float kReach = 1.0f;         // metres around the player that are pushed

  void collisionEnter(const Collision& collision) override;
};

// Scene data: {"type": "WalkerLook", "camera": "<Transform>", "playerHealth": "<Health>",
//   "_look": {"MinimumX": -80, "MaximumX": 80}}
class WalkerLook : public Component {
  GS_COMPONENT(WalkerLook, Component)

 public:
  static void describe(Describe<WalkerLook>& d);

  PlayerLook _look;
  Ref<Transform> camera;
  Ref<Health> playerHealth;

  void onStart() override;
  void frameUpdate() override;
  void onDisabled() override;
};

}  // namespace gs
