// The light grid and the per-object choice of lights.
#include "engine/render/light_choice.h"

#include <algorithm>
#include <cmath>

namespace gs {

namespace {

// Bounds the grid at 64 by 64 cells, however far apart the lights stand.
constexpr int kMostCellsAcross = 64;
// How far from the eye a large object's lit part may be before it counts
// for less than the part next to the player, in metres.
constexpr float kEyeWeightDistance = 40.0f;

// Tests the sphere around the bounds, not the box itself, so a box the cone narrowly misses may
// still pass; that costs a place in the list but leaves no lit object dark.
bool reachesSpotCone(const LocalLight& l, const Bounds& b) {
  if (l.cosHalfAngle <= -1) return true;
  Vec3 v = b.center - l.position;
  float d = v.magnitude(), r = b.extents.magnitude();
  // The light is inside the sphere. This also keeps a distance of 0 out of the divisions below.
  if (d <= r) return true;
  // The cone widened by the angle the bounds' sphere covers seen from the light.
  float angle = std::acos(clamp(dot(v, l.direction) / d, -1.0f, 1.0f));
  float half = std::acos(clamp(l.cosHalfAngle, -1.0f, 1.0f));
  // With r = 1 and d = 2 the sphere covers 30 degrees, so a cone of half angle 20 accepts centres
  // up to 50 degrees off its axis.
  return angle <= half + std::asin(std::min(r / d, 1.0f));
}

}  // namespace

// At half the range the window is 1 - 0.0625 = 0.9375, and the result 0.879 / 3.25, about 0.27.
// kLitFragment repeats this formula, and the two must stay equal.
float lightFalloff(float distance, float range) {
  float r = distance / std::max(range, 1e-4f);
  float window = clamp01(1 - r * r * r * r);
  return window * window / (1 + 9 * r * r);
}

// Keeps a pointer to the caller's list, not a copy: the list must stay alive and unchanged until
// the next build. Indices are stored in 16 bits, which allows 65536 lights.
void LightGrid::build(const std::vector<LocalLight>& lights) {
  lights_ = &lights;
  columns_ = rows_ = 0;
  cellStart_.clear();
  cellLights_.clear();
  // Stamps and query number restart together; choose() counts up before it compares, so 0 means
  // not seen yet.
  seenAt_.assign(lights.size(), 0);
  query_ = 0;
  if (lights.empty()) return;
  float minX = lights[0].position.x, maxX = minX, minZ = lights[0].position.z, maxZ = minZ;
  for (const LocalLight& l : lights) {
    minX = std::min(minX, l.position.x - l.range);
    maxX = std::max(maxX, l.position.x + l.range);
    minZ = std::min(minZ, l.position.z - l.range);
    maxZ = std::max(maxZ, l.position.z + l.range);
  }
  // With 16 metre cells a spread of 500 metres keeps them, while 2048 metres needs cells of 32.
  cell_ = std::max({cellSize_, (maxX - minX) / kMostCellsAcross, (maxZ - minZ) / kMostCellsAcross});
  originX_ = minX;
  originZ_ = minZ;
  columns_ = std::max(1, static_cast<int>(std::ceil((maxX - minX) / cell_)));
  rows_ = std::max(1, static_cast<int>(std::ceil((maxZ - minZ) / cell_)));
  // The clamp matters at the far edge: in a grid 64 metres wide with cells of 16, 64 / 16 gives
  // column 4, but the last one is 3.
  auto cellRange = [&](const LocalLight& l, int& x0, int& x1, int& z0, int& z1) {
    x0 = std::clamp(static_cast<int>((l.position.x - l.range - originX_) / cell_), 0, columns_ - 1);
    x1 = std::clamp(static_cast<int>((l.position.x + l.range - originX_) / cell_), 0, columns_ - 1);
    z0 = std::clamp(static_cast<int>((l.position.z - l.range - originZ_) / cell_), 0, rows_ - 1);
    z1 = std::clamp(static_cast<int>((l.position.z + l.range - originZ_) / cell_), 0, rows_ - 1);
  };
  // Counted first, then placed: one array for every cell's lights.
  cellStart_.assign(static_cast<std::size_t>(columns_) * rows_ + 1, 0);
  int x0, x1, z0, z1;
  for (const LocalLight& l : lights) {
    cellRange(l, x0, x1, z0, z1);
    for (int z = z0; z <= z1; ++z)
      for (int x = x0; x <= x1; ++x) ++cellStart_[static_cast<std::size_t>(z) * columns_ + x + 1];
  }
  // Counts were stored one slot late, so summing turns them into starts: 0, 2, 0, 3 becomes 0, 2,
  // 2, 5, and the empty middle cell runs from 2 to 2.
  for (std::size_t i = 1; i < cellStart_.size(); ++i) cellStart_[i] += cellStart_[i - 1];
  cellLights_.resize(cellStart_.back());
  // A separate write position per cell, so that cellStart_ itself stays intact.
  std::vector<std::uint32_t> fill(cellStart_.begin(), cellStart_.end() - 1);
  for (std::size_t i = 0; i < lights.size(); ++i) {
    cellRange(lights[i], x0, x1, z0, z1);
    for (int z = z0; z <= z1; ++z)
      for (int x = x0; x <= x1; ++x) cellLights_[fill[static_cast<std::size_t>(z) * columns_ + x]++] = static_cast<std::uint16_t>(i);
  }
}

// Uses the grid's own stamps and scratch list, so two threads must not call it on one grid at
// once.
void LightGrid::choose(const Bounds& b, Vec3 eye, int budget, std::vector<std::uint16_t>& out) {
  out.clear();
  if (!lights_ || columns_ == 0 || budget <= 0) return;
  Vec3 lo = b.min(), hi = b.max();
  // Rounded down, not towards zero: an object just outside the origin must get -1 and be rejected,
  // not land in cell 0.
  int x0 = static_cast<int>(std::floor((lo.x - originX_) / cell_)), x1 = static_cast<int>(std::floor((hi.x - originX_) / cell_));
  int z0 = static_cast<int>(std::floor((lo.z - originZ_) / cell_)), z1 = static_cast<int>(std::floor((hi.z - originZ_) / cell_));
  if (x1 < 0 || z1 < 0 || x0 >= columns_ || z0 >= rows_) return;
  x0 = std::max(x0, 0);
  z0 = std::max(z0, 0);
  x1 = std::min(x1, columns_ - 1);
  z1 = std::min(z1, rows_ - 1);
  if (++query_ == 0) {  // the stamps wrapped: start them afresh
    std::fill(seenAt_.begin(), seenAt_.end(), 0);
    query_ = 1;
  }
  best_.clear();
  const std::vector<LocalLight>& lights = *lights_;
  for (int z = z0; z <= z1; ++z)
    for (int x = x0; x <= x1; ++x) {
      std::size_t cell = static_cast<std::size_t>(z) * columns_ + x;
      for (std::uint32_t k = cellStart_[cell]; k < cellStart_[cell + 1]; ++k) {
        std::uint16_t i = cellLights_[k];
        // A light lies in every cell its reach touches, but is scored once per query.
        if (seenAt_[i] == query_) continue;
        seenAt_[i] = query_;
        const LocalLight& l = lights[i];
        Vec3 nearest{clamp(l.position.x, lo.x, hi.x), clamp(l.position.y, lo.y, hi.y), clamp(l.position.z, lo.z, hi.z)};
        float d = distance(nearest, l.position);
        if (d >= l.range || !reachesSpotCone(l, b)) continue;
        // A meeting point 40 metres from the eye halves the score.
        float score = l.intensity * lightFalloff(d, l.range) / (1 + distance(nearest, eye) / kEyeWeightDistance);
        if (score <= 0) continue;
        if (static_cast<int>(best_.size()) == budget && score <= best_.back().score) continue;
        Candidate c{score, i};
        auto at = std::upper_bound(best_.begin(), best_.end(), c, [](const Candidate& a, const Candidate& e) {
          return a.score != e.score ? a.score > e.score : a.light < e.light;
        });
        best_.insert(at, c);
        if (static_cast<int>(best_.size()) > budget) best_.pop_back();
      }
    }
  for (const Candidate& c : best_) out.push_back(c.light);
}

}  // namespace gs
