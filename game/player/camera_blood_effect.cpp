// CameraBloodEffect: fading and drawing the blood overlay.
#include "game/player/camera_blood_effect.h"

#include <algorithm>

#include "engine/core/world.h"

namespace gs {

// Fades a blood amount each frame and draws the camera's picture through a shader that receives
// it. Other code raises the amount and its floor; frameUpdate lowers the amount, and renderImage
// copies the current values into a material that it keeps between frames.
GS_REGISTER_COMPONENT(CameraBloodEffect)

void CameraBloodEffect::describe(Describe<CameraBloodEffect>& d) {
  d.field("_bloodTexture", &CameraBloodEffect::_bloodTexture)
      .field("_bloodNormalMap", &CameraBloodEffect::_bloodNormalMap)
      .field("_bloodAmount", &CameraBloodEffect::_bloodAmount, Range{0, 1})
      .field("_minBloodAmount", &CameraBloodEffect::_minBloodAmount, Range{0, 1})
      .field("_distortion", &CameraBloodEffect::_distortion, Range::atLeast(0))
      .field("_autoFade", &CameraBloodEffect::_autoFade)
      .field("_fadeSpeed", &CameraBloodEffect::_fadeSpeed, Range::atLeast(0))
      .field("_shader", &CameraBloodEffect::_shader);
}

void CameraBloodEffect::frameUpdate() {
  // The fade depends on time, not frame count: at 0.05 a second, 0.3 above the floor takes 6
  // seconds to go. The maximum also lifts the amount at once when the floor has been raised above
  // it.
  if (_autoFade) _bloodAmount = std::max(_bloodAmount - _fadeSpeed * Time::deltaTime(), _minBloodAmount);
}

void CameraBloodEffect::renderImage(const RenderTexture& source, const RenderTexture& destination) {
  // Without a shader the picture passes through unchanged rather than
  // leaving the screen blank.
  if (!_shader) {
    Graphics::blit(source, destination);
    return;
  }
  if (!_material) _material = std::make_shared<Material>(_shader, "CameraBloodEffect");
  if (_bloodTexture) _material->setTexture("_BloodTex", _bloodTexture);
  if (_bloodNormalMap) _material->setTexture("_BloodBump", _bloodNormalMap);
  // Both numbers are sent on every draw because they can change between frames while the material
  // is kept.
  _material->setFloat("_Distortion", _distortion);
  _material->setFloat("_BloodAmount", _bloodAmount);
  Graphics::blit(source, destination, _material.get());
}

}  // namespace gs
