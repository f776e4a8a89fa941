// PlayerLook: touch-pad look with a clamped camera pitch.
#include "game/player/player_look.h"

#include <cmath>

#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/input/input.h"

namespace gs {

// Accumulates touch-pad movement in two stored target rotations, one for the body and one for the
// camera, and writes them to the transforms. LookRotation turns the targets first, clamps the
// camera's, then either blends towards them or sets them outright. Init has to run before it,
// because LookRotation multiplies onto the targets and would otherwise start from default ones.
// UpdateCursorLock works apart from the rotations and shares only the lockCursor setting with
// Init.
void PlayerLook::Init(Transform& character, Transform& camera) {
  _characterTargetRot = character.localRotation();
  _cameraTargetRot = camera.localRotation();
  if (lockCursor) Input::current().setMouseCaptured(true);
}

void PlayerLook::LookRotation(Transform& character, Transform& camera) {
  Vec2 look = Input::current().axis("Touchpad");
  _characterTargetRot = _characterTargetRot * Quat::euler(0.0f, look.x, 0.0f);
  // The sign is flipped, so a positive look.y lowers the pitch angle that the clamp below compares
  // with MinimumX and MaximumX.
  _cameraTargetRot = _cameraTargetRot * Quat::euler(-look.y, 0.0f, 0.0f);
  if (clampVerticalRotation) _cameraTargetRot = ClampRotationAroundXAxis(_cameraTargetRot);

  if (smooth) {
    // With smoothTime 5 and a 0.02 s frame, t is 0.1: a tenth of the remaining turn is covered, so
    // the motion eases out near the target.
    float t = smoothTime * Time::deltaTime();
    character.setLocalRotation(slerp(character.localRotation(), _characterTargetRot, t));
    camera.setLocalRotation(slerp(camera.localRotation(), _cameraTargetRot, t));
  } else {
    character.setLocalRotation(_characterTargetRot);
    camera.setLocalRotation(_cameraTargetRot);
  }
}

void PlayerLook::UpdateCursorLock() {
  if (!lockCursor) return;
  Input& input = Input::current();
  // Tested before the back key, so while time is stopped the key cannot capture the mouse again.
  if (Time::timeScale() <= 0.0f) {
    if (input.mouseCaptured()) input.setMouseCaptured(false);
    return;
  }
  if (input.backKey(ActionEvent::Down)) input.setMouseCaptured(!input.mouseCaptured());
}

// The camera only ever turns about its own x axis, so its pitch can be read
// straight from the quaternion and written back clamped.
Quat PlayerLook::ClampRotationAroundXAxis(Quat q) const {
  // A w of 0 is a half turn; the divisions below would divide by zero, so it is returned
  // unchanged.
  if (q.w == 0.0f) return q;
  q.x /= q.w;
  q.y /= q.w;
  q.z /= q.w;
  q.w = 1.0f;
  // With w scaled to 1, x is the tangent of half the pitch. A pitch of 120 gives x = 1.732, which
  // reads back as 120, is clamped to 90 and becomes x = 1; normalizing then restores unit length.
  float pitch = 2.0f * kRad2Deg * std::atan(q.x);
  pitch = clamp(pitch, MinimumX, MaximumX);
  q.x = std::tan(0.5f * kDeg2Rad * pitch);
  return q.normalized();
}

void PlayerLook::describe(DescribeRecord<PlayerLook>& d) {
  using L = PlayerLook;
  d.called("the look settings")
      .field("XSensitivity", &L::XSensitivity)
      .field("YSensitivity", &L::YSensitivity)
      .field("clampVerticalRotation", &L::clampVerticalRotation)
      .field("MinimumX", &L::MinimumX)
      .field("MaximumX", &L::MaximumX)
      .field("smooth", &L::smooth)
      .field("smoothTime", &L::smoothTime)
      .field("lockCursor", &L::lockCursor)
      .check([](const L& l) -> std::string {
        if (l.MinimumX < -90.0f || l.MaximumX > 90.0f || l.MinimumX > l.MaximumX)
          return "MinimumX and MaximumX must lie in -90..90 with MinimumX <= MaximumX";
        return "";
      });
}

}  // namespace gs
