// [Render][DrawList] What each camera draws: culling by layer and view,
// instancing order, transparency order, lights, visibility flags, quality.
#include <gtest/gtest.h>

#include <tuple>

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

// Builds small scenes, runs the render system's buildFrame on them and reads the resulting views,
// lights and quads. Each fixture test starts with one main camera and adds its own boxes, lamps or
// effects before building. The frame is a member that some tests fill more than once, so a later
// build must replace what an earlier one left. The quality level is static state that limits the
// lights per object, and the last test works on it without a scene.
class DrawList : public ::testing::Test {
 protected:
  void SetUp() override {
    Screen::setSize(1280, 720);
    // Some tests lower the level and it outlives them, so each test begins again at the top; the
    // light counts expected below depend on it.
    QualitySettings::setQualityLevel(QualitySettings::levelCount() - 1);
    SceneObject& c = world.create("Main Camera");
    c.setTag("MainCamera");
    main = &c.addComponent<Camera>();
    main->farClipPlane = 50;
  }
  // Without a material the renderer keeps the one it starts with. The name is only a label, and
  // several boxes may share it.
  MeshRenderer& box(const char* name, Vec3 at, int layer = 0, MaterialPtr m = nullptr) {
    SceneObject& o = world.create(name);
    o.setLayer(layer);
    o.transform().setPosition(at);
    auto& r = o.addComponent<MeshRenderer>();
    r.mesh = Mesh::box();
    if (m) r.setSharedMaterial(m);
    return r;
  }
  RenderSystem& rs() { return world.system<RenderSystem>(); }
  World world;
  Camera* main = nullptr;
  FrameDrawList frame;
};

TEST_F(DrawList, ShouldCullByViewAndMarkOnlyWhatACameraSees) {
  // One box is in view and each other fails for its own reason: z -10 is behind the camera, z 60
  // lies past the far plane at 50, and x 40 at depth 10 is about 76 degrees off the axis.
  auto& ahead = box("Ahead", {0, 0, 10});
  auto& behind = box("Behind", {0, 0, -10});
  auto& beyondFar = box("Far", {0, 0, 60});
  auto& aside = box("Aside", {40, 0, 10});
  rs().buildFrame(frame);
  ASSERT_EQ(frame.views.size(), 1u);
  EXPECT_EQ(frame.views[0].opaque.size(), 1u);
  EXPECT_TRUE(ahead.isVisible());
  EXPECT_FALSE(behind.isVisible());
  EXPECT_FALSE(beyondFar.isVisible());
  EXPECT_FALSE(aside.isVisible());
  // The second build must also take back the visible flag that the first one set, not just leave
  // the box out of the list.
  ahead.setEnabled(false);
  rs().buildFrame(frame);
  EXPECT_TRUE(frame.views[0].opaque.empty());
  EXPECT_FALSE(ahead.isVisible());
}

TEST_F(DrawList, ShouldDrawTheHandsLayerOnlyOnTheWeaponCamera) {
  box("Wall", {0, 0, 10}, 0);
  box("Hands", {0, 0, 1}, 8);
  // Bit 8 is cleared here and is the only one set in the weapon camera's mask, so each box lands
  // in exactly one of the two views.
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
  // The queue value is what sends the glass to the transparent list; stone and wood leave it unset
  // and stay opaque.
  glass->setFloat("_RenderQueue", 3000);
  // The materials alternate with depth, from 5 to 10. Sorting by depth alone would change material
  // five times; grouping leaves one change.
  for (int i = 0; i < 6; ++i) box("b", {static_cast<float>(i % 3), 0, 5.0f + i}, 0, i % 2 ? stone : wood);
  // The near pane is created first, so drawing in creation order would fail the back-to-front
  // check.
  box("near glass", {0, 0, 4}, 0, glass);
  box("far glass", {0, 0, 20}, 0, glass);
  rs().buildFrame(frame);
  const CameraView& v = frame.views[0];
  ASSERT_EQ(v.opaque.size(), 6u);
  int changes = 0;
  for (std::size_t i = 1; i < v.opaque.size(); ++i) changes += v.opaque[i].material != v.opaque[i - 1].material;
  EXPECT_EQ(changes, 1);  // two runs, ready for instancing
  ASSERT_EQ(v.transparent.size(), 2u);
  EXPECT_GT(v.transparent[0].viewDepth, v.transparent[1].viewDepth);
}

