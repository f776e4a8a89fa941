// IconImage: one of the game's drawn icons (touch_icons.h: "health",
// "fire" ...) filling its rectangle, tinted by its colour, keeping the icon
// square. The HUD puts one beside the health and ammunition counters. It
// does not take the pointer.
//
// Scene data: {"type": "IconImage", "icon": "health", "color": [0.9, 0.15, 0.1, 1]}
// An unknown icon is a load error naming the icons there are.
//
// Depends on engine/ui (Graphic, touch_icons.h).
#pragma once

#include <string>

#include "engine/ui/graphic.h"

namespace gs {

// An icon named in scene data, checked when it is read.
struct IconName {
  std::string name;
};

template <>
struct FieldCodec<IconName> {
  static std::string decode(const Json& j, IconName& v, LoadContext& ctx);
  static Json encode(const IconName& v) { return v.name; }
};

class IconImage final : public Graphic {
  GS_COMPONENT(IconImage, Graphic)

 public:
  static void describe(Describe<IconImage>& d);
  IconImage() { raycastTarget = false; }

  IconName icon;

  void populate(ScreenBatch& batch, const ScreenRect& rect) const override;
};

}  // namespace gs
