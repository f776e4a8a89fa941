// [Render][Lights] Which lights shade an object: the ones whose reach meets
// its bounds, brightest there first, at most the budget; the grid finds the
// same as asking every light.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/random.h"
#include "engine/render/light_choice.h"

namespace gs::test {
namespace {

Bounds cube(Vec3 centre, float half) { return {centre, {half, half, half}}; }

LocalLight lamp(Vec3 at, float range, float intensity = 1) {
  LocalLight l;
  l.position = at;
  l.range = range;
  l.intensity = intensity;
  return l;
}

TEST(LightChoice, ShouldPickTheLightsThatReachTheBoundsBrightestFirst) {
  std::vector<LocalLight> lights = {
      lamp({0, 3, 0}, 5),          // 0: over the crate
      lamp({4, 3, 0}, 5),          // 1: reaches its side
      lamp({9, 3, 0}, 5),          // 2: falls short
      lamp({0, 3, 2}, 5, 3),       // 3: over it and brighter
      lamp({0, 3, -30}, 40, 0.1f)  // 4: far but wide and faint
  };
  LightGrid grid;
  grid.build(lights);
  std::vector<std::uint16_t> chosen;
  grid.choose(cube({0, 0.5f, 0}, 0.5f), {0, 1.7f, -10}, 8, chosen);
  EXPECT_EQ(chosen, (std::vector<std::uint16_t>{3, 0, 1, 4}));
  grid.choose(cube({0, 0.5f, 0}, 0.5f), {0, 1.7f, -10}, 2, chosen);
  EXPECT_EQ(chosen, (std::vector<std::uint16_t>{3, 0})) << "the budget keeps the brightest";
  grid.choose(cube({100, 0.5f, 100}, 0.5f), {0, 1.7f, -10}, 8, chosen);
  EXPECT_TRUE(chosen.empty()) << "outside every reach";
  grid.choose(cube({0, 0.5f, 0}, 0.5f), {0, 1.7f, -10}, 0, chosen);
  EXPECT_TRUE(chosen.empty());
}

TEST(LightChoice, ShouldLeaveOutASpotThatPointsAway) {
  LocalLight torch = lamp({0, 1.5f, 0}, 20, 2);
  torch.direction = {0, 0, 1};
  torch.cosHalfAngle = std::cos(20 * kDeg2Rad);
  std::vector<LocalLight> lights = {torch};
  LightGrid grid;
  grid.build(lights);
  std::vector<std::uint16_t> chosen;
  grid.choose(cube({0, 1.5f, 10}, 0.5f), {}, 4, chosen);
  EXPECT_EQ(chosen.size(), 1u) << "in the beam";
  grid.choose(cube({0, 1.5f, -10}, 0.5f), {}, 4, chosen);
  EXPECT_TRUE(chosen.empty()) << "behind the torch";
  grid.choose(cube({8, 1.5f, 4}, 0.5f), {}, 4, chosen);
  EXPECT_TRUE(chosen.empty()) << "well off the beam's side";
  grid.choose(cube({0, 1.5f, 0.2f}, 1.0f), {}, 4, chosen);
  EXPECT_EQ(chosen.size(), 1u) << "around the torch itself";
}

// A ground the lamps all stand on: every lamp is as bright at it, so the
// ones meeting it nearest the player win the budget.
TEST(LightChoice, ShouldGiveALargeObjectTheLampsNearestTheEye) {
  std::vector<LocalLight> lights;
  for (int i = 0; i < 10; ++i) lights.push_back(lamp({0, 2, 20.0f * i}, 8));
  LightGrid grid;
  grid.build(lights);
  std::vector<std::uint16_t> chosen;
  Bounds street{{0, -0.1f, 100}, {5, 0.1f, 100}};
  grid.choose(street, {0, 1.7f, 118}, 3, chosen);
  ASSERT_EQ(chosen.size(), 3u);
  EXPECT_EQ(chosen[0], 6);
  std::sort(chosen.begin() + 1, chosen.end());
  EXPECT_EQ(chosen[1], 5);
  EXPECT_EQ(chosen[2], 7);
}

// Lights spread over a town, alone (fine cells) and with far outliers
// (coarser cells): the grid gives, for boxes of every size and place, what
// scoring every light would.
TEST(LightChoice, ShouldFindWhatAskingEveryLightFinds) {
  for (bool outliers : {false, true}) {
    RandomSource rng(99);
    std::vector<LocalLight> lights;
    for (int i = 0; i < 400; ++i)
      lights.push_back(lamp({rng.range(-150.0f, 150.0f), rng.range(0.5f, 6.0f), rng.range(-150.0f, 150.0f)},
                            rng.range(2.0f, 25.0f), rng.range(0.2f, 3.0f)));
    if (outliers) {
      lights.push_back(lamp({3000, 5, 0}, 30));
      lights.push_back(lamp({-2000, 5, 900}, 60));
    }
    LightGrid grid(8);
    grid.build(lights);
    Vec3 eye{10, 1.7f, -20};
    auto score = [&](const LocalLight& l, const Bounds& b) {
      Vec3 lo = b.min(), hi = b.max();
      Vec3 p{clamp(l.position.x, lo.x, hi.x), clamp(l.position.y, lo.y, hi.y), clamp(l.position.z, lo.z, hi.z)};
      float d = distance(p, l.position);
      if (d >= l.range) return 0.0f;
      return l.intensity * lightFalloff(d, l.range) / (1 + distance(p, eye) / 40.0f);
    };
    std::vector<Bounds> queries;
    for (int q = 0; q < 300; ++q) {
      float half = q % 10 == 0 ? rng.range(20.0f, 200.0f) : rng.range(0.2f, 4.0f);
      queries.push_back({{rng.range(-200.0f, 200.0f), rng.range(0.0f, 5.0f), rng.range(-200.0f, 200.0f)}, {half, 1, half}});
    }
    for (const LocalLight& l : lights)  // at every light's edge, where cells meet
      if (rng.value() < 0.2f) queries.push_back({l.position + Vec3{l.range * 0.9f, 0, 0}, {0.3f, 0.3f, 0.3f}});
    std::vector<std::uint16_t> chosen;
    for (std::size_t q = 0; q < queries.size(); ++q) {
      const Bounds& b = queries[q];
      int budget = rng.range(1, 8);
      grid.choose(b, eye, budget, chosen);
      std::vector<std::pair<float, std::uint16_t>> all;
      for (std::size_t i = 0; i < lights.size(); ++i)
        if (float s = score(lights[i], b); s > 0) all.push_back({-s, static_cast<std::uint16_t>(i)});
      std::sort(all.begin(), all.end());
      std::vector<std::uint16_t> expected;
      for (std::size_t i = 0; i < all.size() && static_cast<int>(i) < budget; ++i) expected.push_back(all[i].second);
      ASSERT_EQ(chosen, expected) << (outliers ? "with outliers, " : "") << "query " << q;
    }
  }
}

TEST(LightChoice, ShouldFadeToNothingAtTheRange) {
  EXPECT_FLOAT_EQ(lightFalloff(0, 10), 1);
  EXPECT_GT(lightFalloff(5, 10), lightFalloff(6, 10));
  EXPECT_FLOAT_EQ(lightFalloff(10, 10), 0);
  EXPECT_FLOAT_EQ(lightFalloff(12, 10), 0);
}

}  // namespace
}  // namespace gs::test
