// [Render][Window] A small scene drawn through the real window and OpenGL
// (Mesa's software renderer under Xvfb): the picture is not blank, lit faces
// are brighter than shadowed ones, fog and the interface show, and the
// screenshot is a PNG.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <cstdlib>
#include <filesystem>

#include "display.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/image_effect.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/quality_settings.h"
#include "engine/render/render_settings.h"
#include "engine/render/render_system.h"
#include "engine/render/screen.h"
#include "engine/render/sdl_platform.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/anim/skeleton.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace gs::test {
namespace {

struct Pixels {
  std::vector<std::uint8_t> rgba;
  int width = 0, height = 0;
  // Mean brightness around a screen point (lower-left origin), 0..255.
  float brightness(Vec3 screen, int radius = 3) const {
    float sum = 0;
    int n = 0;
    for (int dy = -radius; dy <= radius; ++dy)
      for (int dx = -radius; dx <= radius; ++dx) {
        int x = static_cast<int>(screen.x) + dx, y = height - 1 - (static_cast<int>(screen.y) + dy);
        if (x < 0 || y < 0 || x >= width || y >= height) continue;
        const std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
        sum += 0.2126f * p[0] + 0.7152f * p[1] + 0.0722f * p[2];
        ++n;
      }
    return n ? sum / n : 0;
  }
  Color at(Vec3 screen) const {
    int x = static_cast<int>(screen.x), y = height - 1 - static_cast<int>(screen.y);
    const std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, 1};
  }
};

// A blood overlay as the player's camera carries it.
class BloodOverlay final : public ImageEffect {
  GS_COMPONENT(BloodOverlay, ImageEffect)
 public:
  std::shared_ptr<Material> material = std::make_shared<Material>(Shader::find("Hidden/BloodOverlay"));
  int calls = 0;
  void renderImage(const RenderTexture& source, const RenderTexture& destination) override {
    ++calls;
    Graphics::blit(source, destination, material.get());
  }
};

class RenderSmoke : public ::testing::Test {
 protected:
  // One window for the whole run: the OpenGL driver stays loaded until exit.
  static void SetUpTestSuite() {
    if (platform) return;  // suites built on this one share its window
    skipReason = ensureDisplay();
    if (!skipReason.empty()) return;
    WindowOptions o;
    o.width = 640;
    o.height = 360;
    o.vsync = false;
    o.highDpi = false;
    platform = SdlPlatform::create(o, &skipReason).release();
    if (!platform) skipReason = "no window: " + skipReason;
  }
  void SetUp() override {
    if (!platform) GTEST_SKIP() << "Render smoke test skipped: " << skipReason;
  }
  void TearDown() override { Screen::setSize(640, 360); }

  Pixels frame() {
    platform->present();
    Pixels px;
    EXPECT_TRUE(RenderDevice::current()->readFrame(px.rgba, px.width, px.height));
    return px;
  }

  // A crate turned 45 degrees on a ground plane, the moon from the left.
  void buildScene(World& world) {
    SceneObject& cam = world.create("Main Camera");
    cam.setTag("MainCamera");
    camera = &cam.addComponent<Camera>();
    camera->fieldOfView = 50;
    camera->clearFlags = CameraClear::SolidColor;
    camera->backgroundColor = {0.02f, 0.02f, 0.03f, 1};
    cam.transform().setPosition({0, 2.2f, -6});
    cam.transform().lookAt({0, 0.6f, 0});

    SceneObject& moon = world.create("Moon");
    Light& l = moon.addComponent<Light>();
    l.lightType = LightType::Directional;
    l.intensity = 1.2f;
    l.color = {0.8f, 0.85f, 1.0f, 1};
    // Shining to the right (+x), a little down and forward: the crate's
    // left faces take the light.
    moon.transform().setForward(Vec3{1, -0.4f, 0.2f}.normalized());

    SceneObject& crate = world.create("Crate");
    auto& mr = crate.addComponent<MeshRenderer>();
    mr.mesh = Mesh::box({1.2f, 1.2f, 1.2f});
    mr.material().setColor({0.7f, 0.55f, 0.35f, 1});
    crate.transform().setPosition({0, 0.6f, 0});
    crate.transform().setEulerAngles({0, 45, 0});

    SceneObject& ground = world.create("Ground");
    auto& gr = ground.addComponent<MeshRenderer>();
    gr.mesh = Mesh::plane({40, 40});
    gr.material().setColor({0.3f, 0.32f, 0.3f, 1});

    RenderSettings& s = RenderSettings::current();
    s.ambientSkyColor = {0.08f, 0.09f, 0.12f, 1};
    s.ambientGroundColor = {0.03f, 0.03f, 0.03f, 1};
    s.fog = false;
  }

