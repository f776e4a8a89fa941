// The world's animation phase: after every component's frame update, each
// enabled animation controller advances, calls its state behaviours, writes
// its bones, hands root motion to its owner and runs its IK passes
// (animator.h). Controllers join and leave as they are enabled and disabled.
//
// Depends on: animator.h, core/world.h.
#pragma once

#include <vector>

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
  bool running_ = false;
};

}  // namespace gs
