// Text labels: a TrueType face (DejaVu Sans) with "<b>" bold runs, aligned
// in the element's rectangle, wrapped at its width. Labels do not take the
// pointer unless raycastTarget is set in scene data.
//
// Scene data:
//   {"type": "Text", "text": "Hunt 10 Zombies", "fontSize": 28,
//    "color": [1, 1, 1], "alignment": 4, "bold": false, "richText": true,
//    "wrap": true, "lineSpacing": 1, "outline": true}
// alignment: 0 upper left ... 4 middle centre ... 8 lower right.
#pragma once

#include <string>

#include "engine/render/text_layout.h"
#include "engine/ui/graphic.h"

namespace gs {

class Text final : public Graphic {
  GS_COMPONENT(Text, Graphic)

 public:
  static void describe(Describe<Text>& d);
  Text() { raycastTarget = false; }

  std::string text;
  float fontSize = 24;  // canvas units
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool bold = false;
  bool richText = true;
  bool wrap = true;
  float lineSpacing = 1.0f;
  // A dark rim that keeps HUD text readable over a bright muzzle flash.
  bool outline = false;

  const std::string& getText() const { return text; }
  void setText(std::string value) { text = std::move(value); }
  // Size of the laid-out text in canvas units.
  Vec2 preferredSize() const;
  void populate(ScreenBatch& batch, const ScreenRect& rect) const override;
};

}  // namespace gs
