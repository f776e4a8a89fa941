// Ray casts against a level of 500 boxes, and 20 ragdolls of 11 bones each
// falling onto the floor, in milliseconds per batch and per physics step.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/physics/character_joint.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace gs {
namespace {

// The game's seedable generator, so every run builds and casts the same;
// bounds are taken as floats.
float uniform(RandomSource& r, float lo, float hi) { return r.range(lo, hi); }

void addBox(World& w, Vec3 at, Vec3 size, Vec3 euler = {}) {
  SceneObject& o = w.create("Box");
  o.transform().setPosition(at);
  o.transform().setEulerAngles(euler);
  o.addComponent<BoxCollider>().setSize(size);
}

struct Cast {
  Vec3 from, dir;
};

// A floor with 499 boxes on it, and 10,000 rays across it, mostly level.
std::vector<Cast> fillBoxScene(World& world) {
  RandomSource rng(12345);
  addBox(world, {0, -0.5f, 0}, {100, 1, 100});
  for (int i = 0; i < 499; ++i)
    addBox(world, {uniform(rng, -50, 50), uniform(rng, 0, 3), uniform(rng, -50, 50)},
           {uniform(rng, 0.5f, 3), uniform(rng, 0.5f, 4), uniform(rng, 0.5f, 3)}, {0, uniform(rng, 0, 90), 0});
  world.step(0.02f);
  std::vector<Cast> casts(10000);
  for (Cast& c : casts) {
    c.from = {uniform(rng, -50, 50), uniform(rng, 0.5f, 2), uniform(rng, -50, 50)};
    c.dir = Vec3{uniform(rng, -1, 1), uniform(rng, -0.3f, 0.1f), uniform(rng, -1, 1)}.normalized();
  }
  return casts;
}

// Casts every ray of the box scene each iteration; the time per iteration
// is the time of 10,000 rays.
template <class CastOne>
void castThroughBoxScene(benchmark::State& state, const CastOne& castOne) {
  World world{ProjectSettings::project()};
  const std::vector<Cast> casts = fillBoxScene(world);
  int hits = 0;
  for (auto _ : state)
    for (const Cast& c : casts) hits += castOne(c);
  benchmark::DoNotOptimize(hits);
  state.counters["hit_share"] = static_cast<double>(hits) / (static_cast<double>(state.iterations()) * 10000);
}

void BM_RaycastsAgainst500Boxes(benchmark::State& state) {
  castThroughBoxScene(state, [](const Cast& c) {
    RaycastHit hit;
    return Physics::raycast(c.from, c.dir, hit, 100.0f);
  });
}
BENCHMARK(BM_RaycastsAgainst500Boxes)->Unit(benchmark::kMillisecond);

// The same rays as a query after the nearest hit a filter keeps (the
// zombies' sight and the player's shots): the ray gets shorter as it finds
// hits, and what lies beyond is never looked at.
void BM_FilteredRaycastsAgainst500Boxes(benchmark::State& state) {
  auto keepAll = [](const RaycastHit&) { return true; };
  castThroughBoxScene(state, [&](const Cast& c) {
    RaycastHit hit;
    return Physics::raycastFiltered(c.from, c.dir, hit, 100.0f, Physics::kDefaultRaycastLayers,
                                    QueryTriggerInteraction::Ignore, keepAll);
  });
}
BENCHMARK(BM_FilteredRaycastsAgainst500Boxes)->Unit(benchmark::kMillisecond);

// One ragdoll: pelvis, spine, head, two arms of two bones, two legs of two.
void addRagdoll(World& w, Vec3 at) {
  struct Bone {
    const char* name;
    int parent;
    Vec3 offset;   // from the parent bone
    float length;  // metres, upwards (spine, head) or hanging (limbs)
    float radius;
    bool upwards;
  };
  static const Bone kBones[11] = {
      {"Pelvis", -1, {0, 0, 0}, 0.3f, 0.15f, true},          {"Spine", 0, {0, 0.25f, 0}, 0.5f, 0.15f, true},
      {"Head", 1, {0, 0.55f, 0}, 0.25f, 0.12f, true},        {"UpperArmL", 1, {-0.25f, 0.45f, 0}, 0.3f, 0.06f, false},
      {"LowerArmL", 3, {0, -0.32f, 0}, 0.3f, 0.05f, false},  {"UpperArmR", 1, {0.25f, 0.45f, 0}, 0.3f, 0.06f, false},
      {"LowerArmR", 5, {0, -0.32f, 0}, 0.3f, 0.05f, false},  {"UpperLegL", 0, {-0.12f, -0.1f, 0}, 0.45f, 0.08f, false},
      {"LowerLegL", 7, {0, -0.47f, 0}, 0.45f, 0.07f, false}, {"UpperLegR", 0, {0.12f, -0.1f, 0}, 0.45f, 0.08f, false},
      {"LowerLegR", 9, {0, -0.47f, 0}, 0.45f, 0.07f, false},
  };
  std::vector<SceneObject*> made;
  for (const Bone& b : kBones) {
    Transform* parent = b.parent >= 0 ? &made[b.parent]->transform() : nullptr;
    SceneObject& o = w.create(b.name, parent);
    if (parent) o.transform().setLocalPosition(b.offset);
    else o.transform().setPosition(at);
    auto& cap = o.addComponent<CapsuleCollider>();
    cap.setRadius(b.radius);
    cap.setHeight(b.length);
    cap.setCenter({0, b.upwards ? b.length * 0.5f : -b.length * 0.5f, 0});
    o.addComponent<Rigidbody>().setMass(b.parent < 0 ? 10.0f : 4.0f);
    if (b.parent >= 0) {
      auto& j = o.addComponent<CharacterJoint>();
      j.connectedBody = made[b.parent]->getComponent<Rigidbody>();
      j.lowTwistLimit = -30;
      j.highTwistLimit = 60;
      j.swing1Limit = 40;
      j.swing2Limit = 40;
      j.refresh();
    }
    made.push_back(&o);
  }
}

void BM_TwentyRagdollsFalling(benchmark::State& state) {
  World world{ProjectSettings::project()};
  addBox(world, {0, -0.5f, 0}, {100, 1, 100});
  for (int i = 0; i < 20; ++i) addRagdoll(world, {static_cast<float>(i % 5) * 3, 2.0f + (i / 5), (i / 5) * 3.0f});
  PhysicsWorld& physics = world.system<PhysicsWorld>();
  for (auto _ : state) world.step(0.02f);
  // The time per iteration is the time of one physics step (one 20 ms frame).
  state.counters["bodies"] = static_cast<double>(physics.dynamicBodyCount());
}
// Three seconds of game time: the fall, the impact and the settling.
BENCHMARK(BM_TwentyRagdollsFalling)->Unit(benchmark::kMillisecond)->Iterations(150);

}  // namespace
}  // namespace gs

BENCHMARK_MAIN();