  static inline SdlPlatform* platform = nullptr;
  static inline std::string skipReason;
  Camera* camera = nullptr;
};

TEST_F(RenderSmoke, ShouldDrawALitCrateWhoseSunnySideIsBrighter) {
  World world;
  buildScene(world);
  world.step(1.0f / 60.0f);
  Pixels px = frame();
  ASSERT_EQ(px.width, 640);
  ASSERT_EQ(px.height, 360);

  // Not a blank frame: many different colours, and a real spread of brightness.
  std::vector<int> histogram(256, 0);
  for (std::size_t i = 0; i < px.rgba.size(); i += 4)
    ++histogram[(px.rgba[i] * 54 + px.rgba[i + 1] * 183 + px.rgba[i + 2] * 19) >> 8];
  int used = static_cast<int>(std::count_if(histogram.begin(), histogram.end(), [](int c) { return c > 20; }));
  EXPECT_GT(used, 12) << "the frame looks blank or flat";

  // Of the crate's side faces that look towards the camera, the one facing
  // the moon must be brighter than the one facing away from it.
  Transform& crate = world.find("Crate")->transform();
  Vec3 toMoon = -world.find("Moon")->transform().forward();
  Vec3 litFace, shadowedFace;
  for (Vec3 axis : {Vec3::right(), Vec3::left(), Vec3::forward(), Vec3::back()}) {
    Vec3 n = crate.transformDirection(axis);
    if (dot(n, camera->transform().position() - crate.position()) <= 0) continue;
    Vec3 centre = crate.position() + n * 0.6f;
    (dot(n, toMoon) > 0 ? litFace : shadowedFace) = camera->worldToScreenPoint(centre);
  }
  ASSERT_NE(litFace.z, 0.0f);
  ASSERT_NE(shadowedFace.z, 0.0f);
  float lit = px.brightness(litFace), shadowed = px.brightness(shadowedFace);
  EXPECT_GT(lit, shadowed + 25) << "lit " << lit << " vs shadowed " << shadowed;
  // The crate stands out from the sky behind it.
  EXPECT_GT(lit, px.brightness({20, 340, 0}) + 25);
  EXPECT_TRUE(world.find("Crate")->getComponent<MeshRenderer>()->isVisible());
}

TEST_F(RenderSmoke, ShouldFogFarGroundTowardsTheFogColour) {
  World world;
  buildScene(world);
  RenderSettings& s = RenderSettings::current();
  s.fog = true;
  s.fogMode = FogMode::Exponential;
  s.fogDensity = 0.25f;
  s.fogColor = {0.1f, 0.5f, 0.2f, 1};  // a colour nothing else in the scene has
  world.step(1.0f / 60.0f);
  Pixels px = frame();
  // Far ground near the horizon sinks into green fog; the near ground does not.
  Vec3 far = camera->worldToScreenPoint({6, 0, 18});
  Vec3 near = camera->worldToScreenPoint({1.8f, 0, -3});
  Color f = px.at(far), n = px.at(near);
  EXPECT_GT(f.g, f.r + 0.15f) << "far ground is not fogged";
  EXPECT_LT(n.g - n.r, f.g - f.r) << "near ground should be less fogged than far ground";
}

