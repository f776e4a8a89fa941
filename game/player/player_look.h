// The first-person look: the touch pad turns the body about the vertical
// axis and tilts the camera about its horizontal axis, the tilt clamped.
// Owned and driven once per frame by the FPSController.
//
// The touch pad already reads in degrees scaled by the saved touch
// sensitivity (set on the touch kit at level start), so the sensitivities
// here are kept as settings but not applied.
//
// Scene data (inside the controller's "_look", every key optional):
//   {"XSensitivity": 2, "YSensitivity": 2, "clampVerticalRotation": true,
//    "MinimumX": -90, "MaximumX": 90, "smooth": false, "smoothTime": 5,
//    "lockCursor": true}
//
// Depends on: core (transform, math, world time), input (the "Touchpad" axis).
#pragma once

#include "engine/core/math.h"
#include "engine/core/record_fields.h"

namespace gs {

class Transform;

class PlayerLook {
 public:
  float XSensitivity = 2.0f;
  float YSensitivity = 2.0f;
  bool clampVerticalRotation = true;
  float MinimumX = -90.0f;  // lowest camera pitch, degrees [-90..MaximumX]
  float MaximumX = 90.0f;   // highest camera pitch, degrees [MinimumX..90]
  bool smooth = false;
  float smoothTime = 5.0f;  // blend rate towards the target, per second [> 0]
  bool lockCursor = true;   // the mouse looks around instead of touching the controls

  // Takes the current local rotations of body and camera as the targets.
  void Init(Transform& character, Transform& camera);
  // Applies this frame's touch-pad movement.
  void LookRotation(Transform& character, Transform& camera);
  // On a desktop the mouse is held by the game while it looks around:
  // Escape lets it go (to reach the window's buttons) and takes it back,
  // and a stopped game (an end screen) lets it go for its buttons.
  void UpdateCursorLock();

  Quat characterTargetRotation() const { return _characterTargetRot; }
  Quat cameraTargetRotation() const { return _cameraTargetRot; }

  // The settings scene data sets; the look's targets are not among them.
  static void describe(DescribeRecord<PlayerLook>& d);

 private:
  Quat ClampRotationAroundXAxis(Quat q) const;

  Quat _characterTargetRot;
  Quat _cameraTargetRot;
};

template <>
struct FieldCodec<PlayerLook> : RecordCodec<PlayerLook> {};

}  // namespace gs
