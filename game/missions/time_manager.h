// TimeManager: the slow motion the scene asks for at a dramatic moment (the
// kill that reaches the mission's target). Time runs at `slowdownFactor`
// with the physics stepping as finely, for `slowdownLength` seconds of real
// time; then time and physics return to their usual pace, unless something
// else (a pause, a result screen) has set the time scale meanwhile.
//
// Scene data: {"type": "TimeManager", "slowdownFactor": 0.05, "slowdownLength": 2}
//
// Depends on: core.
#pragma once

#include "engine/core/description.h"

namespace gs {

class TimeManager : public Component {
  GS_COMPONENT(TimeManager, Component)

 public:
  static void describe(Describe<TimeManager>& d);
  static constexpr float kStepAtFullSpeed = 0.02f;  // seconds of game time per physics step

  float slowdownFactor = 0.05f;  // time scale while slowed [Limit: > 0 .. 1]
  float slowdownLength = 2.0f;   // real seconds the slow motion lasts [Limit: >= 0]

  void DoSlowmotion();
  bool slowed() const { return static_cast<bool>(restore_); }

  void onDisabled() override;

 private:
  Routine restoreLater();
  void restorePhysicsStep();
  RoutineHandle restore_;
};

}  // namespace gs