// A street of lamps: each part of the street, and each crate along it, is
// lit by the lamps that reach it, not by the few nearest the player.
TEST_F(DrawList, ShouldLightEachPartOfAStreetByTheLampsThatReachIt) {
  SceneObject& moon = world.create("Moon");
  moon.addComponent<Light>().lightType = LightType::Directional;
  for (int i = 0; i < 12; ++i) {
    SceneObject& lamp = world.create("Lamp");
    // The lamps stand at z 5, 10 and so on up to 60, and the one at 5 is switched down to nothing.
    lamp.transform().setPosition({0, 3, 5.0f * (i + 1)});
    Light& l = lamp.addComponent<Light>();
    l.range = 6;
    l.intensity = i == 0 ? 0.0f : 2.0f;  // a lamp switched down to nothing does not count
  }
  // The fixture's far plane at 50 would cull the crate at z 52.
  main->farClipPlane = 100;
  auto& street = box("Street", {0, -0.5f, 32});
  street.transform().setLocalScale({6, 1, 80});
  auto& nearCrate = box("Near Crate", {0, 0.5f, 12});
  auto& farCrate = box("Far Crate", {0, 0.5f, 52});
  auto& darkCrate = box("Dark Crate", {20, 0.5f, 30});
  rs().buildFrame(frame);
  // Finds a box by its mesh pointer, so each box must have a mesh of its own; with a shared one
  // the lights of several boxes would run together. The item holds indices into frame.lights,
  // which are turned into the lights themselves here.
  auto lightsOf = [&](const MeshRenderer& r) {
    std::vector<LightData> out;
    for (const DrawItem& item : frame.views[0].opaque)
      if (item.mesh == r.mesh.get())
        for (int i = 0; i < item.lightCount(); ++i) out.push_back(frame.lights[item.lights[static_cast<std::size_t>(i)]]);
    return out;
  };
  // The long street: the moon, then every lamp the budget takes, nearest the eye first.
  std::vector<LightData> onStreet = lightsOf(street);
  // Eleven lamps shine along the street but the object has room for eight lights: the moon and
  // seven lamps, from z 10 to z 40.
  ASSERT_EQ(onStreet.size(), 8u);
  EXPECT_EQ(onStreet[0].type, LightType::Directional);
  EXPECT_NEAR(onStreet[1].position.z, 10, 1e-4f) << "the nearest lamp that shines";
  for (std::size_t i = 2; i < onStreet.size(); ++i) EXPECT_GT(onStreet[i].position.z, onStreet[i - 1].position.z);
  // Each crate: the moon and the two lamps within reach of it, the nearer first.
  for (auto [crate, first, second] : {std::tuple{&nearCrate, 10.0f, 15.0f}, std::tuple{&farCrate, 50.0f, 55.0f}}) {
    // For the crate at z 12, the lamp at z 10 is about 2.5 from its surface and the one at z 15
    // about 3.2. The one at z 20 is more than 7 away, past the range of 6. The far crate repeats
    // this 40 further on.
    std::vector<LightData> l = lightsOf(*crate);
    ASSERT_EQ(l.size(), 3u) << crate->gameObject().name();
    EXPECT_NEAR(l[1].position.z, first, 1e-4f) << crate->gameObject().name();
    EXPECT_NEAR(l[2].position.z, second, 1e-4f) << crate->gameObject().name();
  }
  EXPECT_EQ(lightsOf(darkCrate).size(), 1u) << "no lamp reaches it: the moon alone";

  QualitySettings::setQualityLevel(0);  // one pixel light besides the moon
  rs().buildFrame(frame);
  ASSERT_EQ(lightsOf(farCrate).size(), 2u);
  EXPECT_NEAR(lightsOf(farCrate)[1].position.z, 50, 1e-4f) << "the brightest at the crate";
  EXPECT_FLOAT_EQ(frame.resolutionScale, QualitySettings::current().resolutionScale);
}

