// The whole game in the Arena with the autoplay bot playing, as ./play
// --autoplay runs it: the Arena scene with every component of the game (AI,
// navigation, physics, animation, sound, weapons, the player, the HUD), the
// bot touching the controls. Reports the wall and CPU time of each 1/60 s
// frame after a warm-up as median and 99th percentile, in milliseconds:
//   - headless (no window, null audio), with 15 zombies (the Arena as it
//     is), 50 and 200 (the Arena's horde brings the extra ones in along its
//     two patrol routes);
//   - the same drawn at 1280 x 720 by Mesa's software renderer in a window
//     (under a private Xvfb when there is no display; skipped with a message
//     when neither works).
//
// Every frame measured is a frame of the fight at its stated size: the
// Arena's horde replaces each zombie the bot kills (held at the size, not
// growing). The player cannot die (its
// health is topped up between frames; every blow still lands, hurts, slows
// and sounds), because the game-over stops game time. That upkeep happens
// between frames and is not timed.
//
// Run: tools/run-benchmarks game     (or build/release/bench/game/gs_game_bench
//      with --benchmark_filter=Headless/200 etc.; GS_BENCH_FRAMES=N measures
//      N frames per case instead of the default).
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/game_setup.h"
#include "display.h"
#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/paths.h"
#include "engine/core/random.h"
#include "engine/core/scene_loader.h"
#include "engine/core/world.h"
#include "engine/nav/nav_mesh.h"
#include "engine/render/sdl_platform.h"
#include "game/arena/arena_horde.h"
#include "game/autoplay/autoplay_bot.h"
#include "game/player/character_manager.h"

namespace gs {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kWarmUpFrames = 300;          // 5 s: navigation built, zombies on their way
constexpr int kHeadlessFrames = 3600;       // 60 s of game time measured
constexpr int kDrawnFrames = 1200;          // 20 s

int measuredFrames(int fallback) {
  if (const char* env = std::getenv("GS_BENCH_FRAMES")) {
    int n = std::atoi(env);
    if (n > 0) return n;
  }
  return fallback;
}

double threadCpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

double percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  std::size_t i = static_cast<std::size_t>(std::ceil(p * static_cast<double>(v.size()))) - 1;
  return v[std::min(i, v.size() - 1)];
}

class ArenaRun {
 public:
  explicit ArenaRun(int zombies) : wanted_(zombies) {
    Random::seed(7);
    ProjectSettings settings;
    error_ = ProjectSettings::load(contentPath("settings/project.json"), settings);
    if (!error_.empty()) return;
    world_ = std::make_unique<World>(std::move(settings));
    connectParticlesToPhysics();  // as in the game
    error_ = world_->loadSceneNow("Arena");
    if (!error_.empty()) return;
    player_ = world_->findObjectOfType<CharacterManager>();
    horde_ = world_->findObjectOfType<ArenaHorde>();
    if (!player_ || !horde_) {
      error_ = "the Arena has no player or no horde";
      return;
    }
    horde_->size = horde_->maxSize = wanted_;
    horde_->growEvery = 0;
    SceneObject& bot = world_->create("Autoplay Bot");
    bot_ = &bot.addComponent<AutoplayBot>();
  }

  const std::string& error() const { return error_; }
  World& world() { return *world_; }
  const AutoplayBot& bot() const { return *bot_; }

  // Keeps the player alive; between frames.
  void upkeep() { player_->_health = 100.0f; }
  int aliveZombies() const { return horde_->alive(); }

 private:
  int wanted_;
  std::string error_;
  std::unique_ptr<World> world_;
  CharacterManager* player_ = nullptr;
  ArenaHorde* horde_ = nullptr;
  AutoplayBot* bot_ = nullptr;
};

