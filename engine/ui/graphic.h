// Graphics: interface elements that draw (images, raw images, texts, the
// minimap). A graphic is also what the pointer hits: with raycastTarget set
// it takes pointer events for its object and the objects above it.
#pragma once

#include "engine/core/component.h"
#include "engine/core/description.h"
#include "engine/render/screen_batch.h"

namespace gs {

class RectTransform;

class Graphic : public Component {
  GS_COMPONENT(Graphic, Component)

 public:
  static void describe(Describe<Graphic>& d);

  Color color{1, 1, 1, 1};
  bool raycastTarget = true;

  // The selectable state's tint (buttons), multiplied with color.
  Color tint() const { return tint_; }
  void setTint(Color tint) { tint_ = tint; }
  Color drawColor() const;

  RectTransform* rectTransform() const;
  // Adds this graphic's quads for its rectangle in screen pixels.
  virtual void populate(ScreenBatch& batch, const ScreenRect& rect) const = 0;
  // Whether a screen point hits this graphic (its rectangle by default).
  virtual bool hit(Vec2 screenPoint) const;

 private:
  Color tint_{1, 1, 1, 1};
};

}  // namespace gs
