// Fonts: TrueType faces rasterised once into an atlas through stb_truetype,
// shared by interface text and 3-D text. The game uses DejaVu Sans and
// DejaVu Sans Bold (fonts-dejavu-core); "<b>" in a text switches to bold.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/texture.h"

namespace gs {

struct GlyphQuad {
  // Corners relative to the pen, in pixels at the font's size, y up.
  float x0, y0, x1, y1;
  // Atlas coordinates.
  float u0, v0, u1, v1;
};

class Font final {
 public:
  // Rasterises the face at `pixelHeight`; null with the reason when the file
  // cannot be read or is not a font.
  static std::shared_ptr<Font> load(const std::string& path, float pixelHeight, std::string* error = nullptr);
  // The game's faces (cached): regular and bold DejaVu Sans. Null when the
  // fonts are not installed (text is then not drawn; a log line says why).
  static std::shared_ptr<Font> regular();
  static std::shared_ptr<Font> bold();

  float pixelHeight() const { return pixelHeight_; }
  float ascent() const { return ascent_; }
  float descent() const { return descent_; }  // negative
  float lineGap() const { return lineGap_; }
  float lineHeight() const { return ascent_ - descent_ + lineGap_; }
  const TexturePtr& atlas() const { return atlas_; }

  // Advance of one code point (missing glyphs advance like "?").
  float advance(char32_t c) const;
  // The quad of one code point at pen position (0, 0); false for spaces.
  bool glyph(char32_t c, GlyphQuad& out) const;
  float kerning(char32_t a, char32_t b) const;

 private:
  struct Glyph {
    bool present = false;
    float advance = 0;
    GlyphQuad quad{};
  };
  const Glyph& glyphOf(char32_t c) const;
  float pixelHeight_ = 0;
  float ascent_ = 0, descent_ = 0, lineGap_ = 0;
  float scale_ = 0;
  std::vector<unsigned char> fontData_;
  std::vector<Glyph> glyphs_;  // indexed by code point below kGlyphLimit
  TexturePtr atlas_;
  std::shared_ptr<void> info_;
  static constexpr char32_t kGlyphLimit = 0x250;  // Latin, Latin-1, Extended-A/B
};

// Rich text as the interface writes it: "<b>" ... "</b>" runs in bold. Other
// tags pass through as text.
struct TextRun {
  std::u32string text;
  bool bold = false;
};
std::vector<TextRun> parseRichText(std::string_view utf8, bool richText = true);
std::u32string decodeUtf8(std::string_view utf8);

}  // namespace gs
