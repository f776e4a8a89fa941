// HeliQuest: the helicopter pick-up.
#include "game/missions/heli_quest.h"

#include "engine/physics/collider.h"
#include "game/missions/quest_button.h"
#include "game/missions/quest_location.h"
#include "game/missions/quest_manager.h"

namespace gs {

// Completes a quest event some time after the helicopter enters the trigger. triggerEnter filters
// the touch and starts the pickUp routine, which sleeps and then calls InjectQuestStatus; that is
// also exposed as an operation, so it checks the event's status itself.
GS_REGISTER_COMPONENT(HeliQuest)

void HeliQuest::describe(Describe<HeliQuest>& d) {
  d.op("InjectQuestStatus", &HeliQuest::InjectQuestStatus);
}

void HeliQuest::InjectQuestStatus() {
  // The event may have been completed another way during the wait.
  if (!qEvent || qEvent->status != QuestEvent::EventStatus::CURRENT) return;
  // Set before the row and the manager are told, so a repeated call stops at the check above.
  qEvent->UpdateQuestEvent(QuestEvent::EventStatus::DONE);
  if (QuestButton* row = qButton.get()) row->UpdateButton(QuestEvent::EventStatus::DONE);
  if (QuestManager* manager = qManager.get()) manager->UpdateQuestsOnCompletion(qEvent);
}

void HeliQuest::triggerEnter(Collider& other) {
  if (wait_ || !qEvent || qEvent->status != QuestEvent::EventStatus::CURRENT) return;
  if (!isQuestMover(other, "Heli")) return;
  wait_ = startRoutine(pickUp());
}

Routine HeliQuest::pickUp() {
  co_await wait_seconds(kPickUpSeconds);
  // Emptied first, so waiting() already reads false while the manager reacts to the completion.
  wait_ = {};
  InjectQuestStatus();
}

}  // namespace gs
