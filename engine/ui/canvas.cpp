// Canvases: the screen-space root of interface elements and their scale.
#include "engine/ui/canvas.h"

#include <cmath>

#include "engine/render/screen.h"
#include "engine/ui/ui_system.h"

namespace gs {

GS_REGISTER_COMPONENT(Canvas)

void Canvas::describe(Describe<Canvas>& d) {
  d.field("sortingOrder", &Canvas::sortingOrder)
      .field("referenceResolution", &Canvas::referenceResolution)
      .field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
      .field("scaleWithScreenSize", &Canvas::scaleWithScreenSize)
      .field("inputEnabled", &Canvas::inputEnabled);
}

float Canvas::scaleFactor() const {
  if (!scaleWithScreenSize || referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1.0f;
  // Blend the width and height ratios in log space, so a screen twice as
  // wide and half as tall keeps its scale at a match of 0.5.
  float w = std::log2(static_cast<float>(Screen::width()) / referenceResolution.x);
  float h = std::log2(static_cast<float>(Screen::height()) / referenceResolution.y);
  return std::exp2(w + (h - w) * clamp01(matchWidthOrHeight));
}

ScreenRect Canvas::screenRect() const {
  return {0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}

void Canvas::onEnabled() { world().system<UiSystem>().add(*this); }
void Canvas::onDisabled() {
  if (auto* ui = world().findSystem<UiSystem>()) ui->remove(*this);
}

}  // namespace gs
