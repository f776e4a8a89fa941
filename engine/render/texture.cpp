// Textures: pixel storage, loading through stb_image, and the generated
// textures the game draws without artists.
#include "engine/render/texture.h"

#include <stb_image.h>

#include <cmath>
#include <functional>
#include <map>
#include <mutex>

#include "engine/core/log.h"
#include "engine/core/paths.h"
#include "engine/core/scene_loader.h"

namespace gs {

namespace {

// Turns a texture name into shared RGBA8 pixels, read from an image file or computed by a formula
// at each texel. Lookups go through one name-keyed cache under a mutex; a miss tries the content
// file first and the generators second, so a file replaces a generated texture of the same name.
// The generators draw on a small tileable noise and write through setPixel, which quantises to
// bytes and raises the revision that makes the device upload again. A failed lookup returns null
// with a reason and is not cached, so a later one tries again.
std::uint8_t toByte(float v) { return static_cast<std::uint8_t>(clamp01(v) * 255.0f + 0.5f); }

// A small value-noise field, tileable over `period` cells.
float hashNoise(int x, int y, int seed) {
  // Unsigned arithmetic wraps on overflow by definition; the same products in signed ints would be
  // undefined behaviour.
  std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u +
                    static_cast<std::uint32_t>(seed) * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return static_cast<float>((h ^ (h >> 16)) & 0xffffu) / 65535.0f;
}
float valueNoise(float x, float y, int period, int seed) {
  int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
  float fx = x - x0, fy = y - y0;
  // C++'s % keeps the sign of its left operand, so the remainder is shifted and taken again: with
  // period 4, cell -1 becomes 3. blood_normal samples slightly below 0 and relies on this.
  auto at = [&](int ix, int iy) { return hashNoise(((ix % period) + period) % period, ((iy % period) + period) % period, seed); };
  // These weights have zero slope at both ends, so neighbouring cells join without a visible
  // crease.
  float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
  float a = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * sx;
  float b = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * sx;
  return a + (b - a) * sy;
}
// Sums five octaves with periods 4, 8, 16, 32 and 64, each at half the strength of the one before.
// The weights add up to 0.96875, and dividing by that sum keeps the result in 0..1. Whole periods
// per unit of u and v make it tile.
float fractalNoise(float u, float v, int seed) {
  float sum = 0, amp = 0.5f, norm = 0;
  for (int octave = 0, period = 4; octave < 5; ++octave, period *= 2) {
    sum += valueNoise(u * period, v * period, period, seed + octave) * amp;
    norm += amp;
    amp *= 0.5f;
  }
  return sum / norm;
}

using Generator = std::function<Color(float u, float v)>;

TexturePtr generate(const std::string& name, int size, const Generator& fn) {
  auto t = std::make_shared<Texture>(name, size, size);
  // Samples texel centres: at size 4, u is 0.125, 0.375, 0.625 and 0.875. Row 0 is the bottom one,
  // so v grows upwards.
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) t->setPixel(x, y, fn((x + 0.5f) / size, (y + 0.5f) / size));
  return t;
}

// Blood splatter: dark red blobs thickest at the screen's edges, where a
// wounded player's view clouds over first.
float splatter(float u, float v) {
  float n = fractalNoise(u, v, 11);
  float du = std::min(u, 1 - u), dv = std::min(v, 1 - v);
  // 1 at the border, falling to 0 at about 0.31 inwards. In the middle, noise must therefore pass
  // 0.62 / 0.9 = 0.69 to show, while at the border the result is at least (0.75 - 0.62) * 4 =
  // 0.52.
  float edge = 1.0f - clamp01(std::min(du, dv) * 3.2f);
  return clamp01((n * 0.9f + edge * 0.75f - 0.62f) * 4.0f);
}

// Returns null for an unknown name, which find() turns into an error. It runs with the cache mutex
// held, so a generator must not call find() or white(): the mutex is not recursive.
TexturePtr makeGenerated(const std::string& name) {
  if (name == "white") return generate(name, 4, [](float, float) { return Color::white(); });
  if (name == "black") return generate(name, 4, [](float, float) { return Color::black(); });
  if (name == "normal_flat") return generate(name, 4, [](float, float) { return Color{0.5f, 0.5f, 1, 1}; });
  if (name == "noise")
    return generate(name, 128, [](float u, float v) {
      float n = 0.75f + 0.25f * fractalNoise(u, v, 3);
      return Color{n, n, n, 1};
    });
  if (name == "checker")
    return generate(name, 64, [](float u, float v) {
      bool odd = (static_cast<int>(u * 8) + static_cast<int>(v * 8)) % 2;
      float c = odd ? 0.55f : 0.8f;
      return Color{c, c, c, 1};
    });
  if (name == "soft_dot")
    return generate(name, 64, [](float u, float v) {
      // Scaled so that 1 falls at the middle of each side; the corners reach 1.41 and clamp to
      // transparent.
      float d = std::sqrt((u - 0.5f) * (u - 0.5f) + (v - 0.5f) * (v - 0.5f)) * 2;
      float a = clamp01(1 - d);
      return Color{1, 1, 1, a * a};
    });
  if (name == "spark")
    return generate(name, 64, [](float u, float v) {
      float dx = std::fabs(u - 0.5f) * 2, dy = std::fabs(v - 0.5f) * 2;
      float core = clamp01(1 - std::sqrt(dx * dx + dy * dy));
      // A thin vertical ray: it fades out at dx = 1/6 sideways but reaches the top and bottom
      // edges.
      float streak = clamp01(1 - dx * 6) * clamp01(1 - dy);
      float a = clamp01(core * core * 1.5f + streak * 0.6f);
      return Color{1, 1, 1, a};
    });
  if (name == "smoke")
    return generate(name, 128, [](float u, float v) {
      float d = std::sqrt((u - 0.5f) * (u - 0.5f) + (v - 0.5f) * (v - 0.5f)) * 2;
      float n = fractalNoise(u, v, 7);
      float a = clamp01((1 - d) * 1.4f) * (0.4f + 0.6f * n);
      return Color{1, 1, 1, a * 0.8f};
    });
  if (name == "blood_splatter")
    return generate(name, 256, [](float u, float v) {
      float s = splatter(u, v);
      float shade = 0.55f + 0.45f * fractalNoise(u * 2, v * 2, 17);
      return Color{0.45f * shade, 0.02f, 0.02f, s};
    });
  if (name == "blood_stain")
    // A stain left on a wall or the ground: a ragged pool and the drops
    // thrown round it, in white (a decal's colour tints it).
    return generate(name, 128, [](float u, float v) {
      float du = u - 0.5f, dv = v - 0.5f;
      float d = std::sqrt(du * du + dv * dv) * 2;
      float ragged = fractalNoise(u, v, 23);
      // With average noise (0.5) the pool ends at d = 0.62; noise moves that edge between about
      // 0.4 and 0.85. The factor 8 keeps the rim sharp but not jagged.
      float pool = clamp01((0.62f - d + (ragged - 0.5f) * 0.45f) * 8.0f);
      float drops = clamp01((fractalNoise(u * 2, v * 2, 29) - 0.74f) * 12.0f) * clamp01((1 - d) * 1.5f);
      float a = std::max(pool, drops);
      float shade = 0.75f + 0.25f * ragged;
      return Color{shade, shade, shade, a};
    });
  if (name == "blood_normal") {
    // Normals from the slope of the splatter, so drops catch the light.
    const int size = 256;
    auto t = std::make_shared<Texture>(name, size, size);
    float e = 1.0f / size;
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x) {
        float u = (x + 0.5f) / size, v = (y + 0.5f) / size;
        // Central difference over the same height function as "blood_splatter", at the same size,
        // so the two textures line up texel for texel.
        float dx = (splatter(u + e, v) - splatter(u - e, v)) * 2.0f;
        float dy = (splatter(u, v + e) - splatter(u, v - e)) * 2.0f;
        Vec3 n = Vec3{-dx, -dy, 1}.normalized();
        t->setPixel(x, y, {n.x * 0.5f + 0.5f, n.y * 0.5f + 0.5f, n.z * 0.5f + 0.5f, 1});
      }
    return t;
  }
  if (name == "compass_strip") {
    // 360 degrees across the width, N at u = 0 and u = 1, ticks every 15.
    const int w = 1024, h = 64;
    auto t = std::make_shared<Texture>(name, w, h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        float deg = (x + 0.5f) / w * 360.0f;
        // Distance in degrees to the nearest tick: 22 degrees is 1.467 steps, 0.467 from a whole
        // one, hence 7 degrees from the tick at 15.
        float toTick15 = std::fabs(deg / 15.0f - std::round(deg / 15.0f)) * 15.0f;
        float toTick45 = std::fabs(deg / 45.0f - std::round(deg / 45.0f)) * 45.0f;
        float vy = (y + 0.5f) / h;
        float a = 0.15f;
        if (toTick15 < 0.45f && vy > 0.55f) a = 0.8f;
        // Each 45-degree tick is also a 15-degree one, so this test comes second to override the
        // shorter, fainter mark.
        if (toTick45 < 0.7f && vy > 0.3f) a = 1.0f;
        // Half of the north mark lies at each end of the strip; they meet as one when the texture
        // repeats.
        bool north = deg < 1.2f || deg > 358.8f;
        t->setPixel(x, y, north ? Color{1, 0.3f, 0.2f, 1} : Color{1, 1, 1, a});
      }
    t->wrap = TextureWrap::Repeat;
    return t;
  }
  return nullptr;
}

