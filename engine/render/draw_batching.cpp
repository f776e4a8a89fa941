// Packing a view's opaque items into instanced draws by their lights.
#include "engine/render/draw_batching.h"

#include <algorithm>

namespace gs {

namespace {

// How many of a group's latest batches an item may join: enough for the
// few light sets of one street in view, few enough to stay cheap.
constexpr std::size_t kOpenBatches = 8;
// Lights a draw may carry beyond the most any of its objects needs. One:
// the stress town on the software renderer, one core, 9.6-10.0 fps with
// draws of up to eight lights, 10.9-11.5 with one extra, 11.3 with none
// (and a third more draws).
constexpr int kExtraLights = 1;

int count(const std::array<std::uint8_t, kMaxLightsPerObject>& l) {
  int n = 0;
  while (n < kMaxLightsPerObject && l[static_cast<std::size_t>(n)] != kNoLight) ++n;
  return n;
}

// Skinned bodies each bend by their own bones: never one draw for two.
bool sameGroup(const DrawItem& a, const DrawItem& b) {
  return a.material == b.material && a.mesh == b.mesh && a.submesh == b.submesh && a.skin == b.skin;
}

}  // namespace

bool mergeLights(std::array<std::uint8_t, kMaxLightsPerObject>& into, const std::array<std::uint8_t, kMaxLightsPerObject>& add) {
  std::array<std::uint8_t, kMaxLightsPerObject> out = into;
  int n = 0;
  while (n < kMaxLightsPerObject && out[static_cast<std::size_t>(n)] != kNoLight) ++n;
  for (std::uint8_t l : add) {
    if (l == kNoLight) break;
    if (std::find(out.begin(), out.begin() + n, l) != out.begin() + n) continue;
    if (n == kMaxLightsPerObject) return false;
    out[static_cast<std::size_t>(n++)] = l;
  }
  into = out;
  return true;
}

void batchByLights(std::vector<DrawItem>& items, std::vector<DrawBatch>& batches) {
  batches.clear();
  std::vector<std::uint32_t> batchOf(items.size());
  std::vector<int> neediest;  // per batch, the most lights one of its objects needs
  for (std::size_t g = 0; g < items.size();) {
    std::size_t end = g + 1;
    while (end < items.size() && sameGroup(items[end], items[g])) ++end;
    std::size_t groupStart = batches.size();
    for (std::size_t i = g; i < end; ++i) {
      std::size_t chosen = batches.size();
      std::size_t oldest = std::max(groupStart, batches.size() > kOpenBatches ? batches.size() - kOpenBatches : 0);
      int own = count(items[i].lights);
      for (std::size_t b = batches.size(); b-- > oldest;) {
        auto merged = batches[b].lights;
        if (!mergeLights(merged, items[i].lights)) continue;
        // Every light a draw has is worked out at every pixel of it: a draw
        // carries at most kExtraLights more than its neediest object.
        if (count(merged) > std::max(neediest[b], own) + kExtraLights) continue;
        batches[b].lights = merged;
        neediest[b] = std::max(neediest[b], own);
        chosen = b;
        break;
      }
      if (chosen == batches.size()) {
        DrawBatch nb;
        nb.lights = items[i].lights;
        batches.push_back(nb);
        neediest.push_back(own);
      }
      ++batches[chosen].count;
      batchOf[i] = static_cast<std::uint32_t>(chosen);
    }
    g = end;
  }
  // Batch by batch, each keeping its items' order.
  std::uint32_t at = 0;
  for (DrawBatch& b : batches) {
    b.first = at;
    at += b.count;
  }
  std::vector<DrawItem> ordered(items.size());
  std::vector<std::uint32_t> fill(batches.size());
  for (std::size_t b = 0; b < batches.size(); ++b) fill[b] = batches[b].first;
  for (std::size_t i = 0; i < items.size(); ++i) ordered[fill[batchOf[i]]++] = items[i];
  items.swap(ordered);
}

}  // namespace gs
