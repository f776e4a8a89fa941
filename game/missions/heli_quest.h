// HeliQuest: the helicopter pick-up. While its event is current, the
// helicopter (an object tagged "Heli") coming down into the trigger volume
// starts the wait for the pick-up; 10 s of game time later the event is
// completed, if it is still current. One wait runs at a time however often
// the helicopter touches the volume, and without a bound event nothing
// happens.
//
// Scene data (on the pick-up place, beside its QuestLocation):
//   {"type": "HeliQuest"}
//
// Depends on: core, physics, missions (questing.h, quest_location.h).
#pragma once

#include "engine/core/description.h"
#include "game/missions/questing.h"

namespace gs {

class QuestButton;
class QuestManager;

class HeliQuest : public Component {
  GS_COMPONENT(HeliQuest, Component)

 public:
  static void describe(Describe<HeliQuest>& d);
  static constexpr float kPickUpSeconds = 10.0f;  // game seconds from touch-down to the pick-up

  Ref<QuestManager> qManager;
  QuestEvent* qEvent = nullptr;  // bound by the mission's set-up
  Ref<QuestButton> qButton;

  void InjectQuestStatus();
  bool waiting() const { return static_cast<bool>(wait_); }

  void triggerEnter(Collider& other) override;
  // A wait cut short by deactivation starts afresh at the next touch.
  void onDisabled() override { wait_ = {}; }

 private:
  Routine pickUp();
  RoutineHandle wait_;
};

}  // namespace gs
