// [Render][Decals] Blood stains: laid flat on their surface, holding then
// fading on game time, bounded in number, and drawn only where a camera
// looks.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/decals.h"
#include "engine/render/quality_settings.h"
#include "engine/render/render_system.h"
#include "engine/render/screen.h"

namespace gs::test {
namespace {

// Checks the stain's mesh against the plane it was laid on, for a floor, a wall and a slanted
// surface. The slanted normal is not of unit length, so it is normalized before any distance is
// measured along it.
TEST(Decals, ShouldLayAStainFlatOnItsSurfaceFacingOut) {
  struct Case {
    Vec3 point, normal;
  } cases[] = {{{0, 0, 0}, {0, 1, 0}}, {{2, 1.5f, 4}, {-1, 0, 0}}, {{-3, 0.4f, 1}, {0.3f, 0.2f, -0.9f}}};
  for (const Case& c : cases) {
    Decals d;
    d.add(c.point, c.normal, 0.8f, 0);
    ASSERT_EQ(d.stains().size(), 1u);
    const Mesh& m = *d.stains()[0].mesh;
    Vec3 n = c.normal.normalized();
    for (std::uint32_t i : m.indices()) {
      const Vertex& v = m.vertices()[i];
      EXPECT_NEAR(dot(v.position - c.point, n), Decals::kLift, 1e-4f) << "on the surface, just off it";
      // A square 0.8 wide has its corners 0.8 * 0.7071 = 0.566 from the centre; 0.71 rounds that
      // up to 0.568, and the lift is added because the vertices stand off the surface.
      EXPECT_LT(distance(v.position, c.point), 0.8f * 0.71f + Decals::kLift) << "within the stain's size";
    }
    for (std::size_t t = 0; t < m.indices().size(); t += 3) {
      Vec3 a = m.vertices()[m.indices()[t]].position, b = m.vertices()[m.indices()[t + 1]].position,
           e = m.vertices()[m.indices()[t + 2]].position;
      // The cross product gives the side the triangle's winding faces; a triangle without area
      // would give 0 and fail as well.
      EXPECT_GT(dot(cross(b - a, e - a), n), 0) << "faces out of the surface";
    }
  }
}

TEST(Decals, ShouldHoldThenFadeThenGo) {
  Decals d;
  d.add({0, 0, 0}, {0, 1, 0}, 0.5f, 10);
  // Reads the front stain afresh on each call, so the list must not be empty: the size is asserted
  // before each use.
  auto alpha = [&] { return d.stains().front().mesh->vertices().front().color.a; };
  d.update(10 + Decals::kHoldSeconds - 1);
  ASSERT_EQ(d.stains().size(), 1u);
  EXPECT_FLOAT_EQ(alpha(), 1) << "full strength while it holds";
  d.update(10 + Decals::kHoldSeconds + Decals::kFadeSeconds / 2);
  ASSERT_EQ(d.stains().size(), 1u);
  EXPECT_NEAR(alpha(), 0.5f, 0.05f) << "half faded half way through";
  d.update(10 + Decals::kHoldSeconds + Decals::kFadeSeconds + 0.1f);
  EXPECT_TRUE(d.stains().empty()) << "gone once faded";
}

TEST(Decals, ShouldKeepAtMostTheBoundDroppingTheOldest) {
  Decals d;
  // All stains share time 0, so only the order of adding tells which is oldest. Each x holds its
  // index: 0 to 4 are dropped, leaving 5 to kMaxStains + 4.
  for (int i = 0; i < Decals::kMaxStains + 5; ++i) d.add({static_cast<float>(i), 0, 0}, {0, 1, 0}, 0.5f, 0);
  ASSERT_EQ(static_cast<int>(d.stains().size()), Decals::kMaxStains);
  EXPECT_FLOAT_EQ(d.stains().front().point.x, 5) << "the first five made room";
  EXPECT_FLOAT_EQ(d.stains().back().point.x, static_cast<float>(Decals::kMaxStains + 4));
}

TEST(Decals, ShouldIgnoreAStainWithoutANormalOrASize) {
  Decals d;
  d.add({0, 0, 0}, {0, 0, 0}, 0.5f, 0);
  d.add({0, 0, 0}, {0, 1, 0}, 0, 0);
  d.add({0, 0, 0}, {0, 1, 0}, -1, 0);
  // NaN compares false with everything, so a plain "size <= 0" test would let it through.
  d.add({0, 0, 0}, {0, 1, 0}, std::nanf(""), 0);
  EXPECT_TRUE(d.stains().empty());
}

TEST(Decals, ShouldDrawTheStainsACameraSeesWithTheTransparentThings) {
  Screen::setSize(1280, 720);
  QualitySettings::setQualityLevel(QualitySettings::levelCount() - 1);
  World world;
  SceneObject& c = world.create("Main Camera");
  c.setTag("MainCamera");
  c.addComponent<Camera>().farClipPlane = 50;
  auto& rs = world.system<RenderSystem>();
  rs.addStain({0, 0, 8}, {0, 0, -1}, 0.6f);   // on a wall ahead
  // Its normal points towards the camera, as the first one's does, so only its position can keep
  // it out of the view.
  rs.addStain({0, 0, -8}, {0, 0, 1}, 0.6f);   // behind the camera
  rs.addStain({0, 0, 80}, {0, 0, -1}, 0.6f);  // beyond the far clip
  FrameDrawList frame;
  rs.buildFrame(frame);
  ASSERT_EQ(frame.views.size(), 1u);
  int stains = 0;
  for (const DrawItem& item : frame.views[0].transparent)
    if (item.material == rs.decals().material()) {
      ++stains;
      // The wall's normal is -z, so the lift brings the stain nearer than 8; this also shows which
      // of the three was drawn.
      EXPECT_NEAR(item.mesh->bounds().center.z, 8 - Decals::kLift, 1e-3f);
    }
  EXPECT_EQ(stains, 1);
  EXPECT_TRUE(rs.decals().material()->transparent());
}

}  // namespace
}  // namespace gs::test
