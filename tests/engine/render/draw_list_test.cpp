// [Render][DrawList] What each camera draws: culling by layer and view,
// instancing order, transparency order, lights, visibility flags, quality.
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/quality_settings.h"
#include "engine/render/render_system.h"
#include "engine/render/screen.h"
#include "engine/render/text_mesh.h"

namespace gs::test {
namespace {

// Builds small scenes, lets the render system turn them into a frame draw list, and checks what
// ends up in it: one view per camera with its opaque, transparent and quad lists, plus the lights
// shared by the frame. The fixture supplies a main camera at the origin looking along +z, so an
// object's z is also its view depth. Screen size and quality level are static state that outlives
// a test, so SetUp sets both again before each one. Tests that change the scene must call
// buildFrame again before they look at the list or at the visibility flags.
class DrawList : public ::testing::Test {
 protected:
  void SetUp() override {
    Screen::setSize(1280, 720);
    // The top level gives the light tests their full budget and undoes any lower level left by an
    // earlier test.
    QualitySettings::setQualityLevel(QualitySettings::levelCount() - 1);
    SceneObject& c = world.create("Main Camera");
    c.setTag("MainCamera");
    main = &c.addComponent<Camera>();
    main->farClipPlane = 50;
  }
  MeshRenderer& box(const char* name, Vec3 at, int layer = 0, MaterialPtr m = nullptr) {
    SceneObject& o = world.create(name);
    o.setLayer(layer);
    o.transform().setPosition(at);
    auto& r = o.addComponent<MeshRenderer>();
    r.mesh = Mesh::box();
    // Without a material argument the renderer keeps whatever it starts with.
    if (m) r.setSharedMaterial(m);
    return r;
  }
  RenderSystem& rs() { return world.system<RenderSystem>(); }
  World world;
  Camera* main = nullptr;
  // Reused for several builds within one test; each build is expected to replace the earlier
  // contents, not add to them.
  FrameDrawList frame;
};

TEST_F(DrawList, ShouldCullByViewAndMarkOnlyWhatACameraSees) {
  auto& ahead = box("Ahead", {0, 0, 10});
  auto& behind = box("Behind", {0, 0, -10});
  // Straight ahead, but past the far plane at 50, so only the depth limit can cull it.
  auto& beyondFar = box("Far", {0, 0, 60});
  auto& aside = box("Aside", {40, 0, 10});
  rs().buildFrame(frame);
  ASSERT_EQ(frame.views.size(), 1u);
  EXPECT_EQ(frame.views[0].opaque.size(), 1u);
  EXPECT_TRUE(ahead.isVisible());
  EXPECT_FALSE(behind.isVisible());
  EXPECT_FALSE(beyondFar.isVisible());
  EXPECT_FALSE(aside.isVisible());
  // Disabling alone is not what the test looks at: the next build must both drop the box and clear
  // the flag set by the previous one.
  ahead.setEnabled(false);
  rs().buildFrame(frame);
  EXPECT_TRUE(frame.views[0].opaque.empty());
  EXPECT_FALSE(ahead.isVisible());
}

TEST_F(DrawList, ShouldDrawTheHandsLayerOnlyOnTheWeaponCamera) {
  box("Wall", {0, 0, 10}, 0);
  box("Hands", {0, 0, 1}, 8);
  // Every layer except 8 here and only layer 8 on the weapon camera, so each box belongs to
  // exactly one view although both lie ahead of both cameras.
  main->cullingMask.value = ~(1 << 8);
  SceneObject& w = world.create("Weapon Camera");
  Camera& weapon = w.addComponent<Camera>();
  weapon.depth = 1;
  weapon.clearFlags = CameraClear::DepthOnly;
  weapon.cullingMask.value = 1 << 8;
  rs().buildFrame(frame);
  ASSERT_EQ(frame.views.size(), 2u);
  EXPECT_EQ(frame.views[0].camera, main);  // lower depth first
  ASSERT_EQ(frame.views[0].opaque.size(), 1u);
  ASSERT_EQ(frame.views[1].opaque.size(), 1u);
  EXPECT_EQ(frame.views[1].clear, CameraClear::DepthOnly);
  EXPECT_NEAR(frame.views[1].opaque[0].viewDepth, 1, 1e-4f);
}

TEST_F(DrawList, ShouldGroupOpaqueByMaterialAndSortTransparentBackToFront) {
  auto stone = std::make_shared<Material>(Shader::standard(), "stone");
  auto wood = std::make_shared<Material>(Shader::standard(), "wood");
  auto glass = std::make_shared<Material>(Shader::standard(), "glass");
  // This queue value is what sends the glass boxes to the transparent list; stone and wood leave
  // it alone and stay opaque.
  glass->setFloat("_RenderQueue", 3000);
  // Materials alternate in creation order and with depth, so a list left in either order would
  // change material five times instead of once.
  for (int i = 0; i < 6; ++i) box("b", {static_cast<float>(i % 3), 0, 5.0f + i}, 0, i % 2 ? stone : wood);
  box("near glass", {0, 0, 4}, 0, glass);
  box("far glass", {0, 0, 20}, 0, glass);
  rs().buildFrame(frame);
  const CameraView& v = frame.views[0];
  ASSERT_EQ(v.opaque.size(), 6u);
  int changes = 0;
  for (std::size_t i = 1; i < v.opaque.size(); ++i) changes += v.opaque[i].material != v.opaque[i - 1].material;
  EXPECT_EQ(changes, 1);  // two runs, ready for instancing
  ASSERT_EQ(v.transparent.size(), 2u);
  // The far glass at depth 20 must come before the near one at 4, so that blending draws the
  // nearer surface over it.
  EXPECT_GT(v.transparent[0].viewDepth, v.transparent[1].viewDepth);
}

TEST_F(DrawList, ShouldKeepTheMoonAndTheNearestLampsWithinTheBudget) {
  SceneObject& moon = world.create("Moon");
  moon.addComponent<Light>().lightType = LightType::Directional;
  for (int i = 0; i < 12; ++i) {
    SceneObject& lamp = world.create("Lamp");
    // Lamps stand at z 5, 10 and so on up to 60. The first is unlit, which leaves eleven
    // candidates for the seven places beside the moon.
    lamp.transform().setPosition({0, 3, 5.0f * (i + 1)});
    Light& l = lamp.addComponent<Light>();
    l.range = 8;
    l.intensity = i == 0 ? 0.0f : 2.0f;  // a lamp switched down to nothing does not count
  }
  rs().buildFrame(frame);
  ASSERT_EQ(frame.lights.size(), 8u);
  EXPECT_EQ(frame.lights[0].type, LightType::Directional);
  EXPECT_NEAR(frame.lights[1].position.z, 10, 1e-4f);  // nearest lit lamp
  for (std::size_t i = 2; i < frame.lights.size(); ++i) EXPECT_GT(frame.lights[i].position.z, frame.lights[i - 1].position.z);
  // The same scene at the lowest level keeps the moon and a single lamp.
  QualitySettings::setQualityLevel(0);  // one pixel light besides the moon
  rs().buildFrame(frame);
  EXPECT_EQ(frame.lights.size(), 2u);
  EXPECT_FLOAT_EQ(frame.resolutionScale, QualitySettings::current().resolutionScale);
}

// A muzzle flash in the player's hand is a small light right at the eye; wide
// street lamps whose reach also covers the eye must not push it out.
TEST_F(DrawList, ShouldKeepTheBrightestLightAtTheEyeAheadOfWideLampsThatAlsoReachIt) {
  QualitySettings::setQualityLevel(1);  // two pixel lights
  for (int i = 0; i < 4; ++i) {
    SceneObject& lamp = world.create("Street Lamp");
    // Lamps at x 3 to 6 all reach the eye: the nearest is sqrt(9 + 16 + 4), about 5.4, away with a
    // range of 15. Ranking by reach alone could therefore fill both places before the flash.
    lamp.transform().setPosition({3.0f + i, 4, 2});
    Light& l = lamp.addComponent<Light>();
    l.range = 15;
    l.intensity = 2.4f;
  }
  SceneObject& far = world.create("Far Lamp");
  far.transform().setPosition({0, 3, 40});
  // About 40 away with a range of 9, so its light does not reach the eye and it must not take a
  // place.
  far.addComponent<Light>().range = 9;
  SceneObject& flash = world.create("Muzzle");
  flash.transform().setPosition({0.2f, -0.2f, 0.5f});
  Light& muzzle = flash.addComponent<Light>();
  muzzle.range = 6;
  muzzle.intensity = 2.5f;
  rs().buildFrame(frame);
  ASSERT_EQ(frame.lights.size(), 2u);
  EXPECT_NEAR(frame.lights[0].position.z, 0.5f, 1e-4f) << "the flash, brightest at the eye, comes first";
  EXPECT_NEAR(frame.lights[1].position.x, 3, 1e-4f) << "then the nearest lamp";

  flash.setActive(false);  // between shots the lamps have the budget
  rs().buildFrame(frame);
  ASSERT_EQ(frame.lights.size(), 2u);
  EXPECT_NEAR(frame.lights[0].position.x, 3, 1e-4f);
  EXPECT_NEAR(frame.lights[1].position.x, 4, 1e-4f);
}

TEST_F(DrawList, ShouldTurnParticlesAndTextIntoCameraFacingQuads) {
  SceneObject& fx = world.create("Sparks");
  fx.transform().setPosition({0, 0, 5});
  auto& ps = fx.addComponent<ParticleSystem>();
  // No automatic emission and no speed: exactly the ten particles emitted by hand exist, and they
  // stay at the emitter's depth of 5.
  ps.playOnAwake = false;
  ps.startSpeed = 0;
  ps.Emit(10);
  SceneObject& sign = world.create("Sign");
  sign.transform().setPosition({0, 1, 8});
  sign.addComponent<TextMesh>().text = "EXIT";
  rs().buildFrame(frame);
  const CameraView& v = frame.views[0];
  ASSERT_GE(v.quads.size(), 2u);
  EXPECT_GT(v.quads.front().viewDepth, v.quads.back().viewDepth);  // the sign, further away, first
  std::size_t particleQuads = 0;
  // Text batches carry a texture and these particles have none, which tells them apart. A quad is
  // two triangles, so ten particles make 60 vertices and 60 / 6 = 10.
  for (const QuadBatch& b : v.quads)
    if (!b.texture) particleQuads += b.vertexCount / 6;
  EXPECT_EQ(particleQuads, 10u);
  // Billboards lie across the view: all four corners at the same depth.
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(v.quadVertices[i].position.z, 5, 1e-3f);
}

// Steps past the top level must change nothing, the revision included, and a level below zero must
// land on 0.
TEST(Quality, ShouldStepWithinTheLevelsAndClamp) {
  int top = QualitySettings::levelCount() - 1;
  // At least five levels guarantee that top - 1 is still a valid level for the step down below.
  ASSERT_GE(QualitySettings::levelCount(), 5);
  QualitySettings::setQualityLevel(top);
  unsigned rev = QualitySettings::revision();
  QualitySettings::increaseLevel();
  EXPECT_EQ(QualitySettings::getQualityLevel(), top);
  EXPECT_EQ(QualitySettings::revision(), rev);  // no change, no rebuild
  QualitySettings::decreaseLevel();
  EXPECT_EQ(QualitySettings::getQualityLevel(), top - 1);
  QualitySettings::setQualityLevel(-5);
  EXPECT_EQ(QualitySettings::getQualityLevel(), 0);
  EXPECT_LT(QualitySettings::current().resolutionScale, 1.0f);
  EXPECT_EQ(QualitySettings::names().front(), "Fastest");
  // Puts the shared level back to the top for whatever runs next in this process.
  QualitySettings::setQualityLevel(top);
}

}  // namespace
}  // namespace gs::test