std::mutex g_cacheMutex;
std::map<std::string, TexturePtr>& cache() {
  static std::map<std::string, TexturePtr> c;
  return c;
}

}  // namespace

// Sizes below 1 become 1, so there is at least one texel for getPixel to clamp to. The buffer is
// sized from the corrected members, which are declared before it, and starts opaque white.
Texture::Texture(std::string name, int width, int height)
    : name_(std::move(name)), width_(width > 0 ? width : 1), height_(height > 0 ? height : 1),
      pixels_(static_cast<std::size_t>(width_) * height_ * 4, 255) {}

void Texture::setPixel(int x, int y, Color c) {
  // Writes outside the image are dropped without raising the revision; reads in getPixel clamp to
  // the border instead.
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  std::size_t i = (static_cast<std::size_t>(y) * width_ + x) * 4;
  pixels_[i] = toByte(c.r);
  pixels_[i + 1] = toByte(c.g);
  pixels_[i + 2] = toByte(c.b);
  pixels_[i + 3] = toByte(c.a);
  ++revision_;
}

Color Texture::getPixel(int x, int y) const {
  x = clamp(x, 0, width_ - 1);
  y = clamp(y, 0, height_ - 1);
  std::size_t i = (static_cast<std::size_t>(y) * width_ + x) * 4;
  return {pixels_[i] / 255.0f, pixels_[i + 1] / 255.0f, pixels_[i + 2] / 255.0f, pixels_[i + 3] / 255.0f};
}

