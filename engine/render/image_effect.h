// Full-screen image effects on a camera: the blood overlay.
//
// An ImageEffect component on a camera's object receives the camera's image
// after the camera has drawn, and must draw it into the destination, usually
// through a material with Graphics::blit:
//
//   void renderImage(const RenderTexture& src, const RenderTexture& dst) override {
//     material->setFloat("_BloodAmount", amount);
//     Graphics::blit(src, dst, material.get());
//   }
//
// Without a window (headless) cameras draw nothing and effects are not called.
#pragma once

#include "engine/core/component.h"
#include "engine/core/description.h"
#include "engine/render/material.h"

namespace gs {

// An image the drawing device owns: the camera's picture or a target.
struct RenderTexture {
  int handle = 0;  // the device's own name for it; 0 is none
  int width = 0;
  int height = 0;
};

class ImageEffect : public Component {
  GS_COMPONENT(ImageEffect, Component)

 public:
  static void describe(Describe<ImageEffect>&) {}
  virtual void renderImage(const RenderTexture& source, const RenderTexture& destination) = 0;
};

namespace Graphics {
// Draws `source` over all of `destination` through the material's shader
// (its "_MainTex" is the source), or copies it when the material is null.
// Only valid inside renderImage; elsewhere it does nothing.
void blit(const RenderTexture& source, const RenderTexture& destination, Material* material = nullptr);
}  // namespace Graphics

}  // namespace gs
