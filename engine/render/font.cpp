// TrueType faces through stb_truetype: one atlas per face, glyph metrics,
// and the rich-text and UTF-8 reading shared by every text.
#include "engine/render/font.h"

#include <stb_truetype.h>

#include <mutex>

#include "engine/core/log.h"
#include "engine/core/paths.h"

namespace gs {

namespace {
// Rasterises a TrueType face into one white atlas whose alpha holds the glyph shapes, and serves
// quads, advances and kerning from it. Font::load fills the glyph table once, and later lookups
// only read it, falling back to the question mark for characters it lacks. The two game faces load
// on first use and are then shared. Text reaches them through parseRichText, which splits it into
// bold and plain runs and decodes each with decodeUtf8.
constexpr int kAtlasSize = 1024;  // pixels square
constexpr float kGamePixelHeight = 48.0f;
const char* kRegularPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char* kBoldPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
}  // namespace

std::shared_ptr<Font> Font::load(const std::string& path, float pixelHeight, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return std::shared_ptr<Font>();
  };
  auto bytes = readFile(path);
  if (!bytes || bytes->empty()) return fail("cannot read the font " + path);
  auto font = std::shared_ptr<Font>(new Font());
  // stb_truetype keeps a pointer into these bytes instead of copying them, so the font owns them
  // and they must not change or move while info_ is in use.
  font->fontData_.assign(bytes->begin(), bytes->end());
  auto info = std::make_shared<stbtt_fontinfo>();
  const unsigned char* data = font->fontData_.data();
  int offset = stbtt_GetFontOffsetForIndex(data, 0);
  if (offset < 0 || !stbtt_InitFont(info.get(), data, offset)) return fail(path + " is not a TrueType font");
  font->info_ = info;
  font->pixelHeight_ = pixelHeight;
  // This scale makes ascent minus descent equal pixelHeight; it turns the font's own units into
  // pixels here and in kerning().
  font->scale_ = stbtt_ScaleForPixelHeight(info.get(), pixelHeight);
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(info.get(), &ascent, &descent, &gap);
  font->ascent_ = ascent * font->scale_;
  font->descent_ = descent * font->scale_;
  font->lineGap_ = gap * font->scale_;

  // Pack the glyphs into an atlas; stb writes rows top-down, textures here
  // keep the bottom row first.
  std::vector<unsigned char> coverage(static_cast<std::size_t>(kAtlasSize) * kAtlasSize, 0);
  // Entry 0 is code point 32, so the entry for c is c - 32; the 592 limit leaves 560 entries.
  std::vector<stbtt_packedchar> packed(kGlyphLimit - 32);
  stbtt_pack_context pc;
  // The 1 is a pixel of padding between glyphs, which reduces bleeding from neighbours when the
  // atlas is filtered.
  if (!stbtt_PackBegin(&pc, coverage.data(), kAtlasSize, kAtlasSize, 0, 1, nullptr))
    return fail("cannot start packing " + path);
  stbtt_PackFontRange(&pc, data, 0, pixelHeight, 32, static_cast<int>(packed.size()), packed.data());
  stbtt_PackEnd(&pc);

  font->atlas_ = std::make_shared<Texture>("font:" + path, kAtlasSize, kAtlasSize);
  std::vector<std::uint8_t>& px = font->atlas_->editPixels();
  for (int y = 0; y < kAtlasSize; ++y)
    for (int x = 0; x < kAtlasSize; ++x) {
      // Row 0 of stb's image goes to row 1023 of the texture, four bytes to a pixel.
      std::size_t dst = (static_cast<std::size_t>(kAtlasSize - 1 - y) * kAtlasSize + x) * 4;
      px[dst] = px[dst + 1] = px[dst + 2] = 255;
      px[dst + 3] = coverage[static_cast<std::size_t>(y) * kAtlasSize + x];
    }
  font->atlas_->wrap = TextureWrap::Clamp;

  font->glyphs_.resize(kGlyphLimit);
  for (char32_t c = 32; c < kGlyphLimit; ++c) {
    const stbtt_packedchar& p = packed[c - 32];
    Glyph& g = font->glyphs_[c];
    g.advance = p.xadvance;
    // Space counts as present even if the face has no glyph for it, so it keeps its own advance
    // rather than that of the question mark.
    g.present = stbtt_FindGlyphIndex(info.get(), static_cast<int>(c)) != 0 || c == 32;
    float inv = 1.0f / kAtlasSize;
    // stb measures y downwards, so its lower edge yoff2, negated, becomes y0. The v coordinates
    // flip in step with the atlas rows: a glyph packed from y 0 to 40 gets v1 = 1 and v0 = 1 -
    // 40/1024, about 0.961.
    g.quad = {p.xoff, -p.yoff2, p.xoff2, -p.yoff, p.x0 * inv, 1.0f - p.y1 * inv, p.x1 * inv, 1.0f - p.y0 * inv};
  }
  return font;
}

