// [Render][Batching] Objects of one material and mesh share instanced draws
// whose lights hold every light of each of their objects, within the
// shaders' budget and at most one more than any of them needs, groups kept
// whole and in order.
#include <gtest/gtest.h>

#include <set>

#include "engine/core/random.h"
#include "engine/render/draw_batching.h"

namespace gs::test {
namespace {

// Checks how lights are merged into batches, first on small hand-written lists, then on 180 seeded
// random items. Lists are fixed-size arrays in which kNoLight fills the slots after the ids, so a
// list may name at most kMaxLightsPerObject lights. The larger test copies the items, lets
// batchByLights fill the batch list, then walks the batches in order against the items as they
// stand after the call. The copy shows at the end that no item went missing.
std::array<std::uint8_t, kMaxLightsPerObject> lightList(std::initializer_list<int> ids) {
  std::array<std::uint8_t, kMaxLightsPerObject> a;
  a.fill(kNoLight);
  std::size_t n = 0;
  for (int id : ids) a[n++] = static_cast<std::uint8_t>(id);
  return a;
}

TEST(DrawBatching, ShouldJoinLightListsOnlyWhileTheyFit) {
  auto a = lightList({0, 3, 4});
  EXPECT_TRUE(mergeLights(a, lightList({0, 4, 7})));
  EXPECT_EQ(a, lightList({0, 3, 4, 7}));
  EXPECT_TRUE(mergeLights(a, lightList({})));
  EXPECT_EQ(a, lightList({0, 3, 4, 7}));
  // Four lights held and four new ones make eight, which still fits. The next merge needs a ninth
  // slot for 12 and is refused, although its 0 is already held.
  EXPECT_TRUE(mergeLights(a, lightList({8, 9, 10, 11})));
  EXPECT_EQ(a, lightList({0, 3, 4, 7, 8, 9, 10, 11}));
  auto full = a;
  EXPECT_FALSE(mergeLights(a, lightList({0, 12})));
  EXPECT_EQ(a, full) << "a list that does not fit leaves the batch as it was";
}

TEST(DrawBatching, ShouldKeepEveryObjectsLightsInItsDraw) {
  RandomSource rng(5);
  Mesh meshA, meshB;
  Material stone, wood;
  const Mesh* meshes[] = {&meshA, &meshB};
  Material* materials[] = {&stone, &wood};
  // Three groups, each nearest first, as the view's opaque list comes.
  std::vector<DrawItem> items;
  for (int g = 0; g < 3; ++g)
    for (int i = 0; i < 60; ++i) {
      DrawItem item;
      // Group 0 is stone with meshA, 1 stone with meshB, 2 wood with meshA, so neighbouring groups
      // differ in just the mesh or in both.
      item.mesh = meshes[g % 2];
      item.material = materials[g / 2];
      item.viewDepth = static_cast<float>(i);
      item.model.m[3][0] = static_cast<float>(g * 1000 + i);  // tells the items apart
      item.lights.fill(kNoLight);
      item.lights[0] = 0;  // the moon
      int n = rng.range(0, 5), street = rng.range(0, 30);
      // Slot 0 stays the moon's. A street of 7 with n of 3 gives lights 8, 9 and 10, so items with
      // close street values overlap in part.
      for (int k = 0; k < n; ++k) item.lights[static_cast<std::size_t>(k + 1)] = static_cast<std::uint8_t>(1 + street + k);
      items.push_back(item);
    }
  std::vector<DrawItem> before = items;
  std::vector<DrawBatch> batches;
  batchByLights(items, batches);

  ASSERT_EQ(items.size(), before.size());
  std::size_t covered = 0;
  using Group = std::pair<const Material*, const Mesh*>;
  std::vector<Group> groupOrder;
  for (const DrawBatch& b : batches) {
    ASSERT_EQ(b.first, covered) << "batches cover the items in order";
    ASSERT_GT(b.count, 0u);
    covered += b.count;
    const DrawItem& first = items[b.first];
    Group g{first.material, first.mesh};
    // A group is noted only where it changes, so one split by another group would appear twice and
    // fail the comparison below.
    if (groupOrder.empty() || groupOrder.back() != g) groupOrder.push_back(g);
    std::set<int> batchLights;
    for (std::uint8_t l : b.lights)
      if (l != kNoLight) batchLights.insert(l);
    EXPECT_LE(batchLights.size(), static_cast<std::size_t>(kMaxLightsPerObject));
    // Starts below the smallest depth, 0, and afresh for each batch, since depth starts over with
    // each group.
    float lastDepth = -1;
    int most = 0;  // the most lights one of its objects needs
    for (std::uint32_t i = b.first; i < b.first + b.count; ++i) most = std::max(most, items[i].lightCount());
    EXPECT_LE(static_cast<int>(batchLights.size()), most + 1) << "a draw carries at most one light more than needed";
    for (std::uint32_t i = b.first; i < b.first + b.count; ++i) {
      EXPECT_EQ(items[i].mesh, first.mesh);
      EXPECT_EQ(items[i].material, first.material);
      EXPECT_GE(items[i].viewDepth, lastDepth) << "nearest first inside a batch";
      lastDepth = items[i].viewDepth;
      for (std::uint8_t l : items[i].lights)
        if (l != kNoLight) {
          EXPECT_TRUE(batchLights.count(l)) << "every light of the object is in its draw";
        }
    }
  }
  EXPECT_EQ(covered, items.size());
  EXPECT_EQ(groupOrder, (std::vector<Group>{{&stone, &meshA}, {&stone, &meshB}, {&wood, &meshA}}))
      << "each group's batches together, the groups in their order";
  EXPECT_LT(batches.size(), items.size() / 3) << "objects near the same lamps share draws";
  // Nothing lost or doubled.
  std::multiset<float> a, b;
  // The keys g * 1000 + i are unique whole numbers up to 2059, which a float holds exactly, so the
  // sorted sets match even if batching reordered the items.
  for (const DrawItem& i : before) a.insert(i.model.m[3][0]);
  for (const DrawItem& i : items) b.insert(i.model.m[3][0]);
  EXPECT_EQ(a, b);
}

}  // namespace
}  // namespace gs::test
