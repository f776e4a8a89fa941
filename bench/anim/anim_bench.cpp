// The animation phase under load: 200 mannequins of 20 bones, each with two
// layers that are both in the middle of a cross-fade (four generated clips
// sampled and blended per skeleton). Reports seconds per skeleton per frame
// ("per_skeleton"); the goal is under 10 microseconds.
#include <benchmark/benchmark.h>

#include "engine/anim/animation_system.h"
#include "engine/anim/animator.h"
#include "engine/anim/skeleton.h"
#include "engine/core/world.h"

namespace gs {
namespace {

constexpr int kSkeletons = 200;

const char* kController = R"({
  "parameters": [{"name": "Go", "type": "trigger"}],
  "clips": {
    "walk": {"generator": "mannequin_walk"}, "run": {"generator": "mannequin_run"},
    "attack": {"generator": "mannequin_attack", "params": {"loop": true}}, "idle": {"generator": "mannequin_idle"}},
  "layers": [
    {"name": "BaseLayer", "states": [
      {"name": "Walk", "clip": "walk", "transitions": [{"to": "Run", "duration": 100000, "conditions": [{"parameter": "Go", "mode": "if"}]}]},
      {"name": "Run", "clip": "run"}]},
    {"name": "Upper Body", "weight": 0.7,
     "mask": ["Spine", "Chest", "UpperChest", "Neck", "Head", "LeftShoulder", "LeftUpperArm", "LeftLowerArm", "LeftHand",
              "RightShoulder", "RightUpperArm", "RightLowerArm", "RightHand"],
     "states": [
      {"name": "Idle", "clip": "idle", "transitions": [{"to": "Attack", "duration": 100000, "conditions": [{"parameter": "Go", "mode": "if"}]}]},
      {"name": "Attack", "clip": "attack"}]}]})";

struct Crowd {
  World world{ProjectSettings{}};
  std::vector<Animator*> animators;

  Crowd() {
    std::string err;
    auto controller = AnimatorController::fromJson(Json::parse(kController), "bench", "bench", &err);
    for (int i = 0; i < kSkeletons; ++i) {
      SceneObject& body = world.create("Body");
      body.transform().setPosition({static_cast<float>(i % 20) * 2, 0, static_cast<float>(i / 20) * 2});
      buildSkeleton(world, body.transform(), SkeletonSpec::mannequin());
      Animator& a = body.addComponent<Animator>();
      a.setController(controller);
      animators.push_back(&a);
    }
    // Start both layers' cross-fades (Go is used up by the base layer, so set
    // it again for the upper one) and let every clip get under way.
    auto& system = world.system<AnimationSystem>();
    system.animate(1 / 60.0f);
    for (Animator* a : animators) a->SetTrigger("Go");
    system.animate(1 / 60.0f);
    for (Animator* a : animators) a->SetTrigger("Go");
    for (int i = 0; i < 30; ++i) system.animate(1 / 60.0f);
  }
  bool allFading() const {
    for (Animator* a : animators)
      if (!a->IsInTransition(0) || !a->IsInTransition(1)) return false;
    return true;
  }
};

void AnimatePhase(benchmark::State& state) {
  Crowd crowd;
  if (!crowd.allFading()) {
    state.SkipWithError("the cross-fades are not under way");
    return;
  }
  auto& system = crowd.world.system<AnimationSystem>();
  for (auto _ : state) system.animate(1 / 60.0f);
  state.counters["per_skeleton"] =
      benchmark::Counter(kSkeletons, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(AnimatePhase)->Unit(benchmark::kMicrosecond);

// The same through the whole frame loop, reading every world position once
// afterwards as drawing would.
void FrameWithAnimation(benchmark::State& state) {
  Crowd crowd;
  float sink = 0;
  for (auto _ : state) {
    crowd.world.step(1 / 60.0f);
    for (Animator* a : crowd.animators) sink += a->GetBoneTransform(HumanBodyBones::Head)->position().y;
  }
  benchmark::DoNotOptimize(sink);
  state.counters["per_skeleton"] =
      benchmark::Counter(kSkeletons, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(FrameWithAnimation)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace gs

BENCHMARK_MAIN();
