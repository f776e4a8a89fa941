// [Render][Culling] What a camera draws: boxes inside its view and within
// its draw distance are drawn, the rest are not; the draw distance is the
// far clip, or nearer where the fog hides everything, or a layer's own.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/quality_settings.h"
#include "engine/render/render_system.h"
#include "engine/render/screen.h"
#include "engine/render/view_culling.h"

namespace gs::test {
namespace {

constexpr int kPropLayer = 9;

struct Case {
  const char* what;
  Vec3 at;
  float size;
  float fogDensity;  // 0: no fog
  int layer;
  bool drawn;
};

// The camera stands at the origin looking down +z: 60 degrees of view
// vertically at 16:9 (a little under 46 degrees either side), far clip at
// 100 m; the prop layer stops at 30 m.
const Case kCases[] = {
    {"ahead", {0, 0, 10}, 1, 0, 0, true},
    {"behind", {0, 0, -10}, 1, 0, 0, false},
    {"beyond the far clip", {0, 0, 120}, 1, 0, 0, false},
    {"across the far clip", {0, 0, 104}, 10, 0, 0, true},
    {"off to the side", {40, 0, 10}, 1, 0, 0, false},
    {"its edge just inside the side", {11, 0, 10}, 2.2f, 0, 0, true},
    {"overhead", {0, 20, 10}, 1, 0, 0, false},
    {"far but clear of thin fog", {0, 0, 90}, 1, 0.02f, 0, true},
    {"hidden by thick fog", {0, 0, 70}, 1, 0.1f, 0, false},
    {"within thick fog's reach", {0, 0, 50}, 1, 0.1f, 0, true},
    {"a prop beyond its layer's distance", {0, 0, 40}, 1, 0, kPropLayer, false},
    {"a prop within it", {0, 0, 25}, 1, 0, kPropLayer, true},
    {"a wall on the prop layer's far side", {0, 0, 40}, 1, 0, 0, true},
};

TEST(Culling, ShouldDrawOnlyWhatIsInViewAndWithinTheDrawDistance) {
  Screen::setSize(1280, 720);
  for (const Case& c : kCases) {
    World world;
    SceneObject& cam = world.create("Main Camera");
    cam.setTag("MainCamera");
    Camera& camera = cam.addComponent<Camera>();
    camera.farClipPlane = 100;
    camera.layerCullDistances.assign(kPropLayer + 1, 0.0f);
    camera.layerCullDistances[kPropLayer] = 30;
    RenderSettings& s = world.system<RenderSystem>().settings();
    s.fog = c.fogDensity > 0;
    s.fogMode = FogMode::Exponential;
    s.fogDensity = c.fogDensity;
    SceneObject& o = world.create(c.what);
    o.setLayer(c.layer);
    o.transform().setPosition(c.at);
    auto& r = o.addComponent<MeshRenderer>();
    r.mesh = Mesh::box({c.size, c.size, c.size});
    FrameDrawList frame;
    world.system<RenderSystem>().buildFrame(frame);
    EXPECT_EQ(r.isVisible(), c.drawn) << c.what;
    ASSERT_EQ(frame.views[0].opaque.size(), c.drawn ? 1u : 0u) << c.what;
    if (!c.drawn) continue;
    // Each drawn item carries the distance where the fog closes on it.
    float expected = c.layer == kPropLayer ? 30.0f : std::min(100.0f, c.fogDensity > 0 ? fogHidingDistance(s) : 1e30f);
    EXPECT_FLOAT_EQ(frame.views[0].opaque[0].drawDistance, expected) << c.what;
  }
}

TEST(Culling, ShouldStopDrawingWhereTheFogHasHiddenEverything) {
  RenderSettings s;
  s.fog = true;
  for (FogMode mode : {FogMode::Exponential, FogMode::ExponentialSquared}) {
    s.fogMode = mode;
    s.fogDensity = 0.03f;
    float d = fogHidingDistance(s);
    EXPECT_NEAR(s.fogVisibility(d), kFogHiddenVisibility, 1e-5f);
    EXPECT_GT(s.fogVisibility(d * 0.9f), kFogHiddenVisibility);
  }
  s.fogMode = FogMode::Linear;
  s.fogStartDistance = 10;
  s.fogEndDistance = 80;
  EXPECT_FLOAT_EQ(fogHidingDistance(s), 80);
  s.fog = false;
  EXPECT_GT(fogHidingDistance(s), 1e9f) << "without fog only the far clip stops drawing";
  s.fog = true;
  s.fogMode = FogMode::Exponential;
  s.fogDensity = 0;
  EXPECT_GT(fogHidingDistance(s), 1e9f) << "fog that never thickens hides nothing";
}

}  // namespace
}  // namespace gs::test
