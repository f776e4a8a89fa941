// Images and raw images: a texture (or plain colour) filling a rectangle.
// An Image can be "filled" for bars (health, loading progress): only
// fillAmount of it shows, growing from the left or the bottom. A panel is an
// object with an Image as its background.
//
// Scene data:
//   {"type": "Image", "color": [0, 0, 0, 0.6], "texture": "white",
//    "fillMethod": 1, "fillAmount": 0.5, "preserveAspect": false}
//   {"type": "RawImage", "texture": "compass_strip", "uvRect": [0, 0, 1, 1]}
// fillMethod: 0 none (simple), 1 horizontal, 2 vertical.
#pragma once

#include <array>

#include "engine/render/texture.h"
#include "engine/ui/graphic.h"

namespace gs {

enum class FillMethod { None = 0, Horizontal = 1, Vertical = 2 };

class Image final : public Graphic {
  GS_COMPONENT(Image, Graphic)

 public:
  static void describe(Describe<Image>& d);
  TexturePtr texture;  // null draws plain colour
  FillMethod fillMethod = FillMethod::None;
  float fillAmount = 1.0f;  // [0, 1]
  bool preserveAspect = false;
  void populate(ScreenBatch& batch, const ScreenRect& rect) const override;
};

class RawImage final : public Graphic {
  GS_COMPONENT(RawImage, Graphic)

 public:
  static void describe(Describe<RawImage>& d);
  TexturePtr texture;
  // The texture rectangle shown: u, v, width, height (wrapping outside 0..1).
  std::array<float, 4> uvRect{0, 0, 1, 1};
  void setUvRect(float u, float v, float w, float h) { uvRect = {u, v, w, h}; }
  void populate(ScreenBatch& batch, const ScreenRect& rect) const override;
};

}  // namespace gs
