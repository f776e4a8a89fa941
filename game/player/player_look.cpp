// PlayerLook: touch-pad look with a clamped camera pitch.
#include "game/player/player_look.h"

#include <cmath>

#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/input/input.h"

namespace gs {

// Keeps a target rotation each for body and camera, turns both by the touch-pad axis and writes
// them to the transforms, at once or blended. Init has to run before the first LookRotation,
// because the targets accumulate from there and are not read back from the transforms: a rotation
// set elsewhere is replaced or blended away unless Init runs again. UpdateCursorLock is
// independent of this and handles only the mouse capture.
void PlayerLook::Init(Transform& character, Transform& camera) {
  _characterTargetRot = character.localRotation();
  _cameraTargetRot = camera.localRotation();
  if (lockCursor) Input::current().setMouseCaptured(true);
}

void PlayerLook::LookRotation(Transform& character, Transform& camera) {
  Vec2 look = Input::current().axis("Touchpad");
  _characterTargetRot = _characterTargetRot * Quat::euler(0.0f, look.x, 0.0f);
  _cameraTargetRot = _cameraTargetRot * Quat::euler(-look.y, 0.0f, 0.0f);
  if (clampVerticalRotation) _cameraTargetRot = ClampRotationAroundXAxis(_cameraTargetRot);

  if (smooth) {
    // The fraction of the remaining turn made this frame: smoothTime 5 and a 0.02 s frame give
    // 0.1, a tenth of the way.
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
  // Returning here skips the back key, so it cannot capture the mouse again while time stands
  // still.
  if (Time::timeScale() <= 0.0f) {
    if (input.mouseCaptured()) input.setMouseCaptured(false);
    return;
  }
  if (input.backKey(ActionEvent::Down)) input.setMouseCaptured(!input.mouseCaptured());
}

// The camera only ever turns about its own x axis, so its pitch can be read
// straight from the quaternion and written back clamped.
Quat PlayerLook::ClampRotationAroundXAxis(Quat q) const {
  // A zero w is a half turn, whose tangent is infinite, so it is returned before the divisions.
  if (q.w == 0.0f) return q;
  q.x /= q.w;
  q.y /= q.w;
  q.z /= q.w;
  q.w = 1.0f;
  // With w divided out, x is the tangent of half the pitch. A pitch of 100 has x = tan 50 = 1.19;
  // a limit of 90 brings x back to tan 45 = 1.
  float pitch = 2.0f * kRad2Deg * std::atan(q.x);
  pitch = clamp(pitch, MinimumX, MaximumX);
  q.x = std::tan(0.5f * kDeg2Rad * pitch);
  return q.normalized();
}

std::string FieldCodec<PlayerLook>::decode(const Json& j, PlayerLook& v, LoadContext& ctx) {
  if (!j.is_object()) return "expected look settings {\"MinimumX\": -90, ...}, got " + jsonKind(j);
  // Decoding into a copy leaves v untouched on an error, and keys that are absent keep the values
  // v had.
  PlayerLook out = v;
  for (auto& [key, value] : j.items()) {
    std::string err;
    if (key == "XSensitivity") err = FieldCodec<float>::decode(value, out.XSensitivity, ctx);
    else if (key == "YSensitivity") err = FieldCodec<float>::decode(value, out.YSensitivity, ctx);
    else if (key == "clampVerticalRotation") err = FieldCodec<bool>::decode(value, out.clampVerticalRotation, ctx);
    else if (key == "MinimumX") err = FieldCodec<float>::decode(value, out.MinimumX, ctx);
    else if (key == "MaximumX") err = FieldCodec<float>::decode(value, out.MaximumX, ctx);
    else if (key == "smooth") err = FieldCodec<bool>::decode(value, out.smooth, ctx);
    else if (key == "smoothTime") err = FieldCodec<float>::decode(value, out.smoothTime, ctx);
    else if (key == "lockCursor") err = FieldCodec<bool>::decode(value, out.lockCursor, ctx);
    else err = "is not a look setting";
    if (!err.empty()) return key + ": " + err;
  }
  // Checked after the loop because the keys come in any order and a missing limit comes from v.
  if (out.MinimumX < -90.0f || out.MaximumX > 90.0f || out.MinimumX > out.MaximumX)
    return "MinimumX and MaximumX must lie in -90..90 with MinimumX <= MaximumX";
  v = out;
  return "";
}

Json FieldCodec<PlayerLook>::encode(const PlayerLook& l) {
  return Json{{"XSensitivity", l.XSensitivity},   {"YSensitivity", l.YSensitivity},
              {"clampVerticalRotation", l.clampVerticalRotation},
              {"MinimumX", l.MinimumX},           {"MaximumX", l.MaximumX},
              {"smooth", l.smooth},               {"smoothTime", l.smoothTime},
              {"lockCursor", l.lockCursor}};
}

}  // namespace gs
