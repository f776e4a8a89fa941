// The whole game in the Arena with the autoplay bot playing, as ./play
// --autoplay runs it: the Arena scene with every component of the game (AI,
// navigation, physics, animation, sound, weapons, the player, the HUD), the
// bot touching the controls. Reports the wall and CPU time of each 1/60 s
// frame after a warm-up as median and 99th percentile, in milliseconds:
//   - headless (no window, null audio), with 15 zombies (the Arena as it
//     is), 50 and 200 (the extra ones are copies of the four zombie
//     templates placed along the Arena's two patrol routes);
//   - the same drawn at 1280 x 720 by Mesa's software renderer in a window
//     (under a private Xvfb when there is no display; skipped with a message
//     when neither works).
//
// So that every frame measured is a frame of the fight at its stated size,
// the run keeps the numbers up the way a spawner would: a zombie the bot has
// killed lies for a few seconds, is removed and a fresh one of its kind
// enters on a patrol route far from the player. The player cannot die (its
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
#include <unordered_map>
#include <vector>

#include "display.h"
#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/paths.h"
#include "engine/core/random.h"
#include "engine/core/scene_loader.h"
#include "engine/core/world.h"
#include "engine/nav/nav_mesh.h"
#include "engine/physics/physics.h"
#include "engine/render/particle_system.h"
#include "engine/render/sdl_platform.h"
#include "game/ai/ai_waypoint_network.h"
#include "game/ai/ai_zombie_state_machine.h"
#include "game/autoplay/autoplay_bot.h"
#include "game/player/character_manager.h"

namespace gs {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kWarmUpFrames = 300;          // 5 s: navigation built, zombies on their way
constexpr int kHeadlessFrames = 3600;       // 60 s of game time measured
constexpr int kDrawnFrames = 1200;          // 20 s
constexpr float kCorpseSeconds = 5.0f;      // a killed zombie lies this long before it is replaced
constexpr float kSpawnClearance = 15.0f;    // metres from the player a replacement enters at least
const char* const kVariants[] = {"zombie_walker", "zombie_limper", "zombie_crawler", "zombie_fast"};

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

// A place on one of the patrol routes: along the legs between waypoints,
// spread by the golden ratio, snapped to the navigation mesh.
struct RouteSpot {
  AIWaypointNetwork* network = nullptr;
  Vec3 position;
};

class ArenaRun {
 public:
  explicit ArenaRun(int zombies) : wanted_(zombies) {
    Random::seed(7);
    ProjectSettings settings;
    error_ = ProjectSettings::load(contentPath("settings/project.json"), settings);
    if (!error_.empty()) return;
    world_ = std::make_unique<World>(std::move(settings));
    // Particles collide with the physics world, as in the game.
    ParticleSystem::setCollisionQuery([](Vec3 from, Vec3 to, int mask, ParticleHit& out) {
      Vec3 d = to - from;
      float length = d.magnitude();
      RaycastHit hit;
      if (length <= 0 || !Physics::raycast(from, d / length, hit, length, mask, QueryTriggerInteraction::Ignore))
        return false;
      out = {hit.point, hit.normal, hit.gameObject()};
      return true;
    });
    error_ = world_->loadSceneNow("Arena");
    if (!error_.empty()) return;
    for (AIWaypointNetwork* n : world_->findObjectsOfType<AIWaypointNetwork>()) networks_.push_back(n);
    if (networks_.empty()) {
      error_ = "the Arena has no patrol routes";
      return;
    }
    player_ = world_->findObjectOfType<CharacterManager>();
    if (!player_) {
      error_ = "the Arena has no player";
      return;
    }
    int have = static_cast<int>(world_->findObjectsOfType<AIZombieStateMachine>().size());
    for (int i = have; i < wanted_; ++i)
      if (!spawn(i, 0.0f)) return;
    SceneObject& bot = world_->create("Autoplay Bot");
    bot_ = &bot.addComponent<AutoplayBot>();
  }

  const std::string& error() const { return error_; }
  World& world() { return *world_; }
  const AutoplayBot& bot() const { return *bot_; }

  // Keeps the player alive and the fight at its size; between frames.
  void upkeep() {
    player_->_health = 100.0f;
    double now = world_->time().time;
    for (AIZombieStateMachine* z : world_->findObjectsOfType<AIZombieStateMachine>()) {
      if (z->health() > 0) continue;
      SceneObject& root = z->transform().root().gameObject();
      auto [it, fresh] = deaths_.try_emplace(root.id(), now);
      if (!fresh && now - it->second >= kCorpseSeconds) {
        deaths_.erase(it);
        world_->destroy(&root);
        ++replaced_;
        spawn(next_++, kSpawnClearance);
      }
    }
  }

  int aliveZombies() const {
    int n = 0;
    for (AIZombieStateMachine* z : world_->findObjectsOfType<AIZombieStateMachine>())
      if (z->health() > 0) ++n;
    return n;
  }
  int replaced() const { return replaced_; }

 private:
  RouteSpot spotFor(int index) const {
    RouteSpot s;
    s.network = networks_[static_cast<std::size_t>(index) % networks_.size()];
    std::vector<Vec3> points;
    for (const Ref<Transform>& w : s.network->Waypoints)
      if (w) points.push_back(w->position());
    if (points.empty()) return s;
    // Golden-ratio steps spread any number of zombies evenly along the loop.
    double along = std::fmod(static_cast<double>(index) * 0.6180339887, 1.0) * static_cast<double>(points.size());
    std::size_t leg = static_cast<std::size_t>(along) % points.size();
    float t = static_cast<float>(along - std::floor(along));
    Vec3 a = points[leg], b = points[(leg + 1) % points.size()];
    s.position = a + (b - a) * t;
    return s;
  }

  // Adds zombie number `index` (its kind in turn), at least `clearance`
  // metres from the player.
  bool spawn(int index, float clearance) {
    Vec3 playerAt = player_->transform().position();
    for (int attempt = 0; attempt < 64; ++attempt) {
      RouteSpot s = spotFor(index + attempt * 7);
      NavMeshHit hit;
      if (!s.network || !NavMesh::samplePosition(s.position, hit, 3.0f)) continue;
      if (distance(hit.position, playerAt) < clearance) continue;
      std::string why;
      SceneObject* root = SceneLoader::instantiate(*world_, kVariants[index % 4], hit.position,
                                                   Quat::euler(0, static_cast<float>((index * 73) % 360), 0),
                                                   nullptr, &why);
      if (!root) {
        error_ = "cannot add a zombie: " + why;
        return false;
      }
      root->setName("Zombie " + std::to_string(index + 1));
      auto* z = root->getComponentInChildren<AIZombieStateMachine>();
      if (!z) {
        error_ = std::string("the template ") + kVariants[index % 4] + " has no zombie state machine";
        return false;
      }
      z->_waypointNetwork.reset(s.network);
      z->_randomPatrol = index % 2 == 0;
      return true;
    }
    error_ = "no place on the patrol routes for a zombie";
    return false;
  }

  int wanted_;
  int next_ = 1000;
  int replaced_ = 0;
  std::string error_;
  std::unique_ptr<World> world_;
  std::vector<AIWaypointNetwork*> networks_;
  CharacterManager* player_ = nullptr;
  AutoplayBot* bot_ = nullptr;
  std::unordered_map<ObjectId, double> deaths_;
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
