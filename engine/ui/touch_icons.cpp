// The touch controls' pictures: shapes from distance functions, rasterised
// once into one atlas.
#include "engine/ui/touch_icons.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <utility>

namespace gs {

namespace {

constexpr int kCell = 128;     // pixels per picture, square
constexpr int kColumns = 4;
constexpr int kRows = 3;       // 4 x 3 cells hold the eleven pictures
constexpr float kRingWidth = 0.05f;  // the ring's half thickness, share of the radius

// Distances are in picture units: the cell spans -1..1 each way, y up;
// negative inside the shape.
using Shape = std::function<float(Vec2)>;

float length(Vec2 p) { return p.magnitude(); }
float dot2(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }

float circle(Vec2 p, Vec2 c, float r) { return length(p - c) - r; }

float ring(Vec2 p, Vec2 c, float r, float halfWidth) { return std::fabs(length(p - c) - r) - halfWidth; }

// A line from a to b with round ends, `r` thick on each side.
float segment(Vec2 p, Vec2 a, Vec2 b, float r) {
  Vec2 pa = p - a, ba = b - a;
  float h = std::clamp(dot2(pa, ba) / dot2(ba, ba), 0.0f, 1.0f);
  return length(pa - ba * h) - r;
}

float box(Vec2 p, Vec2 c, Vec2 half) {
  Vec2 d{std::fabs(p.x - c.x) - half.x, std::fabs(p.y - c.y) - half.y};
  Vec2 outside{std::max(d.x, 0.0f), std::max(d.y, 0.0f)};
  return length(outside) + std::min(std::max(d.x, d.y), 0.0f);
}

float triangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
  // Distance to the nearest edge, signed by which side of every edge p is.
  std::array<Vec2, 3> v{a, b, c};
  float d = 1e9f, sign = 1;
  int inside = 0;
  for (int i = 0; i < 3; ++i) {
    Vec2 e = v[(i + 1) % 3] - v[i], w = p - v[i];
    Vec2 q = w - e * std::clamp(dot2(w, e) / dot2(e, e), 0.0f, 1.0f);
    d = std::min(d, dot2(q, q));
    if (e.x * w.y - e.y * w.x > 0) ++inside;
  }
  if (inside == 3 || inside == 0) sign = -1;
  return sign * std::sqrt(d);
}

// A ring that leaves out the angles from `gapFrom` to `gapTo` (degrees,
// counter-clockwise from +x), with round ends.
float arc(Vec2 p, float r, float halfWidth, float gapFrom, float gapTo) {
  float angle = std::atan2(p.y, p.x) * 57.29578f;
  if (angle < 0) angle += 360;
  if (angle < gapFrom || angle > gapTo) return ring(p, {0, 0}, r, halfWidth);
  auto end = [&](float deg) { return Vec2{std::cos(deg / 57.29578f) * r, std::sin(deg / 57.29578f) * r}; };
  return std::min(length(p - end(gapFrom)), length(p - end(gapTo))) - halfWidth;
}

float unite(std::initializer_list<float> ds) { return *std::min_element(ds.begin(), ds.end()); }

Shape shapeOf(TouchPicture picture) {
  switch (picture) {
    case TouchPicture::Disc: return [](Vec2 p) { return circle(p, {0, 0}, 0.96f); };
    case TouchPicture::Ring: return [](Vec2 p) { return ring(p, {0, 0}, 0.96f - kRingWidth, kRingWidth); };
    case TouchPicture::Fire:  // a cartridge standing on its rim
      return [](Vec2 p) {
        return unite({box(p, {0, -0.2f}, {0.3f, 0.38f}), triangle(p, {-0.3f, 0.18f}, {0.3f, 0.18f}, {0, 0.82f}),
                      circle(p, {0, 0.3f}, 0.28f), box(p, {0, -0.72f}, {0.36f, 0.08f})});
      };
    case TouchPicture::Aim:  // a scope's reticle
      return [](Vec2 p) {
        return unite({ring(p, {0, 0}, 0.66f, 0.07f), segment(p, {-0.85f, 0}, {-0.2f, 0}, 0.05f),
                      segment(p, {0.2f, 0}, {0.85f, 0}, 0.05f), segment(p, {0, -0.85f}, {0, -0.2f}, 0.05f),
                      segment(p, {0, 0.2f}, {0, 0.85f}, 0.05f), circle(p, {0, 0}, 0.08f)});
      };
    case TouchPicture::Reload:  // a turning arrow
      return [](Vec2 p) {
        return unite({arc(p, 0.55f, 0.09f, 40, 100), triangle(p, {0.2f, 0.5f}, {0.72f, 0.08f}, {0.78f, 0.72f})});
      };
    case TouchPicture::Jump:  // an arrow up from a floor
      return [](Vec2 p) {
        return unite({segment(p, {0, -0.45f}, {0, 0.2f}, 0.11f), triangle(p, {-0.45f, 0.12f}, {0.45f, 0.12f}, {0, 0.72f}),
                      box(p, {0, -0.72f}, {0.5f, 0.07f})});
      };
    case TouchPicture::Crouch:  // two chevrons down onto a floor
      return [](Vec2 p) {
        return unite({segment(p, {-0.45f, 0.55f}, {0, 0.15f}, 0.09f), segment(p, {0.45f, 0.55f}, {0, 0.15f}, 0.09f),
                      segment(p, {-0.45f, 0.12f}, {0, -0.28f}, 0.09f), segment(p, {0.45f, 0.12f}, {0, -0.28f}, 0.09f),
                      box(p, {0, -0.66f}, {0.55f, 0.07f})});
      };
    case TouchPicture::Change:  // two arrows passing each other
      return [](Vec2 p) {
        return unite({segment(p, {-0.65f, 0.3f}, {0.3f, 0.3f}, 0.08f), triangle(p, {0.25f, 0.62f}, {0.25f, -0.02f}, {0.78f, 0.3f}),
                      segment(p, {0.65f, -0.3f}, {-0.3f, -0.3f}, 0.08f),
                      triangle(p, {-0.25f, 0.02f}, {-0.25f, -0.62f}, {-0.78f, -0.3f})});
      };
    case TouchPicture::Grenade:  // body, fuse head and ring
      return [](Vec2 p) {
        return unite({circle(p, {0, -0.18f}, 0.5f), box(p, {0, 0.4f}, {0.17f, 0.12f}),
                      segment(p, {0.1f, 0.5f}, {0.48f, 0.3f}, 0.06f), ring(p, {-0.3f, 0.6f}, 0.16f, 0.05f)});
      };
    case TouchPicture::Flashlight:  // a torch and its beam
      return [](Vec2 p) {
        return unite({box(p, {-0.45f, 0}, {0.3f, 0.13f}), triangle(p, {-0.18f, 0.14f}, {-0.18f, -0.14f}, {0.1f, 0}),
                      box(p, {0.02f, 0}, {0.06f, 0.26f}), segment(p, {0.22f, 0.12f}, {0.75f, 0.42f}, 0.05f),
                      segment(p, {0.24f, 0}, {0.82f, 0}, 0.05f), segment(p, {0.22f, -0.12f}, {0.75f, -0.42f}, 0.05f)});
      };
    case TouchPicture::Health:  // the first-aid cross
      return [](Vec2 p) { return unite({box(p, {0, 0}, {0.22f, 0.72f}), box(p, {0, 0}, {0.72f, 0.22f})}); };
    case TouchPicture::Count: break;
  }
  return [](Vec2) { return 1.0f; };
}

TexturePtr makeAtlas() {
  auto atlas = std::make_shared<Texture>("touch_controls", kCell * kColumns, kCell * kRows);
  const float pixel = 2.0f / kCell;  // picture units per pixel
  auto& pixels = atlas->editPixels();
  std::fill(pixels.begin(), pixels.end(), std::uint8_t{0});
  for (int i = 0; i < static_cast<int>(TouchPicture::Count); ++i) {
    Shape shape = shapeOf(static_cast<TouchPicture>(i));
    int cx = (i % kColumns) * kCell, cy = (i / kColumns) * kCell;
    for (int y = 0; y < kCell; ++y)
      for (int x = 0; x < kCell; ++x) {
        Vec2 p{(x + 0.5f) * pixel - 1.0f, (y + 0.5f) * pixel - 1.0f};
        // One pixel of soft edge keeps every size smooth.
        float coverage = std::clamp(0.5f - shape(p) / pixel, 0.0f, 1.0f);
        atlas->setPixel(cx + x, cy + y, {1, 1, 1, coverage});
      }
  }
  atlas->filter = TextureFilter::Bilinear;
  atlas->wrap = TextureWrap::Clamp;
  return atlas;
}

}  // namespace

