// TimeManager: slow motion and its end.
#include "game/missions/time_manager.h"

#include "engine/core/world.h"

namespace gs {

GS_REGISTER_COMPONENT(TimeManager)

void TimeManager::describe(Describe<TimeManager>& d) {
  d.field("slowdownFactor", &TimeManager::slowdownFactor)
      .field("slowdownLength", &TimeManager::slowdownLength)
      .op("DoSlowmotion", &TimeManager::DoSlowmotion);
}

void TimeManager::DoSlowmotion() {
  world().setTimeScale(slowdownFactor);
  world().time().fixedDeltaTime = world().time().timeScale * kStepAtFullSpeed;
  stopRoutine(restore_);
  restore_ = startRoutine(restoreLater());
}

Routine TimeManager::restoreLater() {
  co_await wait_real_seconds(slowdownLength);
  // A pause or a result screen that stopped time meanwhile keeps its time scale.
  if (world().time().timeScale == slowdownFactor) world().setTimeScale(1.0f);
  restorePhysicsStep();
  restore_ = {};
}

void TimeManager::restorePhysicsStep() { world().time().fixedDeltaTime = world().settings().fixedStep; }

void TimeManager::onDisabled() {
  // Leaving in slow motion (a scene change) leaves the physics at its pace.
  if (!restore_) return;
  stopRoutine(restore_);
  restore_ = {};
  restorePhysicsStep();
}

}  // namespace gs
