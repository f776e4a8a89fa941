// The renderer's fly-through benchmark: a camera flies a fixed path through
// a scene at 1280 x 720 in a window drawn by the machine's OpenGL (Mesa's
// software renderer under Xvfb here), with the game running as it does in
// play, and the frame rate is printed. tools/bench-town runs it beside
// OpenArena's timedemo and prints both rates and their ratio.
//
//   gs_flight_bench --scene stress|Arena|Environment [--frames N] [--warm-up N]
//
// "stress" is the generated town of bench/render/stress_town.h; the others
// are content scenes, their cameras switched off for the flight camera.
// The Arena's path circles the compound and crosses it; the town's visits
// its district centres in order. Every run draws the same poses: frame i of
// N is at fraction i / N of the path, whatever the frame time.
//
// Prints one line:
//   flight scene=S frames=N seconds=T fps=F present_ms=P build_ms=B drawn=D draws=C lights=L
// present_ms: mean time to put the frame on the window (where the software
// renderer does most of its rasterising); build_ms: mean time to build the
// draw lists along the same path (culling, sorting, light choice), measured
// in a separate pass; drawn: mean draw items of the flight camera; draws:
// the mean instanced draws they take; lights: the mean lights in use.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/game_setup.h"
#include "display.h"
#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/paths.h"
#include "engine/core/project_settings.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/render/sdl_platform.h"
#include "flight_path.h"
#include "stress_town.h"

namespace gs::bench {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kEye = 1.7f;  // metres above the ground

using Clock = std::chrono::steady_clock;
double msSince(Clock::time_point t0) { return std::chrono::duration<double, std::milli>(Clock::now() - t0).count(); }

struct Options {
  std::string scene = "stress";
  int frames = 900;
  int warmUp = 60;
};

bool parse(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    bool hasValue = i + 1 < argc;
    if (a == "--scene" && hasValue) o.scene = argv[++i];
    else if (a == "--frames" && hasValue) o.frames = std::atoi(argv[++i]);
    else if (a == "--warm-up" && hasValue) o.warmUp = std::atoi(argv[++i]);
    else return false;
  }
  return o.frames > 0 && o.warmUp >= 0;
}

// The Arena: round the compound inside its wall, then across it.
std::vector<Vec3> arenaRoute() {
  return {{-28, kEye, -28}, {28, kEye, -28}, {28, kEye, 28}, {-28, kEye, 28}, {-28, kEye, 0}, {28, kEye, 0}};
}

// The town: its district centres in order, at eye height.
std::string townRoute(World& world, std::vector<Vec3>& route) {
  for (const char* place : {"Centre_Residential", "Centre_Shops", "Centre_Industrial", "Centre_Checkpoint",
                            "Centre_Hospital", "Centre_Park"}) {
    SceneObject* o = world.find(place);
    if (!o) return std::string("the town has no object named ") + place;
    route.push_back(o->transform().position() + Vec3{0, kEye, 0});
  }
  return "";
}

// Switches the scene's own cameras off and adds the flight camera with the
// main camera's view settings.
Camera& takeOverCameras(World& world) {
  Camera* main = Camera::main();
  SceneObject& o = world.create("Flight Camera");
  Camera& flight = o.addComponent<Camera>();
  if (main) {
    flight.fieldOfView = main->fieldOfView;
    flight.nearClipPlane = main->nearClipPlane;
    flight.farClipPlane = main->farClipPlane;
    flight.cullingMask = main->cullingMask;
    flight.clearFlags = main->clearFlags;
    flight.backgroundColor = main->backgroundColor;
  }
  for (Camera* c : world.system<RenderSystem>().cameras())
    if (c != &flight) c->setEnabled(false);
  o.setTag("MainCamera");
  return flight;
}