const TexturePtr& touchPictureAtlas() {
  static const TexturePtr atlas = makeAtlas();
  return atlas;
}

ScreenRect touchPictureUv(TouchPicture picture) {
  int i = static_cast<int>(picture);
  const float w = 1.0f / kColumns, h = 1.0f / kRows;
  return {(i % kColumns) * w, (i / kColumns) * h, w, h};
}

ScreenRect touchWhiteUv() {
  ScreenRect disc = touchPictureUv(TouchPicture::Disc);
  return {disc.x + disc.width * 0.45f, disc.y + disc.height * 0.45f, disc.width * 0.1f, disc.height * 0.1f};
}

namespace {
constexpr std::array<std::pair<std::string_view, TouchPicture>, 9> kIcons{{
    {"fire", TouchPicture::Fire}, {"aim", TouchPicture::Aim}, {"reload", TouchPicture::Reload},
    {"jump", TouchPicture::Jump}, {"crouch", TouchPicture::Crouch}, {"change", TouchPicture::Change},
    {"grenade", TouchPicture::Grenade}, {"flashlight", TouchPicture::Flashlight}, {"health", TouchPicture::Health}}};
}  // namespace

bool touchIconByName(std::string_view name, TouchPicture& out) {
  for (const auto& [n, p] : kIcons)
    if (n == name) {
      out = p;
      return true;
    }
  return false;
}

std::string touchIconNames() {
  std::string out;
  for (const auto& [n, p] : kIcons) out += (out.empty() ? "\"" : ", \"") + std::string(n) + "\"";
  return out;
}

}  // namespace gs
