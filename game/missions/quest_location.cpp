// The objective triggers: places completed by their mover, and by kills.
#include "game/missions/quest_location.h"

#include "engine/physics/collider.h"
#include "game/missions/hostage.h"
#include "game/missions/quest_button.h"
#include "game/missions/quest_manager.h"
#include "game/progress/player_pref.h"

namespace gs {

// Completes a mission objective when the accepted mover enters its place or when enough zombies
// are dead. Both routes check eventIsCurrent and end in InjectQuestStatus, which updates the event
// and its row and hands over to QuestManager. QuestManager::bind fills in the manager, event and
// row beforehand; while qEvent is null nothing completes.
GS_REGISTER_COMPONENT(QuestLocation)
GS_REGISTER_COMPONENT(QuestLocationKill)

namespace {
bool taggedUp(const SceneObject& o, std::string_view tag) {
  // Starts at the object itself and climbs to the root, so a collider on a child counts for its
  // tagged ancestor.
  for (Transform* t = &o.transform(); t; t = t->parent())
    if (t->gameObject().compareTag(tag)) return true;
  return false;
}
}  // namespace

bool isQuestMover(const Collider& other, const std::string& mover) {
  const SceneObject& o = other.gameObject();
  if (mover == "Hostage") {
    const Hostage* hostage = o.getComponentInParent<Hostage>();
    return hostage && !hostage->isDead;
  }
  if (mover == "Player" || mover == "Heli") return taggedUp(o, mover);
  return false;
}

void QuestLocation::describe(Describe<QuestLocation>& d) {
  d.field("mover", &QuestLocation::mover)
      .field("m", &QuestLocation::m)
      .field("MissonBasedCollided", &QuestLocation::MissonBasedCollided)
      .field("onCompleted", &QuestLocation::onCompleted)
      .op("InjectQuestStatus", &QuestLocation::InjectQuestStatus);
}

bool QuestLocation::eventIsCurrent() const {
  return qEvent && qEvent->status == QuestEvent::EventStatus::CURRENT;
}

void QuestLocation::InjectQuestStatus() {
  if (!qEvent) return;
  // Marking the event done comes first: eventIsCurrent turns false at once, so a second entry or a
  // later kill check cannot complete it again.
  qEvent->UpdateQuestEvent(QuestEvent::EventStatus::DONE);
  if (QuestButton* row = qButton.get()) row->UpdateButton(QuestEvent::EventStatus::DONE);
  if (QuestManager* manager = qManager.get()) manager->UpdateQuestsOnCompletion(qEvent);
  onCompleted.invoke();
}

void QuestLocation::triggerEnter(Collider& other) {
  if (eventIsCurrent() && isQuestMover(other, mover)) InjectQuestStatus();
}

void QuestLocationKill::describe(Describe<QuestLocationKill>&) {}

int QuestLocationKill::killsNeeded() {
  // Before a mission is chosen there is no target: seven, as the game
  // always counted.
  return PlayerPref::TotalEnemyToBeKilled > 0 ? PlayerPref::TotalEnemyToBeKilled : 7;
}

void QuestLocationKill::frameUpdate() {
  // Checked every frame because the target may be reached before the event is current; it then
  // completes once it becomes so.
  if (eventIsCurrent() && PlayerPref::ZombieKilled >= killsNeeded()) InjectQuestStatus();
}

}  // namespace gs