// A muzzle flash in the player's hand is a small light right at the eye; wide
// street lamps whose reach also covers what the player holds must not push
// it out.
TEST_F(DrawList, ShouldKeepTheBrightestLightAtAnObjectAheadOfWideLampsThatAlsoReachIt) {
  QualitySettings::setQualityLevel(1);  // two pixel lights
  for (int i = 0; i < 4; ++i) {
    SceneObject& lamp = world.create("Street Lamp");
    lamp.transform().setPosition({3.0f + i, 4, 2});
    Light& l = lamp.addComponent<Light>();
    l.range = 15;
    l.intensity = 2.4f;
  }
  // This lamp is inside the view, but its reach of 9 ends far short of the gun, the one object
  // drawn.
  SceneObject& far = world.create("Far Lamp");
  far.transform().setPosition({0, 3, 40});
  far.addComponent<Light>().range = 9;
  SceneObject& flash = world.create("Muzzle");
  flash.transform().setPosition({0.2f, -0.2f, 0.5f});
  Light& muzzle = flash.addComponent<Light>();
  muzzle.range = 6;
  muzzle.intensity = 2.5f;
  // The gun's surface is about 0.1 from the flash and about 5 from the nearest lamp. The flash
  // must win on brightness there, as its intensity of 2.5 hardly beats 2.4 and its range of 6 is
  // well below 15.
  auto& gun = box("Gun", {0.25f, -0.3f, 0.8f});
  gun.transform().setLocalScale({0.1f, 0.1f, 0.4f});
  rs().buildFrame(frame);
  ASSERT_EQ(frame.views[0].opaque.size(), 1u);
  const DrawItem& item = frame.views[0].opaque[0];
  ASSERT_EQ(item.lightCount(), 2);
  EXPECT_NEAR(frame.lights[item.lights[0]].position.z, 0.5f, 1e-4f) << "the flash, brightest at the gun, comes first";
  EXPECT_NEAR(frame.lights[item.lights[1]].position.x, 3, 1e-4f) << "then the nearest lamp";
  for (const LightData& l : frame.lights) EXPECT_NE(l.position.z, 40) << "a lamp that reaches nothing drawn is not sent";

  flash.setActive(false);  // between shots the lamps have the budget
  rs().buildFrame(frame);
  // A fresh reference is taken because the rebuild may have moved or replaced the items that the
  // earlier one pointed into.
  const DrawItem& after = frame.views[0].opaque[0];
  ASSERT_EQ(after.lightCount(), 2);
  EXPECT_NEAR(frame.lights[after.lights[0]].position.x, 3, 1e-4f);
  EXPECT_NEAR(frame.lights[after.lights[1]].position.x, 4, 1e-4f);
}

TEST_F(DrawList, ShouldTurnParticlesAndTextIntoCameraFacingQuads) {
  SceneObject& fx = world.create("Sparks");
  fx.transform().setPosition({0, 0, 5});
  auto& ps = fx.addComponent<ParticleSystem>();
  // With this off, the sparks come from the Emit call alone, which makes the exact count of ten
  // below possible.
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
  // The sign's batches carry a texture and the sparks' do not, which tells them apart. A quad is
  // two triangles of three vertices, so 60 vertices count as 10 quads.
  for (const QuadBatch& b : v.quads)
    if (!b.texture) particleQuads += b.vertexCount / 6;
  EXPECT_EQ(particleQuads, 10u);
  // Billboards lie across the view: all four corners at the same depth.
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(v.quadVertices[i].position.z, 5, 1e-3f);
}

TEST(Quality, ShouldStepWithinTheLevelsAndClamp) {
  int top = QualitySettings::levelCount() - 1;
  ASSERT_GE(QualitySettings::levelCount(), 5);
  QualitySettings::setQualityLevel(top);
  // Taken after the level is set, so the comparison below sees only what increaseLevel does when
  // already at the top.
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
  // Puts the static level back to the top, since this test has no fixture to do it for whatever
  // runs next.
  QualitySettings::setQualityLevel(top);
}

}  // namespace
}  // namespace gs::test