TEST_F(RenderSmoke, ShouldDrawTheInterfaceOverTheViewAndWriteAPng) {
  World world;
  buildScene(world);
  SceneObject& canvas = world.create("HUD");
  canvas.addComponent<Canvas>();
  SceneObject& bar = world.create("Bar", &canvas.transform());
  auto& rt = bar.addComponent<RectTransform>();
  rt.anchorMin = rt.anchorMax = {0, 0};
  rt.pivot = {0, 0};
  rt.anchoredPosition = {20, 20};
  rt.sizeDelta = {200, 40};
  bar.addComponent<Image>().color = {1, 0, 0, 1};
  world.step(1.0f / 60.0f);
  Pixels px = frame();
  // 200 x 40 reference units at half the reference size: 100 x 20 pixels.
  ScreenRect r = rt.screenRect();
  EXPECT_NEAR(r.width, 100, 0.5f);
  Color c = px.at({r.x + r.width / 2, r.y + r.height / 2, 0});
  EXPECT_GT(c.r, 0.95f);
  EXPECT_LT(c.g, 0.05f);

  std::string path = (std::filesystem::temp_directory_path() / "gs-render-smoke.png").string();
  ASSERT_EQ(platform->screenshot(path), "");
  int w = 0, h = 0, n = 0;
  unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, 4);
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(w, 640);
  EXPECT_EQ(h, 360);
  // The PNG is the frame, top row first.
  int x = static_cast<int>(r.x + 5), y = h - 1 - static_cast<int>(r.y + 5);
  EXPECT_GT(data[(y * w + x) * 4], 240);
  stbi_image_free(data);
  std::filesystem::remove(path);
}

TEST_F(RenderSmoke, ShouldRedenTheViewThroughTheBloodOverlayAsTheAmountGrows) {
  World world;
  buildScene(world);
  auto& blood = camera->gameObject().addComponent<BloodOverlay>();
  blood.material->setTexture("_BloodTex", Texture::find("blood_splatter"));
  blood.material->setTexture("_BloodBump", Texture::find("blood_normal"));
  blood.material->setFloat("_Distortion", 1);
  blood.material->setFloat("_BloodAmount", 0);
  world.step(1.0f / 60.0f);
  // The first frame uploads the blood textures: the picture must still be
  // the clean view, not the splatter.
  Pixels clean = frame();
  blood.material->setFloat("_BloodAmount", 1);
  world.step(1.0f / 60.0f);
  Pixels hurt = frame();
  EXPECT_EQ(blood.calls, 2);
  // The edges of the screen go red; the picture is no longer the same.
  auto redness = [](const Pixels& p) {
    double r = 0, g = 0;
    for (std::size_t i = 0; i < p.rgba.size(); i += 4) {
      r += p.rgba[i];
      g += p.rgba[i + 1];
    }
    return (r - g) / static_cast<double>(p.rgba.size() / 4);
  };
  EXPECT_GT(redness(hurt), redness(clean) + 10);
  Color corner = hurt.at({5, 5, 0});
  EXPECT_GT(corner.r, corner.g * 2);
}

