// Render benchmarks: a yard of 2,000 boxes under 8 lights with 2,000
// particles. Building the draw lists (CPU, no device) and whole frames at
// 1280 x 720 through the window on Mesa's software renderer (under Xvfb when
// there is no display). And the characters: building a smooth body, a
// crowd's skinning matrices, and whole frames of a crowd under lamps drawn
// as box figures, as skinned bodies, and as skinned bodies among blood
// stains.
#include <benchmark/benchmark.h>

#include "display.h"
#include "engine/anim/skeleton.h"
#include "engine/core/world.h"
#include "engine/render/body_mesh.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/quality_settings.h"
#include "engine/render/render_settings.h"
#include "engine/render/render_system.h"
#include "engine/render/screen.h"
#include "engine/render/sdl_platform.h"
#include "engine/render/skinned_mesh_renderer.h"

namespace gs {
namespace {

constexpr int kBoxes = 2000;
constexpr int kLamps = 7;  // and the moon: 8 lights
constexpr int kParticleSystems = 4;
constexpr int kParticlesEach = 500;

// Fills the world shared by the draw list and the whole frame benchmarks. Boxes, lamps and
// emitters are placed by index alone, so both measure the same layout.
void buildYard(World& world) {
  // The top quality level: every light and particle counts.
  QualitySettings::setQualityLevel(QualitySettings::levelCount() - 1);
  SceneObject& cam = world.create("Main Camera");
  cam.setTag("MainCamera");
  Camera& c = cam.addComponent<Camera>();
  // The last row of boxes stands at z = 48.5, 83.5 m in front of the camera along z, so the far
  // plane does not cut the yard short.
  c.farClipPlane = 150;
  cam.transform().setPosition({0, 6, -35});
  cam.transform().lookAt({0, 0, 10});

  SceneObject& moon = world.create("Moon");
  Light& m = moon.addComponent<Light>();
  m.lightType = LightType::Directional;
  m.intensity = 0.5f;
  moon.transform().setEulerAngles({40, -30, 0});
  // The seven lamps run from x = -30 to 30 in steps of 10, while z cycles through 0, 5 and 10.
  for (int i = 0; i < kLamps; ++i) {
    SceneObject& lamp = world.create("Lamp");
    lamp.transform().setPosition({-30.0f + 10.0f * i, 4, 5.0f * (i % 3)});
    Light& l = lamp.addComponent<Light>();
    l.color = {1, 0.7f, 0.4f, 1};
    l.intensity = 2;
    l.range = 14;
  }

  auto stone = std::make_shared<Material>(Shader::standard(), "stone");
  stone->setTexture("_MainTex", Texture::find("noise"));
  auto wood = std::make_shared<Material>(Shader::standard(), "wood");
  wood->setColor({0.55f, 0.4f, 0.25f, 1});
  MeshPtr box = Mesh::box();
  for (int i = 0; i < kBoxes; ++i) {
    SceneObject& o = world.create("Box");
    // 50 boxes to a row and 40 rows, 1.5 m apart. Box 123 is column 23 of row 2: x = -37.5 + 34.5
    // = -3, z = -10 + 3 = -7, and y = 0.5 + 4 * 0.1 = 0.9.
    int x = i % 50, z = i / 50;
    o.transform().setPosition({-37.5f + x * 1.5f, 0.5f + (i % 7) * 0.1f, -10.0f + z * 1.5f});
    o.transform().setEulerAngles({0, static_cast<float>((i * 37) % 90), 0});
    auto& r = o.addComponent<MeshRenderer>();
    r.mesh = box;
    // Every third box from the first is wood, 667 of them, and the other 1,333 are stone. All
    // share one mesh and one of these two materials.
    r.setSharedMaterial(i % 3 ? stone : wood);
  }
  SceneObject& ground = world.create("Ground");
  auto& g = ground.addComponent<MeshRenderer>();
  g.mesh = Mesh::plane({120, 120});

  for (int i = 0; i < kParticleSystems; ++i) {
    SceneObject& fx = world.create("Embers");
    fx.transform().setPosition({-15.0f + 10.0f * i, 1, 0});
    fx.transform().setEulerAngles({-90, 0, 0});
    auto& ps = fx.addComponent<ParticleSystem>();
    // The whole count is emitted in one burst and nothing after it, with a lifetime far beyond a
    // normal run (1000 s is 60,000 steps of 1/60 s), so the load stays at 4 * 500 = 2,000
    // particles from the first frame to the last.
    ps.maxParticles = kParticlesEach;
    ps.startLifetime = 1000;
    ps.startSpeed = 0.5f;
    ps.emissionRate = 0;
    ps.simulationSpace = SimulationSpace::World;
    ps.shape = ParticleShape::Sphere;
    ps.shapeRadius = 3;
    ps.Emit(kParticlesEach);
  }
  RenderSettings::current().fogDensity = 0.03f;
}

void BM_BuildDrawList(benchmark::State& state) {
  // This benchmark opens no window that would give the screen a size, so it is set by hand.
  Screen::setSize(1280, 720);
  World world;
  buildYard(world);
  RenderSystem& rs = world.system<RenderSystem>();
  FrameDrawList frame;
  // The world is not stepped, so every iteration builds the list for the same unmoving scene, and
  // the counters below can be read from the last one.
  for (auto _ : state) {
    rs.buildFrame(frame);
    benchmark::DoNotOptimize(frame.views.data());
  }
  std::size_t drawn = frame.views.empty() ? 0 : frame.views[0].opaque.size();
  state.counters["drawItems"] = static_cast<double>(drawn);
  // A quad is two triangles of three vertices each, so 12,000 vertices count as 2,000 quads.
  state.counters["particleQuads"] = frame.views.empty() ? 0.0 : static_cast<double>(frame.views[0].quadVertices.size() / 6);
  state.counters["lights"] = static_cast<double>(frame.lights.size());
}
BENCHMARK(BM_BuildDrawList)->Unit(benchmark::kMillisecond);

// One window for every drawing benchmark; null (with the reason set on the
// state) when there is no display.
SdlPlatform* window(benchmark::State& state) {
  std::string why = test::ensureDisplay();
  if (!why.empty()) {
    state.SkipWithError(why.c_str());
    return nullptr;
  }
  // The initialiser runs on the first call that finds a display, and its result is kept, failure
  // included: after one failed attempt each later drawing benchmark is skipped too. release()
  // gives up the unique_ptr's ownership, so the window lasts until the process ends. With vsync
  // off, present does not wait for the screen's refresh.
  static SdlPlatform* platform = [] {
    WindowOptions o;
    o.vsync = false;
    o.highDpi = false;
    std::string err;
    return SdlPlatform::create(o, &err).release();
  }();
  if (!platform) state.SkipWithError("no window");
  return platform;
}

void BM_DrawFrameSoftware(benchmark::State& state) {
  SdlPlatform* platform = window(state);
  if (!platform) return;
  World world;
  buildYard(world);
  for (auto _ : state) {
    platform->pumpEvents();
    // The game time per frame is fixed, so a slow renderer does not make the simulation take
    // longer steps.
    world.step(1.0f / 60.0f);
    platform->present();
  }
  // kIsRate divides the count by the measured time: 300 frames in 3 s are reported as 100 per
  // second.
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["width"] = Screen::width();
  state.counters["height"] = Screen::height();
}
// Real time sets the run length and the fps, because a software renderer can rasterise on threads
// of its own, whose work the main thread's CPU time leaves out.
BENCHMARK(BM_DrawFrameSoftware)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

constexpr int kCrowd = 40;
constexpr int kStains = 48;

// The order matters: BM_DrawCrowdSoftware casts its argument 0, 1 or 2 straight to this type.
enum class Figures { Boxes, Skinned, SkinnedAmongStains };

// Searches depth first, testing t itself before its children. The first match wins, and null means
// that no transform below has the name.
Transform* boneNamed(Transform& t, const std::string& name) {
  if (t.gameObject().name() == name) return &t;
  for (Transform* c : t.children())
    if (Transform* found = boneNamed(*c, name)) return found;
  return nullptr;
}

// A crowd in a street under three lamps, seen from 4 m back, each figure
// walking mid-stride (a bent knee and a swung arm) so the skinning works.
void buildCrowd(World& world, Figures figures) {
  QualitySettings::setQualityLevel(QualitySettings::levelCount() - 1);
  SceneObject& cam = world.create("Main Camera");
  cam.setTag("MainCamera");
  Camera& c = cam.addComponent<Camera>();
  c.farClipPlane = 80;
  cam.transform().setPosition({0, 1.7f, -4});
  cam.transform().lookAt({0, 1, 10});
  SceneObject& moon = world.create("Moon");
  Light& m = moon.addComponent<Light>();
  m.lightType = LightType::Directional;
  m.intensity = 0.3f;
  moon.transform().setEulerAngles({40, -30, 0});
  for (int i = 0; i < 3; ++i) {
    SceneObject& lamp = world.create("Lamp");
    lamp.transform().setPosition({-4.0f + 4.0f * i, 4.5f, 4.0f + 5.0f * i});
    Light& l = lamp.addComponent<Light>();
    l.color = {1, 0.8f, 0.55f, 1};
    l.intensity = 2.5f;
    l.range = 14;
  }
  SceneObject& ground = world.create("Ground");
  ground.addComponent<MeshRenderer>().mesh = Mesh::plane({60, 60});

  SkeletonSpec spec = SkeletonSpec::mannequin();
  auto cloth = std::make_shared<Material>(Shader::standard(), "body");
  cloth->setTexture("_MainTex", Texture::find("noise"));
  MeshPtr box = Mesh::box();
  for (int i = 0; i < kCrowd; ++i) {
    SceneObject& figure = world.create("Zombie");
    // Six abreast, 2 m apart, in rows 1.8 m apart: figure 13 is column 1 of row 2, at x = -3, z =
    // 5.6. The 40 figures fill six rows and leave four in a seventh.
    figure.transform().setPosition({-5.0f + 2.0f * (i % 6), 0, 2.0f + 1.8f * (i / 6)});
    figure.transform().setEulerAngles({0, 180.0f + 13.0f * i, 0});
    Transform* hips = buildSkeleton(world, figure.transform(), spec);
    // The path is relative to the hips; if the skeleton has no such bone, the pose is left as it
    // was built.
    if (Transform* knee = hips->find("LeftUpperLeg/LeftLowerLeg")) knee->setLocalEulerAngles({35, 0, 0});
    if (Transform* arm = hips->find("Spine/Chest/UpperChest/RightShoulder/RightUpperArm"))
      arm->setLocalEulerAngles({-60, 0, 0});
    if (figures == Figures::Boxes) {
      // The old figure: a box on every bone.
      for (const BoneSpec& b : spec.bones) {
        Transform* bone = boneNamed(*hips, b.name);
        // A bone with no size gets no box.
        if (!bone || b.size.sqrMagnitude() == 0) continue;
        SceneObject& part = world.create("Part", bone);
        part.transform().setLocalScale(b.size);
        auto& r = part.addComponent<MeshRenderer>();
        r.mesh = box;
        r.setSharedMaterial(cloth);
      }
    } else {
      auto& body = figure.addComponent<SkinnedMeshRenderer>();
      // One renderer serves the whole figure and is handed only the hips, where the box variant
      // needs a renderer for each sized bone.
      body.rootBone.reset(hips);
      body.setSharedMaterial(cloth);
    }
  }
  // The stains lie on the ground, facing up, in four rows of twelve: x from -5 to 4.9 and z from 1
  // to 7. The rest of the scene is that of the plain skinned crowd, so the gap between the two
  // results is the cost of the stains.
  if (figures == Figures::SkinnedAmongStains) {
    RenderSystem& rs = world.system<RenderSystem>();
    for (int i = 0; i < kStains; ++i)
      rs.addStain({-5.0f + 0.9f * (i % 12), 0, 1.0f + 2.0f * (i / 12)}, {0, 1, 0}, 0.8f);
  }
}

void BM_BuildBodyMesh(benchmark::State& state) {
  SkeletonSpec spec = SkeletonSpec::mannequin();
  std::uint32_t seed = 1;
  std::size_t vertices = 0;
  for (auto _ : state) {
    // The seed moves on with each iteration, so the time is an average over many looks; the vertex
    // count reported is that of the last body.
    BodyMesh body = buildBodyMesh(spec, BodyLook::fromSeed(seed++));
    vertices = body.mesh->vertices().size();
    benchmark::DoNotOptimize(body.mesh.get());
  }
  state.counters["vertices"] = static_cast<double>(vertices);
}
BENCHMARK(BM_BuildBodyMesh)->Unit(benchmark::kMicrosecond);

// The CPU side of skinning a crowd each frame: reading every bone and
// working out its matrix.
void BM_SkinPalettes(benchmark::State& state) {
  World world;
  buildCrowd(world, Figures::Skinned);
  std::vector<SkinnedMeshRenderer*> bodies;
  world.forEachObject([&](SceneObject& o) {
    if (auto* b = o.getComponent<SkinnedMeshRenderer>()) bodies.push_back(b);
  });
  // Done before the timed loop, so the result holds the palettes alone.
  for (SkinnedMeshRenderer* b : bodies) b->prepare();
  std::uint32_t frame = 1;
  for (auto _ : state) {
    // Each iteration asks for a frame number not used before, so it stands for one new frame of
    // the crowd. The time is for all the bodies together; divide by the bodies counter for one.
    ++frame;
    for (SkinnedMeshRenderer* b : bodies) benchmark::DoNotOptimize(b->palette(frame).data());
  }
  state.counters["bodies"] = static_cast<double>(bodies.size());
}
BENCHMARK(BM_SkinPalettes)->Unit(benchmark::kMicrosecond);

void BM_DrawCrowdSoftware(benchmark::State& state) {
  SdlPlatform* platform = window(state);
  if (!platform) return;
  World world;
  buildCrowd(world, static_cast<Figures>(state.range(0)));
  for (auto _ : state) {
    platform->pumpEvents();
    world.step(1.0f / 60.0f);
    platform->present();
  }
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
// 0: box figures, 1: skinned bodies, 2: skinned bodies among 48 stains.
BENCHMARK(BM_DrawCrowdSoftware)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

}  // namespace
}  // namespace gs

BENCHMARK_MAIN();