Color Texture::sample(float u, float v) const {
  // Keeps the fraction, so -0.25 reads at 0.75. A tiny negative value can round up to exactly 1,
  // which getPixel's clamp then catches.
  u -= std::floor(u);
  v -= std::floor(v);
  return getPixel(static_cast<int>(u * width_), static_cast<int>(v * height_));
}

TexturePtr Texture::load(const std::string& path, std::string* error) {
  int w = 0, h = 0, channels = 0;
  // Puts the bottom row first, the order pixels() promises.
  stbi_set_flip_vertically_on_load(1);
  // The final 4 forces RGBA output whatever the file holds, which is why the copy below counts
  // four bytes per texel and ignores `channels`.
  unsigned char* data = stbi_load(path.c_str(), &w, &h, &channels, 4);
  if (!data) {
    if (error) *error = "cannot read the image " + path + " (" + stbi_failure_reason() + ")";
    return nullptr;
  }
  std::string name = path;
  auto t = std::make_shared<Texture>(name, w, h);
  std::copy(data, data + static_cast<std::size_t>(w) * h * 4, t->editPixels().begin());
  stbi_image_free(data);
  return t;
}

TexturePtr Texture::find(const std::string& name, std::string* error) {
  // Held through loading and generating too, so two threads asking for one name cannot build it
  // twice.
  std::lock_guard<std::mutex> lock(g_cacheMutex);
  auto it = cache().find(name);
  if (it != cache().end()) return it->second;
  if (!isPlainName(name)) {
    if (error) *error = "\"" + name + "\" is not a texture name (plain names only, no paths)";
    return nullptr;
  }
  TexturePtr t;
  std::string file = contentPath("textures/" + name + ".png");
  if (fileExists(file)) {
    t = load(file, error);
    // An existing file that cannot be decoded is an error; it does not fall back to the generated
    // texture.
    if (!t) return nullptr;
  } else {
    t = makeGenerated(name);
  }
  if (!t) {
    if (error) *error = "no texture \"" + name + "\" (no content/textures/" + name + ".png and no generated texture of that name)";
    return nullptr;
  }
  cache()[name] = t;
  return t;
}

TexturePtr Texture::white() { return find("white"); }

// An empty string means success. On failure the old texture stays in `v`.
std::string FieldCodec<TexturePtr>::decode(const Json& j, TexturePtr& v, LoadContext&) {
  if (j.is_null()) {
    v.reset();
    return "";
  }
  if (!j.is_string()) return "expected a texture name, got " + jsonKind(j);
  std::string err;
  TexturePtr t = Texture::find(j.get<std::string>(), &err);
  if (!t) return err;
  v = t;
  return "";
}

}  // namespace gs
