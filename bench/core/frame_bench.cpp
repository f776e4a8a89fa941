// Cost of the frame loop itself: components with per-frame and physics-step
// hooks, and many concurrent timed routines.
#include <benchmark/benchmark.h>

#include "engine/core/description.h"
#include "engine/core/world.h"

namespace gs::bench {

// Each hook does one small piece of arithmetic, so the measured time is mostly the cost of calling
// the hooks.
class Ticker : public Component {
  GS_COMPONENT(Ticker, Component)

 public:
  float value = 0;
  void frameUpdate() override { value += Time::deltaTime(); }
  void physicsStep() override { value *= 0.999f; }
};

// Never ends by itself. Each round waits 0.05 s, about three 60 Hz frames, and then one frame
// more. The sink is held by reference and must outlive the last resumption.
Routine pulse(float& sink) {
  for (;;) {
    co_await wait_seconds(0.05f);
    sink += 1;
    co_await next_frame();
  }
}

// One 60 Hz frame (with its 0.02 s physics steps) over N components.
void BM_FrameWithComponents(benchmark::State& state) {
  World world;
  const int n = static_cast<int>(state.range(0));
  // Components go on in tens: 10000 make 1000 objects. The counter divides by n, so n should be a
  // multiple of 10.
  for (int i = 0; i < n; i += 10) {
    SceneObject& o = world.create("Ticker");
    for (int k = 0; k < 10; ++k) o.addComponent<Ticker>();
  }
  // One untimed step keeps first-frame work out of the measurement.
  world.step(1.0f / 60.0f);
  for (auto _ : state) world.step(1.0f / 60.0f);
  // Inverting the rate gives time per component: a frame of 100 microseconds over 10000 components
  // is 10 ns.
  state.counters["ns_per_component"] = benchmark::Counter(
      state.iterations() * static_cast<double>(n), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameWithComponents)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_FrameWithRoutines(benchmark::State& state) {
  World world;
  const int n = static_cast<int>(state.range(0));
  float sink = 0;
  SceneObject& o = world.create("Owner");
  Ticker& owner = o.addComponent<Ticker>();
  // All routines start together with equal waits, so they resume in the same frames and the figure
  // averages busy and idle ones.
  for (int i = 0; i < n; ++i) owner.startRoutine(pulse(sink));
  for (auto _ : state) world.step(1.0f / 60.0f);
  benchmark::DoNotOptimize(sink);
  state.counters["ns_per_routine"] = benchmark::Counter(
      state.iterations() * static_cast<double>(n), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameWithRoutines)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace gs::bench

using gs::bench::Ticker;
GS_REGISTER_COMPONENT(Ticker)

BENCHMARK_MAIN();