// A figure in the dark: moonlight caught on the edges that turn away from
// the eye outlines it; its middle, facing the eye, stays as it was.
TEST_F(RenderSmoke, ShouldOutlineADarkFigureByTheMoonOnItsEdges) {
  World world;
  buildScene(world);
  world.find("Crate")->setActive(false);
  world.find("Ground")->setActive(false);
  SceneObject& head = world.create("Head");
  auto& r = head.addComponent<MeshRenderer>();
  r.mesh = Mesh::sphere(1.0f, 32);
  r.material().setColor({0.5f, 0.5f, 0.5f, 1});
  head.transform().setPosition({0, 1, 0});
  // The moon straight behind the figure: no face the camera sees is lit by it.
  world.find("Moon")->transform().setForward(camera->transform().forward());
  Vec3 centre = camera->worldToScreenPoint({0, 1, 0});
  Vec3 rimPoint = camera->worldToScreenPoint(Vec3{0, 1, 0} + camera->transform().right() * 0.96f);
  RenderSettings& s = RenderSettings::current();
  auto shot = [&](float rim) {
    s.rimLight = rim;
    world.step(1.0f / 60.0f);
    return frame();
  };
  Pixels without = shot(0), with = shot(1.5f);
  EXPECT_GT(with.brightness(rimPoint, 1), without.brightness(rimPoint, 1) + 15) << "the edge catches the moon";
  EXPECT_NEAR(with.brightness(centre, 2), without.brightness(centre, 2), 3) << "the middle stays dark";
}

// Exposure brightens what is lit and leaves black black.
TEST_F(RenderSmoke, ShouldBrightenLitFacesWithExposureAndKeepBlackBlack) {
  World world;
  buildScene(world);
  camera->backgroundColor = {0, 0, 0, 1};
  RenderSettings& s = RenderSettings::current();
  s.ambientSkyColor = s.ambientGroundColor = {0, 0, 0, 1};
  s.rimLight = 0;
  Vec3 crate = camera->worldToScreenPoint({0, 0.6f, -0.6f});
  Vec3 sky = {20, 340, 0};
  float before = 0, after = 0;
  for (float exposure : {1.0f, 2.5f}) {
    s.exposure = exposure;
    world.step(1.0f / 60.0f);
    Pixels px = frame();
    (exposure == 1.0f ? before : after) = px.brightness(crate);
    EXPECT_LT(px.brightness(sky), 1) << "exposure " << exposure;
  }
  EXPECT_GT(after, before + 15);
}

// A street of ten lamps with a crate under each, seen along it.
class LampStreet : public RenderSmoke {
 protected:
  void buildStreet(World& world) {
    SceneObject& cam = world.create("Main Camera");
    cam.setTag("MainCamera");
    camera = &cam.addComponent<Camera>();
    camera->clearFlags = CameraClear::SolidColor;
    camera->backgroundColor = {0, 0, 0, 1};
    camera->farClipPlane = 120;
    cam.transform().setPosition({0, 2, -4});
    cam.transform().lookAt({0, 0.5f, 40});
    RenderSettings& s = RenderSettings::current();
    s.fog = false;
    s.ambientSkyColor = s.ambientGroundColor = {0.02f, 0.02f, 0.02f, 1};
    MeshPtr crateMesh = Mesh::box({0.8f, 0.8f, 0.8f});
    auto wood = std::make_shared<Material>(Shader::standard(), "wood");
    wood->setColor({0.8f, 0.7f, 0.5f, 1});
    for (int i = 0; i < 10; ++i) {
      float z = 6.0f * i;
      // Just in front of its crates: it lights the faces the camera sees,
      // and reaches no other crate.
      SceneObject& lamp = world.create("Lamp");
      lamp.transform().setPosition({0, 2.5f, z - 1.5f});
      Light& l = lamp.addComponent<Light>();
      l.range = 4;
      l.intensity = 2;
      l.color = {1, 0.8f, 0.6f, 1};
      // Crates left and right of each lamp, and one well away from any.
      for (float x : {-1.2f, 1.2f}) {
        SceneObject& c = world.create("Crate");
        c.transform().setPosition({x, 0.4f, z});
        auto& r = c.addComponent<MeshRenderer>();
        r.mesh = crateMesh;
        r.setSharedMaterial(wood);
        crates.push_back(&r);
      }
    }
    SceneObject& dark = world.create("Dark Crate");
    dark.transform().setPosition({9, 0.4f, 30});
    auto& r = dark.addComponent<MeshRenderer>();
    r.mesh = crateMesh;
    r.setSharedMaterial(wood);
    darkCrate = &r;
  }
  // Brightness in the middle of the face a crate turns to the camera.
  float frontOf(const Pixels& px, const MeshRenderer& r) {
    return px.brightness(camera->worldToScreenPoint(r.transform().position() + Vec3{0, 0, -0.4f}), 1);
  }
  std::vector<MeshRenderer*> crates;
  MeshRenderer* darkCrate = nullptr;
};

