// Zombies in a walled arena with everything they use running headless: the
// full AI (senses, states, damage triggers), navigation with the crowd,
// physics with every ragdoll body and trigger, animation with the state
// links and look-at, and the layered sound. A player walks a circle through
// them, so some zombies patrol, some chase and strike. Reports milliseconds
// per 60 Hz frame (physics at 50 Hz) for 10, 50 and 200 zombies; the goal
// is 200 zombies under 4 ms per frame on one core.
#include <benchmark/benchmark.h>

#include "bench/ai/zombie_arena.h"

namespace gs {
namespace {

void BM_ZombieArena(benchmark::State& state) {
  bench::ZombieArena arena(static_cast<int>(state.range(0)));
  for (auto _ : state) arena.frame();
  // The reported time is the time of one frame.
  state.counters["zombies"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_ZombieArena)->Arg(10)->Arg(50)->Arg(200)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace
}  // namespace gs

BENCHMARK_MAIN();
