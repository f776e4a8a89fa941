// Text labels: laid out in the element's rectangle, drawn from the font atlas.
#include "engine/ui/text.h"

#include "engine/core/scene_object.h"
#include "engine/ui/rect_transform.h"

namespace gs {

// Turns a string into glyph quads for the screen batch. Both methods go through layoutText, but
// preferredSize measures at the plain font size while populate scales the font first and lays out
// inside the given rectangle.
GS_REGISTER_COMPONENT(Text)

void Text::describe(Describe<Text>& d) {
  d.field("text", &Text::text)
      .field("fontSize", &Text::fontSize)
      .field("alignment", &Text::alignment)
      .field("bold", &Text::bold)
      .field("richText", &Text::richText)
      .field("wrap", &Text::wrap)
      .field("lineSpacing", &Text::lineSpacing)
      .field("outline", &Text::outline);
}

Vec2 Text::preferredSize() const {
  TextLayoutOptions o;
  o.fontSize = fontSize;
  o.richText = richText;
  o.forceBold = bold;
  o.lineSpacing = lineSpacing;
  // Without wrapping, the zero-sized box sets no line width, so only line breaks in the text
  // itself split it.
  o.wrap = false;
  return layoutText(text, {0, 0}, o).size;
}

void Text::populate(ScreenBatch& batch, const ScreenRect& rect) const {
  if (text.empty()) return;
  RectTransform* rt = rectTransform();
  float scale = 1.0f;
  if (rt) {
    RectTransform::Frame f = rt->frame();
    scale = f.scale.y * transform().localScale().y;
  }
  TextLayoutOptions o;
  o.fontSize = fontSize * scale;
  o.alignment = alignment;
  o.wrap = wrap;
  o.richText = richText;
  o.forceBold = bold;
  o.lineSpacing = lineSpacing;
  TextLayout layout = layoutText(text, {rect.width, rect.height}, o);
  if (layout.glyphs.empty()) return;
  auto regular = Font::regular(), heavy = Font::bold();
  Color c = drawColor();
  auto emit = [&](Vec2 offset, Color col) {
    for (const PlacedGlyph& g : layout.glyphs) {
      // Rich text can mix both faces in one label, and a glyph's texture coordinates only fit its
      // own face's atlas.
      const auto& atlas = g.bold ? heavy->atlas() : regular->atlas();
      batch.addRect({rect.x + g.x0 + offset.x, rect.y + g.y0 + offset.y, g.x1 - g.x0, g.y1 - g.y0}, col, atlas,
                    {g.u0, g.v0, g.u1 - g.u0, g.v1 - g.v0});
    }
  };
  if (outline) {
    // The rim grows with the scaled font: size 50 gives 3, while sizes below about 16.7 stay at 1.
    // Its four copies go in before the text so that the text is added over them.
    float o1 = std::max(1.0f, o.fontSize * 0.06f);
    Color dark{0, 0, 0, c.a * 0.75f};
    for (Vec2 off : {Vec2{o1, 0}, Vec2{-o1, 0}, Vec2{0, o1}, Vec2{0, -o1}}) emit(off, dark);
  }
  emit({0, 0}, c);
}

}  // namespace gs
