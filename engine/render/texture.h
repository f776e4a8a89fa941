// Textures: RGBA8 images in main memory, shared by materials and the
// interface. The drawing device uploads them when first used and again
// after a change (revision()).
//
// A texture is named in content as a file under content/textures
// ("compass_strip" reads content/textures/compass_strip.png) or as one of the
// generated textures the game draws without artists:
//   "white", "black", "normal_flat", "noise", "checker", "soft_dot" (a round
//   particle), "spark", "smoke", "blood_splatter", "blood_normal", "blood_stain" (a
//   stain for decals),
//   "compass_strip" (a 360-degree heading strip, N at both ends).
// Depends on stb_image for files.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/field_codec.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace gs {

enum class TextureFilter { Nearest, Bilinear };
enum class TextureWrap { Repeat, Clamp };

class Texture final : public Object {
 public:
  Texture(std::string name, int width, int height);

  const std::string& name() const { return name_; }
  int width() const { return width_; }
  int height() const { return height_; }
  // Row-major RGBA8, bottom row first (as OpenGL takes it).
  const std::vector<std::uint8_t>& pixels() const { return pixels_; }
  std::vector<std::uint8_t>& editPixels() { ++revision_; return pixels_; }
  void setPixel(int x, int y, Color c);
  Color getPixel(int x, int y) const;
  // Nearest texel at normalised coordinates (wrapping), for tests and tools.
  Color sample(float u, float v) const;
  std::uint64_t revision() const { return revision_; }

  TextureFilter filter = TextureFilter::Bilinear;
  TextureWrap wrap = TextureWrap::Repeat;
  // The font atlas keeps one channel of coverage; the device samples it as alpha.
  bool alphaOnly = false;

  // Shared texture by content name (cached). Null, with the reason in
  // `error`, when neither a file nor a generated texture has that name.
  static std::shared_ptr<Texture> find(const std::string& name, std::string* error = nullptr);
  // Reads a PNG (or any stb_image format) from a path.
  static std::shared_ptr<Texture> load(const std::string& path, std::string* error = nullptr);
  static std::shared_ptr<Texture> white();

 private:
  std::string name_;
  int width_;
  int height_;
  std::vector<std::uint8_t> pixels_;
  std::uint64_t revision_ = 1;
};

using TexturePtr = std::shared_ptr<Texture>;

// Scene data names a texture by its content name; null clears it.
template <>
struct FieldCodec<TexturePtr> {
  static std::string decode(const Json& j, TexturePtr& v, LoadContext& ctx);
  static Json encode(const TexturePtr& t) { return t ? Json(t->name()) : Json(); }
};

}  // namespace gs