int run(const Options& opt) {
  std::string why = test::ensureDisplay();
  if (!why.empty()) {
    std::fprintf(stderr, "gs_flight_bench: no display: %s\n", why.c_str());
    return 1;
  }
  ::setenv("SDL_AUDIODRIVER", "dummy", 0);
  WindowOptions wo;
  wo.width = 1280;
  wo.height = 720;
  wo.vsync = false;
  wo.highDpi = false;
  wo.resizable = false;
  std::unique_ptr<SdlPlatform> window = SdlPlatform::create(wo, &why);
  if (!window) {
    std::fprintf(stderr, "gs_flight_bench: no window: %s\n", why.c_str());
    return 1;
  }
  Application::setHeadless(false);
  Random::seed(7);

  std::unique_ptr<World> world;
  std::vector<Vec3> route;
  Camera* camera = nullptr;
  if (opt.scene == "stress") {
    world = std::make_unique<World>();
    buildStressTown(*world);
    route = stressTownRoute();
    camera = Camera::main();
  } else {
    ProjectSettings settings;
    std::string err = ProjectSettings::load(contentPath("settings/project.json"), settings);
    if (err.empty()) {
      world = std::make_unique<World>(std::move(settings));
      connectParticlesToPhysics();
      err = world->loadSceneNow(opt.scene);
    }
    if (err.empty() && opt.scene == "Environment") err = townRoute(*world, route);
    if (err.empty() && opt.scene == "Arena") route = arenaRoute();
    if (err.empty() && route.empty()) err = "no flight path for the scene " + opt.scene;
    if (!err.empty()) {
      std::fprintf(stderr, "gs_flight_bench: %s\n", err.c_str());
      return 1;
    }
    camera = &takeOverCameras(*world);
    // A scene's start switches cameras on too (the flight over the town
    // before the first mission): after its first frame they are off again.
    world->step(kFrame);
    for (Camera* c : world->system<RenderSystem>().cameras())
      if (c != camera) c->setEnabled(false);
  }
  FlightPath path(route, false);
  Transform& eye = camera->transform();
  auto placeCamera = [&](int i, int n) {
    FlightPose pose = path.at(static_cast<float>(i) / static_cast<float>(std::max(n - 1, 1)));
    eye.setPosition(pose.position);
    eye.setForward(pose.forward);
  };

  // The warm-up flies the path's first poses: GPU copies uploaded, shaders
  // compiled, the game's start-up done.
  for (int i = 0; i < opt.warmUp; ++i) {
    placeCamera(i, opt.frames);
    window->pumpEvents();
    world->step(kFrame);
    window->present();
  }
  double presentMs = 0, drawnSum = 0, drawsSum = 0, lightsSum = 0;
  RenderSystem& rs = world->system<RenderSystem>();
  auto t0 = Clock::now();
  for (int i = 0; i < opt.frames; ++i) {
    placeCamera(i, opt.frames);
    window->pumpEvents();
    world->step(kFrame);
    auto p0 = Clock::now();
    window->present();
    presentMs += msSince(p0);
    const FrameDrawList& f = rs.lastFrame();
    for (const CameraView& v : f.views)
      if (v.camera == camera) {
        drawnSum += static_cast<double>(v.opaque.size() + v.transparent.size());
        drawsSum += static_cast<double>(v.opaqueBatches.size() + v.transparent.size());
      }
    lightsSum += static_cast<double>(f.lights.size());
  }
  double seconds = msSince(t0) / 1000.0;

  // The draw lists alone, along the same path.
  FrameDrawList scratch;
  auto b0 = Clock::now();
  for (int i = 0; i < opt.frames; ++i) {
    placeCamera(i, opt.frames);
    rs.buildFrame(scratch);
  }
  double buildMs = msSince(b0) / opt.frames;

  std::printf(
      "flight scene=%s frames=%d seconds=%.3f fps=%.2f present_ms=%.3f build_ms=%.3f drawn=%.1f draws=%.1f lights=%.1f\n",
      opt.scene.c_str(), opt.frames, seconds, opt.frames / seconds, presentMs / opt.frames, buildMs, drawnSum / opt.frames,
      drawsSum / opt.frames, lightsSum / opt.frames);
  std::fflush(stdout);
  world.reset();
  window.reset();
  return 0;
}

}  // namespace
}  // namespace gs::bench

int main(int argc, char** argv) {
  gs::bench::Options options;
  if (!gs::bench::parse(argc, argv, options)) {
    std::fprintf(stderr, "usage: gs_flight_bench [--scene stress|Arena|Environment] [--frames N] [--warm-up N]\n");
    return 2;
  }
  // The game's chatter stays out of the report.
  gs::setLogToStderr(false);
  return gs::bench::run(options);
}
