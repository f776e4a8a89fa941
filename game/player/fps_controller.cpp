// FPSController: start-up, the per-frame status/stamina/drag pass and the
// per-step movement with the head bob.
#include "game/player/fps_controller.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "game/audio/audio_manager.h"
#include "game/progress/player_pref.h"

namespace gs {

// Drives the touch player in two passes that share the movement fields. The frame pass turns the
// look, keeps a jump press, toggles the crouch, derives the movement status from ground contact
// and speed, and updates stamina and drag. The physics pass turns the stick into a velocity, moves
// the capsule and feeds the resulting speed to the head bob, whose callback plays the footsteps.
// Both passes do nothing until onStart has found the CharacterController and the main camera and
// set _ready.
GS_REGISTER_COMPONENT(FPSController)

void FPSController::describe(Describe<FPSController>& d) {
  d.field("playerTransform", &FPSController::playerTransform)
      .field("PlayerPossition", &FPSController::PlayerPossition)
      .field("_footsteps", &FPSController::_footsteps)
      .field("_crouchAttenuation", &FPSController::_crouchAttenuation, Range{0, 1})
      .field("_walkSpeed", &FPSController::_walkSpeed, Range::atLeast(0))
      .field("_runSpeed", &FPSController::_runSpeed, Range::atLeast(0))
      .field("_crouchSpeed", &FPSController::_crouchSpeed, Range::atLeast(0))
      .field("_jumpSpeed", &FPSController::_jumpSpeed, Range::atLeast(0))
      .field("_staminaDepletion", &FPSController::_staminaDepletion, Range::atLeast(0))
      .field("_staminaRecovery", &FPSController::_staminaRecovery, Range::atLeast(0))
      .field("_stickToGroundForce", &FPSController::_stickToGroundForce, Range::atLeast(0))
      .field("_gravityMultiplier", &FPSController::_gravityMultiplier, Range::atLeast(0))
      .field("_runStepLengthen", &FPSController::_runStepLengthen, Range::above(0))
      .field("_headBob", &FPSController::_headBob)
      .field("_look", &FPSController::_look)
      .field("_flashLight", &FPSController::_flashLight)
      .field("_flashlightOnAtStart", &FPSController::_flashlightOnAtStart)
      .field("_stamina", &FPSController::_stamina)
      .field("_dragMultiplier", &FPSController::_dragMultiplier)
      .field("_dragMultiplierLimit", &FPSController::_dragMultiplierLimit)
      .field("_npcStickiness", &FPSController::_npcStickiness, Range{0, 1})
      .op("DoStickiness", &FPSController::DoStickiness)
      .op("PlayFootStepSound", &FPSController::PlayFootStepSound);
}

// Lowering the limit leaves the current multiplier alone; the min at the end of frameUpdate pulls
// it down on the next frame.
void FPSController::dragMultiplierLimit(float value) { _dragMultiplierLimit = clamp01(value); }

void FPSController::dragMultiplier(float value) { _dragMultiplier = std::min(value, _dragMultiplierLimit); }

// With the default 0.5 the speed halves at once. frameUpdate then adds dt per frame, so full speed
// is back after half a second if the limit is 1 and no further grab comes.
void FPSController::DoStickiness() { _dragMultiplier = 1.0f - _npcStickiness; }

// The mission's kill count starts afresh with the scene the player comes
// in with, not when the controls first come on: a mission holds them off
// through its briefing, and a kill right after the start would be lost.
void FPSController::onCreated() { PlayerPref::ZombieKilled = 0; }

void FPSController::onStart() {
  // Placement comes before the component check, so the body goes to its spawn point even when the
  // controller then stays unready.
  if (Transform* body = playerTransform.get(); body && !PlayerPossition.empty() && PlayerPossition[0])
    body->setPosition(PlayerPossition[0]->position());
  else
    log("FPSController: no player transform or spawn point 0; the player starts where it stands");

  _characterController.reset(gameObject().getComponent<CharacterController>());
  _camera.reset(Camera::main());
  if (!_characterController || !_camera) {
    log("FPSController: the player needs a CharacterController on its object and a main camera; it will not move");
    return;
  }
  _controllerHeight = _characterController->height();
  // The camera's rest position. The bob offset is added to this value, not to the current
  // position, so offsets never pile up from step to step.
  _localSpaceCameraPos = _camera->transform().localPosition();
  if (!_stamina) log("FPSController: no stamina asset set; stamina is not kept");

  _movementStatus = PlayerMoveStatus::NotMoving;
  _look.Init(transform(), _camera->transform());
  _headBob.Initialize();
  // With the curve shown in the bob's header, 1.5 is where the value is lowest (-1), so the step
  // sounds at the bottom of the vertical bob.
  _headBob.RegisterEventCallback(1.5f, [this] { PlayFootStepSound(); }, CurveControlledBobCallbackType::Vertical);
  if (SceneObject* light = _flashLight.get()) light->setActive(_flashlightOnAtStart);
  _ready = true;
}

void FPSController::onDisabled() {
  if (_look.lockCursor)
    if (Input* input = world().findSystem<Input>()) input->setMouseCaptured(false);
}

void FPSController::frameUpdate() {
  if (!_ready || !_camera || !_characterController) return;
  Input& input = Input::current();
  CharacterController& cc = *_characterController;

  _look.UpdateCursorLock();
  // While time is stopped the view holds still, but the cursor lock above is still updated.
  if (Time::timeScale() > 0.0f) _look.LookRotation(transform(), _camera->transform());

  if (input.button("Flashlight", ActionEvent::Down))
    if (SceneObject* light = _flashLight.get()) light->setActive(!light->activeSelf());

  // Kept until a physics step uses it, so a press between steps is not lost;
  // a crouched player cannot jump.
  if (!_jumpButtonPressed && !_isCrouching) _jumpButtonPressed = input.action("jump", ActionEvent::Down);

  if (input.action("crouch", ActionEvent::Down)) ToggleCrouch();

  bool grounded = cc.isGrounded();
  // Landing lasts a single frame, because _previouslyGrounded is set below. That flag starts
  // false, so the first grounded frame after start also counts as a landing.
  if (!_previouslyGrounded && grounded) {
    _moveDirection.y = 0.0f;
    _movementStatus = PlayerMoveStatus::Landing;
  } else if (grounded) {
    // The speed is compared squared: 0.01 here means 0.1 m/s.
    if (cc.velocity().sqrMagnitude() < 0.01f)
      _movementStatus = PlayerMoveStatus::NotMoving;
    else if (_isCrouching)
      _movementStatus = PlayerMoveStatus::Crouching;
    else if (_isWalking)
      _movementStatus = PlayerMoveStatus::Walking;
    else
      _movementStatus = PlayerMoveStatus::Running;
  } else {
    _movementStatus = PlayerMoveStatus::NotGrounded;
  }
  _previouslyGrounded = grounded;

  // Running drains stamina but is never refused for the lack of it.
  float dt = Time::deltaTime();
  // Any status other than Running recovers, being airborne included. With the defaults a full 100
  // drains in 20 seconds and refills in 10.
  if (SharedFloat* stamina = _stamina.get()) {
    if (_movementStatus == PlayerMoveStatus::Running)
      stamina->setValue(std::max(stamina->value() - _staminaDepletion * dt, 0.0f));
    else
      stamina->setValue(std::min(stamina->value() + _staminaRecovery * dt, 100.0f));
  }

  // The multiplier regains 1 per second, so a player slowed to 0 needs a full second to reach a
  // limit of 1.
  _dragMultiplier = std::min(_dragMultiplier + dt, _dragMultiplierLimit);
}

void FPSController::ToggleCrouch() {
  _isCrouching = !_isCrouching;
  // Both heights derive from the one stored at start, so repeated toggles cannot shrink the
  // capsule. The pointer is not tested here; frameUpdate has done so before calling.
  _characterController->setHeight(_isCrouching ? _controllerHeight * 0.5f : _controllerHeight);
}

void FPSController::physicsStep() {
  if (!_ready || !_camera || !_characterController) return;
  CharacterController& cc = *_characterController;
  float dt = Time::deltaTime();

  _inputVector = Input::current().axis("Joystick");
  // A first choice that the bands below may replace. _crouchSpeed therefore applies just outside
  // them, for example at a full deflection of 1.0.
  float speed = _isCrouching ? _crouchSpeed : (_isWalking ? _walkSpeed : _runSpeed);

  // How far the stick is pushed picks walking or running; between the bands
  // (and at full deflection) the last choice holds. The bands win over crouching.
  float m = _inputVector.magnitude();
  if (m > 0.1f && m < 0.7f) {
    speed = _walkSpeed;
    _isWalking = true;
  } else if (m > 0.8f && m < 1.0f) {
    speed = _runSpeed;
    _isWalking = false;
  }

  Vec3 desiredMove = transform().forward() * _inputVector.y + transform().right() * _inputVector.x;

  // Follow the ground under the player: the move runs along the surface.
  RaycastHit hit;
  if (Physics::sphereCast(transform().position(), cc.radius(), Vec3::down(), hit, cc.height() * 0.5f, 1,
                          QueryTriggerInteraction::Ignore)) {
    desiredMove = projectOnPlane(desiredMove, hit.normal);
    float length = desiredMove.magnitude();
    // Over ground the stick gives a direction alone: a push of 0.3 walks at full _walkSpeed. When
    // the cast finds nothing, the length stays and scales the speed. The threshold avoids dividing
    // by zero with the stick at rest.
    desiredMove = length < 0.00001f ? Vec3::zero() : desiredMove / length;
  }

  // Freezing stops the horizontal parts alone; gravity, ground pressure and a pending jump still
  // act below.
  if (_freezeMovement) {
    _moveDirection.x = 0.0f;
    _moveDirection.z = 0.0f;
  } else {
    _moveDirection.x = desiredMove.x * speed * _dragMultiplier;
    _moveDirection.z = desiredMove.z * speed * _dragMultiplier;
  }

  if (cc.isGrounded()) {
    // The downward push is set first so that a jump can replace it. A press made in the air stays
    // pending and is used on the first grounded step.
    _moveDirection.y = -_stickToGroundForce;
    if (_jumpButtonPressed) {
      _jumpButtonPressed = false;
      _moveDirection.y = _jumpSpeed;
    }
  } else {
    // The horizontal parts were just set, so only the fall builds up.
    _moveDirection += Physics::gravity() * _gravityMultiplier * dt;
  }

  cc.move(_moveDirection * dt);

  // Read after the move, so the bob follows the speed the controller reports rather than the one
  // requested.
  Vec3 velocity = cc.velocity();
  float horizontalSpeed = Vec3{velocity.x, 0.0f, velocity.z}.magnitude();
  Transform& cameraTransform = _camera->transform();
  if (horizontalSpeed > 0.01f) {
    // Running at 6.5 m/s with a factor of 0.75 advances the bob as if at 4.875 m/s, so footsteps
    // fall a third further apart.
    float factor = _isCrouching || _isWalking ? 1.0f : _runStepLengthen;
    cameraTransform.setLocalPosition(_localSpaceCameraPos + _headBob.GetVectorOffset(horizontalSpeed * factor));
  } else {
    // The camera returns to rest, while the play heads keep their place and the bob resumes from
    // there.
    cameraTransform.setLocalPosition(_localSpaceCameraPos);
  }
}

void FPSController::PlayFootStepSound() {
  AudioManager* audio = AudioManager::instance();
  if (!audio || !_footsteps) return;
  AudioClipPtr clip = _footsteps->Item(_isCrouching ? 1 : 0);
  // A collection volume of 0.5 gives a crouched step of 0.1 with the default attenuation.
  float volume = _footsteps->volume() * (_isCrouching ? _crouchAttenuation : 1.0f);
  audio->PlayOneShotSound("Player", clip, transform().position(), volume, _footsteps->spatialBlend(),
                          _footsteps->priority(), 0.0f, false);
}

}  // namespace gs
