// The animation phase of the frame: every enabled controller, in the order
// they were enabled.
#include "engine/anim/animation_system.h"

#include <algorithm>

#include "engine/anim/animator.h"

namespace gs {

void AnimationSystem::add(Animator& animator) {
  if (std::find(animators_.begin(), animators_.end(), &animator) == animators_.end())
    animators_.push_back(&animator);
}

void AnimationSystem::remove(Animator& animator) {
  auto it = std::find(animators_.begin(), animators_.end(), &animator);
  if (it == animators_.end()) return;
  // Mid-phase, leave a hole so the walk below keeps its place.
  if (running_) *it = nullptr;
  else animators_.erase(it);
}

std::size_t AnimationSystem::animatorCount() const {
  return static_cast<std::size_t>(std::count_if(animators_.begin(), animators_.end(), [](Animator* a) { return a; }));
}

void AnimationSystem::animate(float frameSeconds) {
  running_ = true;
  // Controllers enabled during the phase start with the next frame.
  std::size_t count = animators_.size();
  for (std::size_t i = 0; i < count; ++i)
    if (Animator* a = animators_[i]) a->update(frameSeconds, samples_, buffers_);
  running_ = false;
  samples_.clear();
  std::erase(animators_, nullptr);
}

}  // namespace gs
