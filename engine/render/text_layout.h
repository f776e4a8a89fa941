// Lays out rich text in a box: lines, wrapping, alignment. Shared by the
// interface's labels and 3-D text.
#pragma once

#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/font.h"

namespace gs {

// Where text sits in its box; the numbering of the game's content.
enum class TextAnchor {
  UpperLeft = 0, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight
};

struct TextLayoutOptions {
  float fontSize = 14;     // pixels (or units) per line height of the em box
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool wrap = true;        // wrap at the box width
  bool richText = true;    // "<b>" switches to bold
  float lineSpacing = 1.0f;
  bool forceBold = false;
};

struct PlacedGlyph {
  // Corners in box units, y up, relative to the box's lower-left corner.
  float x0, y0, x1, y1;
  float u0, v0, u1, v1;
  bool bold;
};

struct TextLayout {
  std::vector<PlacedGlyph> glyphs;
  Vec2 size;       // of the laid-out block
  int lineCount = 0;
};

// Lays `text` into a box of `boxSize` (y up). Without fonts it returns no
// glyphs but still counts lines.
TextLayout layoutText(std::string_view text, Vec2 boxSize, const TextLayoutOptions& options);

}  // namespace gs