// With one pixel light per object, each crate still gets the lamp over it
// (one global set of the nearest lamps left the far ones dark).
TEST_F(LampStreet, ShouldLightEveryCrateByTheLampOverIt) {
  QualitySettings::setQualityLevel(0);
  World world;
  buildStreet(world);
  world.step(1.0f / 60.0f);
  Pixels px = frame();
  float dark = frontOf(px, *darkCrate);
  for (std::size_t i = 0; i < crates.size(); ++i) {
    float lit = frontOf(px, *crates[i]);
    EXPECT_GT(lit, dark + 30) << "crate " << i << ": " << lit << " against " << dark;
  }
  QualitySettings::setQualityLevel(QualitySettings::levelCount() - 1);
}

// Crates sharing a material are drawn in a few instanced draws with the
// lights of all of them; with a material each, one draw each with only its
// own. The picture is the same.
TEST_F(LampStreet, ShouldDrawTheSamePixelsBatchedAsOneByOne) {
  World world;
  buildStreet(world);
  world.step(1.0f / 60.0f);
  Pixels batched = frame();
  const CameraView& v = world.system<RenderSystem>().lastFrame().views[0];
  std::size_t batches = v.opaqueBatches.size();
  EXPECT_LT(batches, v.opaque.size()) << "the crates share draws";
  for (MeshRenderer* r : crates) r->material();  // a copy of its own: a group of one
  darkCrate->material();
  world.step(1.0f / 60.0f);
  Pixels single = frame();
  EXPECT_EQ(world.system<RenderSystem>().lastFrame().views[0].opaqueBatches.size(), crates.size() + 1);
  ASSERT_EQ(batched.rgba.size(), single.rgba.size());
  int worst = 0;
  std::size_t lit = 0;
  for (std::size_t i = 0; i < batched.rgba.size(); ++i) {
    worst = std::max(worst, std::abs(batched.rgba[i] - single.rgba[i]));
    lit += batched.rgba[i] > 40;
  }
  EXPECT_LE(worst, 1) << "batched and single draws differ by " << worst;
  EXPECT_GT(lit, batched.rgba.size() / 50) << "the picture shows the lit crates";
}

// What nears the camera's draw distance has faded into the fog colour
// before it stops being drawn: nothing pops at the far clip.
TEST_F(RenderSmoke, ShouldFadeIntoTheFogColourAtTheFarClip) {
  World world;
  buildScene(world);
  world.find("Ground")->setActive(false);
  RenderSettings& s = RenderSettings::current();
  s.fog = false;
  s.fogColor = {0.1f, 0.5f, 0.2f, 1};
  camera->farClipPlane = 40;
  camera->clearFlags = CameraClear::Skybox;
  Transform& crate = world.find("Crate")->transform();
  crate.setLocalScale({5, 5, 5});  // 6 m, square to the view
  crate.setRotation(camera->transform().rotation());
  world.find("Crate")->getComponent<MeshRenderer>()->material().setColor("_EmissionColor", {1, 1, 1, 1});
  Vec3 eye = camera->transform().position(), ahead = camera->transform().forward();
  auto colourAt = [&](float metres) {
    crate.setPosition(eye + ahead * metres);
    world.step(1.0f / 60.0f);
    return frame().at(camera->worldToScreenPoint(crate.position()));
  };
  // Its face 39.5 m away, half a metre short of the far clip.
  Color nearby = colourAt(15), edge = colourAt(42.5f);
  EXPECT_GT(nearby.r, 0.8f) << "a white crate well inside the draw distance";
  EXPECT_TRUE(world.find("Crate")->getComponent<MeshRenderer>()->isVisible()) << "still drawn";
  world.find("Crate")->setActive(false);
  world.step(1.0f / 60.0f);
  Color sky = frame().at(camera->worldToScreenPoint(crate.position()));
  EXPECT_NEAR(edge.r, sky.r, 0.06f) << "at the edge it is the fog-coloured horizon behind it";
  EXPECT_NEAR(edge.g, sky.g, 0.06f);
  EXPECT_NEAR(edge.b, sky.b, 0.06f);
  EXPECT_GT(sky.g, sky.r) << "the horizon has the fog's colour";
}

