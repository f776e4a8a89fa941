// Zombies in a walled arena with everything they use running headless: the
// full AI (senses, states, damage triggers), navigation with the crowd,
// physics with every ragdoll body and trigger, animation with the state
// links and look-at, and the layered sound. A player walks a circle through
// them, so some zombies patrol, some chase and strike. Reports milliseconds
// per 60 Hz frame (physics at 50 Hz), mean, median and 99th percentile over
// the same ten seconds of game time, for 10, 50, 200 and 500 zombies, in the
// fixed arena and in one grown to keep the crowd's density.
//
// The crowd's frame reads several megabytes, so its time follows how fast
// memory answers; on a shared host that changes from one second to the
// next. Each arena run also reports what one load costs in a random walk
// through 4 MB, measured just before and just after its frames
// (memory_ns_before, memory_ns_after), so a slow run can be told from a
// slow host.
//
// Also what a zombie falling costs in a crowd of 200: its ragdoll's bodies
// turning dynamic and back, as a fall and a stand-up do (a frame hitch when
// it grows with the crowd).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <numeric>
#include <random>
#include <vector>

#include "bench/ai/zombie_arena.h"
#include "engine/core/scene_object.h"
#include "engine/physics/rigidbody.h"

namespace gs {
namespace {

// Nanoseconds per load of a walk through 4 MB in an order no prefetcher can
// guess: one cycle through every entry, in a shuffled order.
double memoryLoadNanoseconds() {
  static const std::vector<std::uint32_t> next = [] {
    std::vector<std::uint32_t> order(1u << 20);
    std::iota(order.begin(), order.end(), 0u);
    std::shuffle(order.begin(), order.end(), std::mt19937(1));
    std::vector<std::uint32_t> cycle(order.size());
    for (std::size_t i = 0; i < order.size(); ++i) cycle[order[i]] = order[(i + 1) % order.size()];
    return cycle;
  }();
  constexpr int kLoads = 200000;
  std::uint32_t at = 0;
  auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < kLoads; ++i) at = next[at];
  auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  benchmark::DoNotOptimize(at);
  return seconds * 1e9 / kLoads;
}

// The frames every crowd size is measured over: the same ten seconds of
// game time, so a large crowd is not measured on a shorter stretch of its
// play than a small one.
constexpr int kMeasuredFrames = 600;

// The arenas a crowd is measured in: the fixed one (a larger crowd stands
// closer) and one grown with the crowd, which keeps the density of 200 in
// the fixed arena.
enum ArenaKind : std::int64_t { kFixedArena = 0, kSameDensity = 1 };

float arenaScale(int zombies, std::int64_t kind) {
  return kind == kSameDensity ? bench::ZombieArena::sameDensityScale(zombies) : 1.0f;
}

double percentile(std::vector<double> sorted, double fraction) {
  std::sort(sorted.begin(), sorted.end());
  auto at = static_cast<std::size_t>(fraction * static_cast<double>(sorted.size() - 1) + 0.5);
  return sorted[at];
}

void BM_ZombieArena(benchmark::State& state) {
  const int zombies = static_cast<int>(state.range(0));
  bench::ZombieArena arena(zombies, 120, arenaScale(zombies, state.range(1)));
  const double memoryBefore = memoryLoadNanoseconds();
  std::vector<double> frames(kMeasuredFrames);
  double total = 0;
  for (auto _ : state) {
    for (double& ms : frames) {
      auto start = std::chrono::steady_clock::now();
      arena.frame();
      ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
      total += ms;
    }
    // The reported time is the mean time of one frame.
    state.SetIterationTime(total / kMeasuredFrames / 1e3);
  }
  const double median = percentile(frames, 0.5);
  const double p99 = percentile(frames, 0.99);
  state.counters["zombies"] = zombies;
  state.counters["arena_m"] = 2 * bench::ZombieArena::kHalf * arena.scale;
  state.counters["median_ms"] = median;
  state.counters["p99_ms"] = p99;
  state.counters["p99_per_median"] = p99 / median;
  state.counters["memory_ns_before"] = memoryBefore;
  state.counters["memory_ns_after"] = memoryLoadNanoseconds();
}
BENCHMARK(BM_ZombieArena)
    ->ArgNames({"zombies", "dense"})
    ->ArgsProduct({{10, 50, 200, 500}, {kFixedArena, kSameDensity}})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_RagdollInCrowd(benchmark::State& state) {
  bench::ZombieArena arena(static_cast<int>(state.range(0)));
  // The bones of each zombie that carry a body of the ragdoll.
  std::vector<std::vector<Rigidbody*>> ragdolls;
  arena.world.forEachObject([&](SceneObject& o) {
    if (o.name() != "Zombie") return;
    auto& parts = ragdolls.emplace_back();
    for (Rigidbody* body : o.getComponentsInChildren<Rigidbody>())
      if (body->gameObject().layer() == o.world().settings().layerNamed("AI Body Part")) parts.push_back(body);
  });
  std::size_t next = 0;
  for (auto _ : state) {
    for (Rigidbody* body : ragdolls[next]) body->setIsKinematic(false);
    for (Rigidbody* body : ragdolls[next]) body->setIsKinematic(true);
    next = (next + 1) % ragdolls.size();
  }
  state.counters["bodies"] = static_cast<double>(ragdolls.empty() ? 0 : ragdolls[0].size());
}
BENCHMARK(BM_RagdollInCrowd)->Arg(200)->Unit(benchmark::kMicrosecond);

// GS_CROWD_COUNT_ONLY=ZOMBIES[:dense] builds that crowd, lets it settle and
// runs GS_CROWD_COUNT_FRAMES frames (the measured 600 by default) inside
// countedFrames alone, for counting their instructions and cache misses
// with callgrind (--toggle-collect='*countedFrames*').
__attribute__((noinline)) void countedFrames(bench::ZombieArena& arena, int frames) {
  for (int i = 0; i < frames; ++i) arena.frame();
}

int countOnly(const char* what) {
  char* rest = nullptr;
  long zombies = std::strtol(what, &rest, 10);
  const bool dense = std::strcmp(rest, ":dense") == 0;
  if (zombies <= 0 || zombies > 100000 || (*rest != '\0' && !dense)) {
    std::fprintf(stderr, "GS_CROWD_COUNT_ONLY: expected ZOMBIES or ZOMBIES:dense, got '%s'\n", what);
    return 2;
  }
  long frames = kMeasuredFrames;
  if (const char* count = std::getenv("GS_CROWD_COUNT_FRAMES")) {
    frames = std::strtol(count, &rest, 10);
    if (frames <= 0 || frames > 1000000 || *rest != '\0') {
      std::fprintf(stderr, "GS_CROWD_COUNT_FRAMES: expected a count of frames, got '%s'\n", count);
      return 2;
    }
  }
  const int n = static_cast<int>(zombies);
  bench::ZombieArena arena(n, 120, arenaScale(n, dense ? kSameDensity : kFixedArena));
  countedFrames(arena, static_cast<int>(frames));
  std::printf("%d zombies, %ld frames\n", n, frames);
  return 0;
}

}  // namespace
}  // namespace gs

int main(int argc, char** argv) {
  if (const char* what = std::getenv("GS_CROWD_COUNT_ONLY")) return gs::countOnly(what);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
