// Screen-space drawing for the interface: textured, tinted quads in screen
// pixels (lower-left origin), in the order added, optionally clipped to a
// rectangle (scrolling lists). The interface fills one per frame; the
// drawing device draws it over the 3-D view.
#pragma once

#include <array>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/texture.h"

namespace gs {

struct ScreenRect {
  float x = 0, y = 0, width = 0, height = 0;
  bool contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height; }
  ScreenRect intersect(const ScreenRect& o) const;
};

struct ScreenVertex {
  Vec2 position;
  Vec2 uv;
  Color color;
};

struct ScreenDrawCommand {
  TexturePtr texture;  // null draws plain colour
  std::uint32_t firstVertex = 0;
  std::uint32_t vertexCount = 0;  // a multiple of 6 (two triangles per quad)
  bool clipped = false;
  ScreenRect clip;
};

class ScreenBatch {
 public:
  // Corners counter-clockwise from the lower left; uv likewise.
  void addQuad(const std::array<Vec2, 4>& corners, const std::array<Vec2, 4>& uvs, Color color,
               const TexturePtr& texture);
  // An axis-aligned rectangle with a texture rectangle (u, v, width, height).
  void addRect(const ScreenRect& rect, Color color, const TexturePtr& texture = nullptr,
               const ScreenRect& uvRect = {0, 0, 1, 1});
  void pushClip(const ScreenRect& clip);
  void popClip();
  void clear();

  const std::vector<ScreenVertex>& vertices() const { return vertices_; }
  const std::vector<ScreenDrawCommand>& commands() const { return commands_; }
  std::size_t quadCount() const { return vertices_.size() / 6; }

 private:
  std::vector<ScreenVertex> vertices_;
  std::vector<ScreenDrawCommand> commands_;
  std::vector<ScreenRect> clips_;
};

}  // namespace gs