namespace {
std::shared_ptr<Font> cachedFace(const char* path, std::once_flag& once, std::shared_ptr<Font>& slot) {
  // A failed load counts as done too: the slot stays null, the log line appears once and later
  // calls do not try again.
  std::call_once(once, [&] {
    std::string err;
    slot = Font::load(path, kGamePixelHeight, &err);
    if (!slot) log("RENDER: text will not show: " + err + " (install fonts-dejavu-core)");
  });
  return slot;
}
}  // namespace

std::shared_ptr<Font> Font::regular() {
  static std::once_flag once;
  static std::shared_ptr<Font> face;
  return cachedFace(kRegularPath, once, face);
}

std::shared_ptr<Font> Font::bold() {
  static std::once_flag once;
  static std::shared_ptr<Font> face;
  std::shared_ptr<Font> b = cachedFace(kBoldPath, once, face);
  // Without the bold face, bold text is drawn in the regular one rather than not at all.
  return b ? b : regular();
}

const Font::Glyph& Font::glyphOf(char32_t c) const {
  if (c < 32 || c >= kGlyphLimit || !glyphs_[c].present) return glyphs_['?'];
  return glyphs_[c];
}

float Font::advance(char32_t c) const { return glyphOf(c).advance; }

bool Font::glyph(char32_t c, GlyphQuad& out) const {
  if (c == ' ') return false;
  const Glyph& g = glyphOf(c);
  out = g.quad;
  // A glyph with an empty box also reports false, although out has been filled by then.
  return g.quad.x1 > g.quad.x0;
}

float Font::kerning(char32_t a, char32_t b) const {
  auto* info = static_cast<stbtt_fontinfo*>(info_.get());
  return stbtt_GetCodepointKernAdvance(info, static_cast<int>(a), static_cast<int>(b)) * scale_;
}

std::u32string decodeUtf8(std::string_view s) {
  std::u32string out;
  for (std::size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    // The lead byte's top bits give the number of continuation bytes: 0xC3 shifted right by 5 is
    // 6, so one follows. A stray continuation byte matches no pattern and gives -1.
    int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    // Also catches a sequence cut off by the end of the string, so the loop below never reads past
    // it. The added 1 exempts single-byte characters from that test.
    if (extra < 0 || i + extra >= s.size() + (extra == 0 ? 1 : 0)) {
      out.push_back(U'?');  // a broken byte shows as a question mark
      ++i;
      continue;
    }
    // Keeps only the lead byte's payload bits. For C3 A9 that is 3, and appending the 6 bits 0x29
    // gives 0xE9.
    char32_t cp = extra == 0 ? c : c & (0x3F >> extra);
    bool ok = true;
    for (int k = 1; k <= extra; ++k) {
      unsigned char cc = static_cast<unsigned char>(s[i + k]);
      if ((cc & 0xC0) != 0x80) ok = false;
      cp = (cp << 6) | (cc & 0x3F);
    }
    if (!ok) {
      out.push_back(U'?');
      // Only the lead byte is skipped, so a valid character right after a broken sequence is still
      // read.
      ++i;
      continue;
    }
    out.push_back(cp);
    i += extra + 1;
  }
  return out;
}

// Tags are a switch, not a stack: one closing tag ends bold however often it was opened, and an
// unclosed one lasts to the end. Tags are plain ASCII, so matching bytes cannot cut a UTF-8
// character in two.
std::vector<TextRun> parseRichText(std::string_view utf8, bool richText) {
  std::vector<TextRun> runs;
  bool bold = false;
  std::string current;
  auto flush = [&] {
    // Empty runs are dropped, so an empty text gives no runs at all.
    if (!current.empty()) runs.push_back({decodeUtf8(current), bold});
    current.clear();
  };
  for (std::size_t i = 0; i < utf8.size();) {
    if (richText && utf8.compare(i, 3, "<b>") == 0) {
      flush();
      bold = true;
      i += 3;
    } else if (richText && utf8.compare(i, 4, "</b>") == 0) {
      flush();
      bold = false;
      i += 4;
    } else {
      current.push_back(utf8[i]);
      ++i;
    }
  }
  flush();
  return runs;
}

}  // namespace gs
