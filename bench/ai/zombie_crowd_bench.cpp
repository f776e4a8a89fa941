// Zombies in a walled arena with everything they use running headless: the
// full AI (senses, states, damage triggers), navigation with the crowd,
// physics with every ragdoll body and trigger, animation with the state
// links and look-at, and the layered sound. A player walks a circle through
// them, so some zombies patrol, some chase and strike. Reports milliseconds
// per 60 Hz frame (physics at 50 Hz) for 10, 50 and 200 zombies; the goal
// is 200 zombies under 4 ms per frame on one core.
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

void BM_ZombieArena(benchmark::State& state) {
  bench::ZombieArena arena(static_cast<int>(state.range(0)));
  const double memoryBefore = memoryLoadNanoseconds();
  for (auto _ : state) arena.frame();
  // The reported time is the time of one frame.
  state.counters["zombies"] = static_cast<double>(state.range(0));
  state.counters["memory_ns_before"] = memoryBefore;
  state.counters["memory_ns_after"] = memoryLoadNanoseconds();
}
BENCHMARK(BM_ZombieArena)->Arg(10)->Arg(50)->Arg(200)->Unit(benchmark::kMillisecond)->MinTime(3.0);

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

}  // namespace
}  // namespace gs

BENCHMARK_MAIN();
