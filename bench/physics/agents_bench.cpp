// 200 navigation agents crossing a 100 m × 100 m level with obstacles, each
// with the physics a zombie carries (a kinematic body with its capsule and
// a sensor trigger): milliseconds per 20 ms frame and per agent.
//
// Two clocks: wall time, and the thread's own CPU time. Other engineers
// compile on the same machine, so a pinned core is shared and wall time
// includes their slices; the CPU time is what the step itself costs.
#include <benchmark/benchmark.h>
#include <time.h>

#include <chrono>
#include <vector>

#include "engine/core/world.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/navigation_system.h"
#include "engine/core/random.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace gs {
namespace {

// The game's seedable generator, so every run builds and casts the same;
// bounds are taken as floats.
float uniform(RandomSource& r, float lo, float hi) { return r.range(lo, hi); }

double threadCpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

void addBox(World& w, Vec3 at, Vec3 size) {
  SceneObject& o = w.create("Obstacle");
  o.transform().setPosition(at);
  o.addComponent<BoxCollider>().setSize(size);
}

void BM_TwoHundredAgentsCrossing(benchmark::State& state) {
  const int agents = static_cast<int>(state.range(0));
  World world{ProjectSettings::project()};
  RandomSource rng(777);
  addBox(world, {0, -0.5f, 0}, {100, 1, 100});
  // Pillars and short walls over the middle of the level.
  for (int i = 0; i < 60; ++i)
    addBox(world, {uniform(rng, -35, 35), 1, uniform(rng, -35, 35)}, {uniform(rng, 1, 6), 2, uniform(rng, 1, 6)});
  NavigationSystem& nav = world.system<NavigationSystem>();
  if (std::string err = nav.build(NavMeshBuildSettings{}); !err.empty()) {
    state.SkipWithError(err.c_str());
    return;
  }
  int aiEntity = world.settings().layerNamed("AI Entity");
  std::vector<NavMeshAgent*> crowd;
  std::vector<Vec3> goals;
  for (int i = 0; i < agents; ++i) {
    // Half start on the west edge heading east, half the other way.
    bool west = i % 2 == 0;
    Vec3 start{west ? -45.0f : 45.0f, 0, uniform(rng, -45, 45)};
    Vec3 goal{west ? 45.0f : -45.0f, 0, uniform(rng, -45, 45)};
    SceneObject& z = world.create("Zombie");
    z.setLayer(aiEntity);
    z.transform().setPosition(start);
    auto& rb = z.addComponent<Rigidbody>();
    rb.setIsKinematic(true);
    auto& body = z.addComponent<CapsuleCollider>();
    body.setCenter({0, 1, 0});
    body.setRadius(0.4f);
    body.setHeight(1.8f);
    SceneObject& sensor = world.create("Sensor", &z.transform());
    sensor.transform().setLocalPosition({0, 1.6f, 0});
    auto& sphere = sensor.addComponent<SphereCollider>();
    sphere.setIsTrigger(true);
    sphere.setRadius(5.0f);
    auto& a = z.addComponent<NavMeshAgent>();
    a.setRadius(0.4f);
    a.setSpeed(uniform(rng, 2, 4));
    a.setDestination(goal);
    crowd.push_back(&a);
    goals.push_back(goal);
  }
  // Let the first paths be planned before timing.
  for (int i = 0; i < 10; ++i) world.step(0.02f);

  double seconds = 0, cpuSeconds = 0;
  std::int64_t frames = 0;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    double c0 = threadCpuSeconds();
    world.step(0.02f);
    cpuSeconds += threadCpuSeconds() - c0;
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    ++frames;
    state.PauseTiming();
    // Arrived agents turn round and cross back.
    for (std::size_t i = 0; i < crowd.size(); ++i)
      if (!crowd[i]->pathPending() && crowd[i]->remainingDistance() < 1.0f) {
        goals[i].x = -goals[i].x;
        crowd[i]->setDestination(goals[i]);
      }
    state.ResumeTiming();
  }
  PhysicsWorld& physics = world.system<PhysicsWorld>();
  state.counters["ms_per_step"] = seconds * 1e3 / static_cast<double>(frames);
  state.counters["us_per_agent"] = seconds * 1e6 / static_cast<double>(frames) / agents;
  state.counters["cpu_ms_per_step"] = cpuSeconds * 1e3 / static_cast<double>(frames);
  state.counters["cpu_us_per_agent"] = cpuSeconds * 1e6 / static_cast<double>(frames) / agents;
  state.counters["trigger_pairs"] = static_cast<double>(physics.touchingTriggerPairCount());
  state.counters["build_ms"] = nav.lastBuildMilliseconds();
}
// 20 s of game time: the crowds meet in the middle and pass each other.
BENCHMARK(BM_TwoHundredAgentsCrossing)->Arg(200)->Unit(benchmark::kMillisecond)->Iterations(1000);

}  // namespace
}  // namespace gs
