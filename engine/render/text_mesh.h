// 3-D text in the world: signs, floating damage numbers, labels over props.
// Drawn facing along the object's -z (readable from a camera looking down
// +z at it), unlit, fogged.
//
// Scene data: {"type": "TextMesh", "text": "EXIT", "characterSize": 0.1,
//              "fontSize": 32, "color": [1, 0.2, 0.1], "anchor": 4, "billboard": false}
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/description.h"
#include "engine/render/text_layout.h"

namespace gs {

class TextMesh final : public Component {
  GS_COMPONENT(TextMesh, Component)

 public:
  static void describe(Describe<TextMesh>& d);
  std::string text;
  float characterSize = 0.1f;  // metres per 10 font pixels
  float fontSize = 32;
  Color color{1, 1, 1, 1};
  TextAnchor anchor = TextAnchor::MiddleCenter;
  bool billboard = false;  // turn to face the camera

  // World height of one line of text.
  float lineHeightMetres() const { return fontSize * characterSize / 10.0f; }

  void onEnabled() override;
  void onDisabled() override;
};

}  // namespace gs
