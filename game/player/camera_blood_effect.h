// CameraBloodEffect: the full-screen blood overlay on the player's camera.
// The amount shown fades each frame towards a floor; the player's health
// sets both (a flash on every hit above a floor that grows as health drops).
// Drawn through the "Hidden/BloodOverlay" shader, which takes "_BloodTex",
// "_BloodBump", "_Distortion" and "_BloodAmount".
//
// Depends on: render/image_effect.h, render/material.h, render/texture.h.
#pragma once

#include "engine/render/image_effect.h"
#include "engine/render/material.h"
#include "engine/render/shader.h"
#include "engine/render/texture.h"

namespace gs {

class CameraBloodEffect : public ImageEffect {
  GS_COMPONENT(CameraBloodEffect, ImageEffect)

 public:
  static void describe(Describe<CameraBloodEffect>& d);

  TexturePtr _bloodTexture;    // optional
  TexturePtr _bloodNormalMap;  // optional
  float _bloodAmount = 0.0f;     // shown now [0..1]
  float _minBloodAmount = 0.0f;  // the floor it fades back to [0..1]
  float _distortion = 1.0f;      // how far the blood bends the picture [>= 0]
  bool _autoFade = true;
  float _fadeSpeed = 0.05f;      // amount per second [>= 0]
  ShaderPtr _shader;             // without one nothing is drawn

  float bloodAmount() const { return _bloodAmount; }
  void bloodAmount(float v) { _bloodAmount = v; }
  float minBloodAmount() const { return _minBloodAmount; }
  void minBloodAmount(float v) { _minBloodAmount = v; }
  float fadeSpeed() const { return _fadeSpeed; }
  void fadeSpeed(float v) { _fadeSpeed = v; }
  bool autoFade() const { return _autoFade; }
  void autoFade(bool v) { _autoFade = v; }

  // The material the overlay draws with, made from the shader on first use.
  Material* material() const { return _material.get(); }

  void frameUpdate() override;
  void renderImage(const RenderTexture& source, const RenderTexture& destination) override;

 private:
  MaterialPtr _material;
};

}  // namespace gs