// Runs the warm-up, then one benchmark iteration per measured frame.
void runFrames(benchmark::State& state, ArenaRun& run, Platform& platform) {
  if (!run.error().empty()) {
    state.SkipWithError(run.error().c_str());
    return;
  }
  for (int i = 0; i < kWarmUpFrames; ++i) {
    run.upkeep();
    platform.pumpEvents();
    run.world().step(kFrame);
    platform.present();
  }
  int killsBefore = run.bot().kills();
  std::vector<double> wall, cpu;
  double aliveSum = 0;
  wall.reserve(static_cast<std::size_t>(state.max_iterations));
  cpu.reserve(static_cast<std::size_t>(state.max_iterations));
  for (auto _ : state) {
    state.PauseTiming();
    run.upkeep();
    aliveSum += run.aliveZombies();
    state.ResumeTiming();
    auto t0 = std::chrono::steady_clock::now();
    double c0 = threadCpuSeconds();
    platform.pumpEvents();
    run.world().step(kFrame);
    platform.present();
    double c1 = threadCpuSeconds();
    auto t1 = std::chrono::steady_clock::now();
    wall.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
    cpu.push_back((c1 - c0) * 1000.0);
  }
  state.counters["wall_p50_ms"] = percentile(wall, 0.50);
  state.counters["wall_p99_ms"] = percentile(wall, 0.99);
  state.counters["cpu_p50_ms"] = percentile(cpu, 0.50);
  state.counters["cpu_p99_ms"] = percentile(cpu, 0.99);
  state.counters["alive"] = wall.empty() ? 0.0 : aliveSum / static_cast<double>(wall.size());
  state.counters["kills"] = run.bot().kills() - killsBefore;
}

// The game's chatter (the bot's kill count) stays out of the report; lines
// that tell of a fault are shown.
bool isFaultLine(std::string_view line) {
  for (const char* word : {"error", "Error", "failed", "cannot", "damaged", "unknown"})
    if (line.find(word) != std::string_view::npos) return true;
  return false;
}
const int kQuietLog = [] {
  setLogToStderr(false);
  return addLogListener([](std::string_view line) {
    if (isFaultLine(line)) std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
  });
}();

void BM_ArenaHeadless(benchmark::State& state) {
  Application::setHeadless(true);
  HeadlessPlatform platform;
  ArenaRun run(static_cast<int>(state.range(0)));
  runFrames(state, run, platform);
}

// One window for every drawn case; closed before the display goes away.
std::unique_ptr<SdlPlatform> g_window;

SdlPlatform* drawnWindow(std::string& why) {
  static std::string error;
  static bool opened = [] {
    error = test::ensureDisplay();
    if (!error.empty()) return false;
    // The sound is mixed as in the game, into a device that plays nowhere.
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    WindowOptions o;
    o.width = 1280;
    o.height = 720;
    o.vsync = false;
    o.highDpi = false;
    o.resizable = false;
    g_window = SdlPlatform::create(o, &error);
    return g_window != nullptr;
  }();
  why = error;
  return opened ? g_window.get() : nullptr;
}

void BM_ArenaDrawn(benchmark::State& state) {
  std::string why;
  SdlPlatform* platform = drawnWindow(why);
  if (!platform) {
    state.SkipWithError(("not drawn, no display: " + why).c_str());
    return;
  }
  Application::setHeadless(false);
  ArenaRun run(static_cast<int>(state.range(0)));
  runFrames(state, run, *platform);
  state.SetLabel(platform->rendererDescription());
}

void cases(benchmark::internal::Benchmark* b, int frames) {
  b->ArgName("zombies")->Arg(15)->Arg(50)->Arg(200)->Iterations(measuredFrames(frames));
  b->Unit(benchmark::kMillisecond)->UseRealTime();
}

BENCHMARK(BM_ArenaHeadless)->Apply([](benchmark::internal::Benchmark* b) { cases(b, kHeadlessFrames); });
BENCHMARK(BM_ArenaDrawn)->Apply([](benchmark::internal::Benchmark* b) { cases(b, kDrawnFrames); });

}  // namespace
}  // namespace gs

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  gs::g_window.reset();
  return 0;
}
