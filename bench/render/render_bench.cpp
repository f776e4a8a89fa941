// Render benchmarks: a yard of 2,000 boxes under 8 lights with 2,000
// particles. Building the draw lists (CPU, no device) and whole frames at
// 1280 x 720 through the window on Mesa's software renderer (under Xvfb when
// there is no display).
#include <benchmark/benchmark.h>

#include "display.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/quality_settings.h"
#include "engine/render/render_settings.h"
#include "engine/render/render_system.h"
#include "engine/render/screen.h"
#include "engine/render/sdl_platform.h"

namespace gs {
namespace {

// Measures one fixed scene in two ways: gathering its draw lists without a window, and stepping
// and presenting whole frames in one. Both cases fill a fresh World with the same builder before
// their timed loop, so the setup is not counted. The constants fix the load, and the counters
// report what was gathered or the size and rate of the frames.
constexpr int kBoxes = 2000;
constexpr int kLamps = 7;  // and the moon: 8 lights
constexpr int kParticleSystems = 4;
constexpr int kParticlesEach = 500;

// Places everything by arithmetic on the loop index, with no random numbers, so boxes, lamps and
// camera stand in the same places in each run.
void buildYard(World& world) {
  // The top quality level: every light and particle counts.
  QualitySettings::setQualityLevel(QualitySettings::levelCount() - 1);
  SceneObject& cam = world.create("Main Camera");
  cam.setTag("MainCamera");
  Camera& c = cam.addComponent<Camera>();
  c.farClipPlane = 150;
  cam.transform().setPosition({0, 6, -35});
  cam.transform().lookAt({0, 0, 10});

  SceneObject& moon = world.create("Moon");
  Light& m = moon.addComponent<Light>();
  m.lightType = LightType::Directional;
  m.intensity = 0.5f;
  moon.transform().setEulerAngles({40, -30, 0});
  for (int i = 0; i < kLamps; ++i) {
    SceneObject& lamp = world.create("Lamp");
    // Seven lamps from x = -30 to 30, with z cycling through 0, 5 and 10; lamp 4 stands at x = 10,
    // z = 5.
    lamp.transform().setPosition({-30.0f + 10.0f * i, 4, 5.0f * (i % 3)});
    Light& l = lamp.addComponent<Light>();
    l.color = {1, 0.7f, 0.4f, 1};
    l.intensity = 2;
    l.range = 14;
  }

  // The boxes share two materials and one mesh, so the scene has many objects but few distinct
  // resources.
  auto stone = std::make_shared<Material>(Shader::standard(), "stone");
  stone->setTexture("_MainTex", Texture::find("noise"));
  auto wood = std::make_shared<Material>(Shader::standard(), "wood");
  wood->setColor({0.55f, 0.4f, 0.25f, 1});
  MeshPtr box = Mesh::box();
  for (int i = 0; i < kBoxes; ++i) {
    SceneObject& o = world.create("Box");
    // A grid of 50 columns by 40 rows. Box 123 is column 23, row 2: x = -3, y = 0.9, z = -7,
    // turned by 51 degrees.
    int x = i % 50, z = i / 50;
    o.transform().setPosition({-37.5f + x * 1.5f, 0.5f + (i % 7) * 0.1f, -10.0f + z * 1.5f});
    o.transform().setEulerAngles({0, static_cast<float>((i * 37) % 90), 0});
    auto& r = o.addComponent<MeshRenderer>();
    r.mesh = box;
    // Multiples of 3 are wood, 667 of the 2,000; the other 1,333 are stone.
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
    ps.maxParticles = kParticlesEach;
    // With no further emission and a lifetime far longer than the run, the single burst below
    // keeps the particle count steady while frames are timed.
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
  // There is no window here to give the screen a size, so it is set by hand.
  Screen::setSize(1280, 720);
  World world;
  buildYard(world);
  RenderSystem& rs = world.system<RenderSystem>();
  // Kept across iterations, so the counters after the loop describe the last frame built.
  FrameDrawList frame;
  for (auto _ : state) {
    rs.buildFrame(frame);
    benchmark::DoNotOptimize(frame.views.data());
  }
  std::size_t drawn = frame.views.empty() ? 0 : frame.views[0].opaque.size();
  state.counters["drawItems"] = static_cast<double>(drawn);
  // Six vertices, two triangles, make a quad: 12,000 vertices count as 2,000.
  state.counters["particleQuads"] = frame.views.empty() ? 0.0 : static_cast<double>(frame.views[0].quadVertices.size() / 6);
  state.counters["lights"] = static_cast<double>(frame.lights.size());
}
BENCHMARK(BM_BuildDrawList)->Unit(benchmark::kMillisecond);

void BM_DrawFrameSoftware(benchmark::State& state) {
  std::string why = test::ensureDisplay();
  if (!why.empty()) {
    state.SkipWithError(why.c_str());
    return;
  }
  // Opened on the first call and kept for the later ones, as the library may call this function
  // repeatedly while it settles the iteration count. The released pointer is never deleted, and a
  // failed opening is remembered too.
  static SdlPlatform* platform = [] {
    WindowOptions o;
    // Waiting for the display's refresh would cap the frame rate and hide the cost of drawing.
    o.vsync = false;
    o.highDpi = false;
    std::string err;
    return SdlPlatform::create(o, &err).release();
  }();
  if (!platform) {
    state.SkipWithError("no window");
    return;
  }
  World world;
  buildYard(world);
  for (auto _ : state) {
    platform->pumpEvents();
    world.step(1.0f / 60.0f);
    platform->present();
  }
  // A rate counter is divided by the elapsed time, here wall time because of UseRealTime: 180
  // frames in 3 s give 60.
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["width"] = Screen::width();
  state.counters["height"] = Screen::height();
}
// Wall time is used because a software renderer may draw on threads of its own, which the main
// thread's CPU time would miss.
BENCHMARK(BM_DrawFrameSoftware)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

}  // namespace
}  // namespace gs

BENCHMARK_MAIN();
