// Images and raw images.
#include "engine/ui/image.h"

namespace gs {

// Adds a textured rectangle to the batch in the graphic's tinted colour. Image first shrinks its
// rectangle to the texture's shape and then cuts it by the fill fraction, while RawImage covers
// the full rectangle and picks what shows through uvRect.
GS_REGISTER_COMPONENT(Image)
GS_REGISTER_COMPONENT(RawImage)

void Image::describe(Describe<Image>& d) {
  d.field("texture", &Image::texture)
      .field("fillMethod", &Image::fillMethod)
      .field("fillAmount", &Image::fillAmount)
      .field("preserveAspect", &Image::preserveAspect);
}

void Image::populate(ScreenBatch& batch, const ScreenRect& rect) const {
  ScreenRect r = rect, uv{0, 0, 1, 1};
  if (preserveAspect && texture && texture->height() > 0 && r.height > 0) {
    float aspect = static_cast<float>(texture->width()) / static_cast<float>(texture->height());
    // A square texture in a 200 x 100 rectangle: 2 > 1, so the width drops to 100 and x moves in
    // by 50.
    if (r.width / r.height > aspect) {
      float w = r.height * aspect;
      r.x += (r.width - w) * 0.5f;
      r.width = w;
    } else {
      float h = r.width / aspect;
      r.y += (r.height - h) * 0.5f;
      r.height = h;
    }
  }
  float fill = clamp01(fillAmount);
  if (fillMethod == FillMethod::Horizontal) {
    // Rectangle and uv shrink by the same fraction, so the picture is cropped rather than
    // squeezed.
    r.width *= fill;
    uv.width = fill;
  } else if (fillMethod == FillMethod::Vertical) {
    r.height *= fill;
    uv.height = fill;
  }
  if (r.width <= 0 || r.height <= 0) return;
  batch.addRect(r, drawColor(), texture, uv);
}

void RawImage::describe(Describe<RawImage>& d) {
  d.field("texture", &RawImage::texture).field("uvRect", &RawImage::uvRect);
}

void RawImage::populate(ScreenBatch& batch, const ScreenRect& rect) const {
  batch.addRect(rect, drawColor(), texture ? texture : Texture::white(), {uvRect[0], uvRect[1], uvRect[2], uvRect[3]});
}

}  // namespace gs
