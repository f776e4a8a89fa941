// Screen-space quads for the interface.
#include "engine/render/screen_batch.h"

#include <algorithm>

namespace gs {

// Interface quads collect in one vertex list, grouped into draw commands in the order added.
// addRect goes through addQuad, which applies the top of the clip stack. pushClip narrows each new
// rectangle by the one below, so the top already accounts for every enclosing clip, and rectangles
// that don't meet give zero size. Each pushClip needs its own popClip.
ScreenRect ScreenRect::intersect(const ScreenRect& o) const {
  float x0 = std::max(x, o.x), y0 = std::max(y, o.y);
  float x1 = std::min(x + width, o.x + o.width), y1 = std::min(y + height, o.y + o.height);
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

void ScreenBatch::addQuad(const std::array<Vec2, 4>& p, const std::array<Vec2, 4>& uv, Color color,
                          const TexturePtr& texture) {
  if (color.a <= 0.0f) return;
  bool clipped = !clips_.empty();
  ScreenRect clip = clipped ? clips_.back() : ScreenRect{};
  if (clipped && (clip.width <= 0 || clip.height <= 0)) return;
  // Only the latest command may grow, since joining an earlier one would change the drawing order.
  // Three quads in a row with equal texture and clip make one command of 18 vertices.
  bool sameAsLast = !commands_.empty() && commands_.back().texture == texture &&
                    commands_.back().clipped == clipped &&
                    (!clipped || (commands_.back().clip.x == clip.x && commands_.back().clip.y == clip.y &&
                                  commands_.back().clip.width == clip.width && commands_.back().clip.height == clip.height));
  if (!sameAsLast) {
    ScreenDrawCommand c;
    c.texture = texture;
    c.firstVertex = static_cast<std::uint32_t>(vertices_.size());
    c.clipped = clipped;
    c.clip = clip;
    commands_.push_back(c);
  }
  const int order[6] = {0, 1, 2, 0, 2, 3};
  for (int i : order) vertices_.push_back({p[i], uv[i], color});
  commands_.back().vertexCount += 6;
}

void ScreenBatch::addRect(const ScreenRect& r, Color color, const TexturePtr& texture, const ScreenRect& uv) {
  addQuad({Vec2{r.x, r.y}, Vec2{r.x + r.width, r.y}, Vec2{r.x + r.width, r.y + r.height}, Vec2{r.x, r.y + r.height}},
          {Vec2{uv.x, uv.y}, Vec2{uv.x + uv.width, uv.y}, Vec2{uv.x + uv.width, uv.y + uv.height},
           Vec2{uv.x, uv.y + uv.height}},
          color, texture);
}

void ScreenBatch::pushClip(const ScreenRect& clip) {
  clips_.push_back(clips_.empty() ? clip : clips_.back().intersect(clip));
}

void ScreenBatch::popClip() {
  if (!clips_.empty()) clips_.pop_back();
}

// Clips still on the stack are dropped too, so the next fill starts unclipped.
void ScreenBatch::clear() {
  vertices_.clear();
  commands_.clear();
  clips_.clear();
}

}  // namespace gs