// A skinned body on the GPU: it stands where its bones are, and raising a
// bone (as the animator or a ragdoll would) carries the arm with it.
TEST_F(RenderSmoke, ShouldDrawASkinnedBodyThatFollowsItsBones) {
  World world;
  buildScene(world);
  world.find("Crate")->setActive(false);
  camera->transform().setPosition({0, 1.1f, -3.2f});
  camera->transform().lookAt({0, 1.0f, 0});
  camera->backgroundColor = {0, 0, 0, 1};
  // Lit from the camera's side, so the body is bright against black.
  world.find("Moon")->transform().setForward(Vec3{0.2f, -0.3f, 1}.normalized());
  world.find("Ground")->setActive(false);
  SceneObject& figure = world.create("Figure");
  Transform* hips = buildSkeleton(world, figure.transform(), SkeletonSpec::mannequin());
  auto& body = figure.addComponent<SkinnedMeshRenderer>();
  body.rootBone.reset(hips);
  body.seed = 3;
  body.material().setColor({1, 1, 1, 1});

  Transform* arm = figure.transform().find("Hips/Spine/Chest/UpperChest/LeftShoulder/LeftUpperArm");
  Transform* hand = figure.transform().find("Hips/Spine/Chest/UpperChest/LeftShoulder/LeftUpperArm/LeftLowerArm/LeftHand");
  ASSERT_NE(arm, nullptr);
  ASSERT_NE(hand, nullptr);
  Vec3 chest = camera->worldToScreenPoint({0, 1.25f, 0});
  Vec3 head = camera->worldToScreenPoint({0, 1.68f, 0});
  Vec3 handDown = camera->worldToScreenPoint(hand->position() + Vec3{0, -0.05f, 0});
  Vec3 beside = camera->worldToScreenPoint({-0.8f, 1.45f, 0});

  world.step(1.0f / 60.0f);
  Pixels rest = frame();
  EXPECT_TRUE(body.isVisible());
  EXPECT_GT(rest.brightness(chest, 2), 20) << "the torso is drawn";
  EXPECT_GT(rest.brightness(head, 2), 20) << "the head is drawn";
  EXPECT_GT(rest.brightness(handDown, 1), 20) << "the hand hangs by the hip";
  EXPECT_LT(rest.brightness(beside, 1), 3) << "nothing out to the side";

  // The arm raised out to the side, level with the shoulder.
  arm->setLocalRotation(Quat::euler({0, 0, -90}));
  Vec3 handOut = camera->worldToScreenPoint(hand->position());
  ASSERT_LT(handOut.x, beside.x + 40) << "the raised hand lies out to the side";
  world.step(1.0f / 60.0f);
  Pixels raised = frame();
  EXPECT_LT(raised.brightness(handDown, 1), 3) << "the hand has left the hip";
  EXPECT_GT(raised.brightness(camera->worldToScreenPoint(hand->position() + (hand->position() - arm->position()).normalized() * 0.05f), 1), 20)
      << "the hand is drawn where its bone went";
  EXPECT_NEAR(raised.brightness(chest, 2), rest.brightness(chest, 2), 6) << "the torso stays";
}

}  // namespace
GS_REGISTER_COMPONENT(BloodOverlay)
}  // namespace gs::test
