// Text layout: words wrapped into lines, lines aligned in a box.
#include "engine/render/text_layout.h"

#include <algorithm>

namespace gs {

namespace {
// Flattens rich text into characters with a bold flag, cuts them into lines held as index ranges,
// then places one quad per glyph. Breaking and placing share the same advances and scale, so the
// measured widths match the alignment step. Lines are measured first because vertical placement
// needs the height of the whole block.
struct Char {
  char32_t c;
  bool bold;
};
struct Line {
  std::size_t begin, end;  // [begin, end) into the characters
  float width;
};
}  // namespace

TextLayout layoutText(std::string_view text, Vec2 box, const TextLayoutOptions& o) {
  TextLayout out;
  std::vector<Char> chars;
  for (const TextRun& run : parseRichText(text, o.richText))
    for (char32_t c : run.text) chars.push_back({c, run.bold || o.forceBold});

  std::shared_ptr<Font> regular = Font::regular(), bold = Font::bold();
  auto fontOf = [&](bool b) { return b ? bold : regular; };
  float scale = regular ? o.fontSize / regular->pixelHeight() : 0.0f;
  auto advance = [&](const Char& ch) { return fontOf(ch.bold) ? fontOf(ch.bold)->advance(ch.c) * scale : 0.0f; };
  float lineHeight = (regular ? regular->lineHeight() / regular->pixelHeight() : 1.17f) * o.fontSize * o.lineSpacing;

  // Break into lines: at line feeds, and at the last space before the box
  // edge when wrapping (a word wider than the box breaks where it overflows).
  std::vector<Line> lines;
  // While scanning, width is the sum of advances over [begin, i), and lastSpace is the latest
  // space on the current line, or npos.
  std::size_t begin = 0;
  float width = 0;
  std::size_t lastSpace = std::string::npos;
  for (std::size_t i = 0; i < chars.size(); ++i) {
    if (chars[i].c == U'\n') {
      // The line feed belongs to neither line. "a\n" gives the ranges [0, 1) and [2, 2), so it
      // counts as two lines.
      lines.push_back({begin, i, width});
      begin = i + 1;
      width = 0;
      lastSpace = std::string::npos;
      continue;
    }
    float a = advance(chars[i]);
    // A space never starts a new line, so it may hang over the edge. i > begin keeps at least one
    // character on each line, even in a very narrow box.
    if (o.wrap && box.x > 0 && width + a > box.x && i > begin && chars[i].c != U' ') {
      if (lastSpace != std::string::npos && lastSpace > begin) {
        float w = 0;
        // Measures again up to the space, which is dropped from both lines.
        for (std::size_t k = begin; k < lastSpace; ++k) w += advance(chars[k]);
        lines.push_back({begin, lastSpace, w});
        begin = lastSpace + 1;
      } else {
        lines.push_back({begin, i, width});
        begin = i;
      }
      width = 0;
      // The characters after the space were already scanned, so their width carries over to the
      // new line.
      for (std::size_t k = begin; k < i; ++k) width += advance(chars[k]);
      lastSpace = std::string::npos;
    }
    if (chars[i].c == U' ') lastSpace = i;
    width += a;
  }
  // Runs for empty text too, which therefore has one line.
  lines.push_back({begin, chars.size(), width});

  out.lineCount = static_cast<int>(lines.size());
  float blockHeight = lineHeight * static_cast<float>(lines.size());
  float blockWidth = 0;
  for (const Line& l : lines) blockWidth = std::max(blockWidth, l.width);
  out.size = {blockWidth, blockHeight};
  if (!regular) return out;

  // MiddleRight is 5: 5 % 3 = 2 is right, 5 / 3 = 1 is middle.
  int column = static_cast<int>(o.alignment) % 3;  // left, centre, right
  int row = static_cast<int>(o.alignment) / 3;     // upper, middle, lower
  // Top edge of the block with y up. A block 40 high in a box 100 high starts at 100, 70 or 40.
  float top = row == 0 ? box.y : row == 1 ? (box.y + blockHeight) * 0.5f : blockHeight;
  float ascent = regular->ascent() * scale;
  float lineTopGap = (lineHeight - (regular->ascent() - regular->descent()) * scale) * 0.5f;

  for (std::size_t li = 0; li < lines.size(); ++li) {
    const Line& l = lines[li];
    float x = column == 0 ? 0 : column == 1 ? (box.x - l.width) * 0.5f : box.x - l.width;
    float baseline = top - lineTopGap - ascent - lineHeight * static_cast<float>(li);
    for (std::size_t i = l.begin; i < l.end; ++i) {
      const Char& ch = chars[i];
      const Font& f = *fontOf(ch.bold);
      GlyphQuad q;
      if (f.glyph(ch.c, q))
        out.glyphs.push_back({x + q.x0 * scale, baseline + q.y0 * scale, x + q.x1 * scale, baseline + q.y1 * scale,
                              q.u0, q.v0, q.u1, q.v1, ch.bold});
      x += f.advance(ch.c) * scale;
      // A kerning pair needs both glyphs from one font, so none applies across a bold switch or a
      // line end.
      if (i + 1 < l.end && chars[i + 1].bold == ch.bold) x += f.kerning(ch.c, chars[i + 1].c) * scale;
    }
  }
  return out;
}

}  // namespace gs
