// FPSController: the player's body in the level. The touch joystick walks
// or runs it (chosen by how far the stick is pushed), touch buttons crouch
// and jump, gravity pulls it while airborne and it is pressed onto the
// ground while grounded. A curve-driven head bob moves the camera and fires
// the footsteps; a flash light can be toggled; stamina drains while running
// and recovers otherwise, in a shared asset. Damage slows the player to a
// stop through the drag multiplier, which recovers over a second.
//
// Sits on the player's root next to the CharacterController (the capsule
// mover), CharacterManager and the behaviour listener; the main camera is a
// child of that object (the look tilts it, the bob moves it).
//
// Input: the "Joystick" axis and the "jump" / "crouch" buttons of the touch
// kit, the virtual button "Flashlight", the "Touchpad" axis (look).
//
// Depends on: core, physics (character controller, sphere cast), render
// (main camera), input, game/audio (footsteps), game/progress (PlayerPref),
// player/curve_controlled_bob.h, player/player_look.h, player/shared_float.h.
#pragma once

#include <vector>

#include "engine/core/description.h"
#include "game/audio/audio_collection.h"
#include "game/player/curve_controlled_bob.h"
#include "game/player/player_look.h"
#include "game/player/shared_float.h"

namespace gs {

class Camera;
class CharacterController;

enum class PlayerMoveStatus : int { NotMoving = 0, Crouching = 1, Walking = 2, Running = 3, NotGrounded = 4, Landing = 5 };

class FPSController : public Component {
  GS_COMPONENT(FPSController, Component)

 public:
  static void describe(Describe<FPSController>& d);

  // --- Scene data ---
  Ref<Transform> playerTransform;           // the player's root; placed on the spawn point at start
  std::vector<Ref<Transform>> PlayerPossition;  // spawn points; element 0 is used
  AudioCollectionPtr _footsteps;            // bank 0 normal steps, bank 1 crouched steps
  float _crouchAttenuation = 0.2f;          // volume factor of crouched steps [0..1]
  float _walkSpeed = 4.0f;                  // m/s [>= 0]
  float _runSpeed = 6.5f;                   // m/s [>= 0]
  float _crouchSpeed = 1.0f;                // m/s [>= 0]
  float _jumpSpeed = 7.5f;                  // upward m/s at the start of a jump [>= 0]
  float _staminaDepletion = 5.0f;           // stamina units per second while running [>= 0]
  float _staminaRecovery = 10.0f;           // stamina units per second otherwise [>= 0]
  float _stickToGroundForce = 5.0f;         // downward m/s while grounded [>= 0]
  float _gravityMultiplier = 2.5f;          // factor on the world's gravity while airborne [>= 0]
  float _runStepLengthen = 0.75f;           // head-bob speed factor while running [> 0]
  CurveControlledBob _headBob;
  PlayerLook _look;
  Ref<SceneObject> _flashLight;             // may be empty
  bool _flashlightOnAtStart = true;
  SharedFloatPtr _stamina;                  // 0..100
  float _npcStickiness = 0.5f;              // how much a grabbing zombie slows the player [0..1]

  // Read by the behaviour listener: the stick was last in the walk band.
  bool _isWalking = false;

  // --- Interface ---
  PlayerMoveStatus movementStatus() const { return _movementStatus; }
  float walkSpeed() const { return _walkSpeed; }
  float runSpeed() const { return _runSpeed; }
  float dragMultiplierLimit() const { return _dragMultiplierLimit; }
  void dragMultiplierLimit(float value);  // clamped to [0, 1]
  float dragMultiplier() const { return _dragMultiplier; }
  void dragMultiplier(float value);       // at most dragMultiplierLimit
  CharacterController* characterController() const { return _characterController.get(); }
  bool freezeMovement() const { return _freezeMovement; }
  void freezeMovement(bool value) { _freezeMovement = value; }
  bool isCrouching() const { return _isCrouching; }
  bool jumpButtonPressed() const { return _jumpButtonPressed; }
  Vec3 moveDirection() const { return _moveDirection; }

  void DoStickiness();
  // The head bob's footstep: one clip of the footstep collection.
  void PlayFootStepSound();

  void onCreated() override;
  void onStart() override;
  void frameUpdate() override;
  void physicsStep() override;
  void onDisabled() override;

 private:
  void ToggleCrouch();

  Ref<Camera> _camera;
  Ref<CharacterController> _characterController;
  float _controllerHeight = 0.0f;
  Vec3 _localSpaceCameraPos;
  Vec2 _inputVector;
  Vec3 _moveDirection;
  PlayerMoveStatus _movementStatus = PlayerMoveStatus::NotMoving;
  bool _jumpButtonPressed = false;
  bool _previouslyGrounded = false;
  bool _isCrouching = false;
  bool _freezeMovement = false;
  float _dragMultiplier = 1.0f;
  float _dragMultiplierLimit = 1.0f;
  bool _ready = false;  // the controller and camera were found at start
};

}  // namespace gs
