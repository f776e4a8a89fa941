// The world's animation phase: after every component's frame update, each
// enabled animation controller advances, calls its state behaviours, writes
// its bones, hands root motion to its owner and runs its IK passes
// (animator.h). Controllers join and leave as they are enabled and disabled.
// Controllers playing a clip at the same time as another share its sampling
// (clip_sample_cache.h), and every controller blends its pose in the same
// buffers (pose_buffers.h).
//
// Depends on: animator.h, clip_sample_cache.h, pose_buffers.h, core/world.h.
#pragma once

#include <vector>

#include "engine/anim/clip_sample_cache.h"
#include "engine/anim/pose_buffers.h"
#include "engine/core/world.h"

namespace gs {

class Animator;

class AnimationSystem final : public WorldSystem {
 public:
  explicit AnimationSystem(World&) {}
  int order() const override { return 0; }
  void animate(float frameSeconds) override;

  void add(Animator& animator);
  void remove(Animator& animator);
  std::size_t animatorCount() const;

 private:
  std::vector<Animator*> animators_;  // null where one left mid-phase
  ClipSampleCache samples_;           // this phase's clip samples
  PoseBuffers buffers_;               // and pose blending buffers
  bool running_ = false;
};

}  // namespace gs
