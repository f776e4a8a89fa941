// QuestManager: the running mission's objectives.
#include "game/missions/quest_manager.h"

#include "engine/core/log.h"
#include "engine/core/prefs.h"
#include "engine/core/world.h"
#include "engine/sound/sound_player.h"
#include "engine/ui/text.h"
#include "game/missions/compass.h"
#include "game/missions/heli_quest.h"
#include "game/missions/quest_button.h"
#include "game/missions/quest_flags.h"
#include "game/missions/quest_location.h"
#include "game/progress/player_pref.h"
#include "game/progress/preference_keys.h"

namespace gs {

// Turns the mission number into a short chain of objectives and walks the player through it.
// levelInitialize picks the places and has buildChain create the events, number them, make their
// rows and bind both to the trigger on the place. A completed trigger calls
// UpdateQuestsOnCompletion, which makes the events with the next order number current or, after
// the last one, reports the list complete. The Questing graph owns the events; this class, the
// rows and the triggers only point at them.
GS_REGISTER_COMPONENT(QuestManager)

void QuestManager::describe(Describe<QuestManager>& d) {
  d.field("playSound", &QuestManager::playSound)
      .field("questPrintBox", &QuestManager::questPrintBox)
      .field("buttonPrefab", &QuestManager::buttonPrefab)
      .field("victoryPopup", &QuestManager::victoryPopup)
      .field("A", &QuestManager::A)
      .field("ab", &QuestManager::ab)
      .field("B", &QuestManager::B)
      .field("C", &QuestManager::C)
      .field("D", &QuestManager::D)
      .field("E", &QuestManager::E)
      .field("F", &QuestManager::F)
      .field("G", &QuestManager::G)
      .field("I", &QuestManager::I)
      .field("J", &QuestManager::J)
      .field("K", &QuestManager::K)
      .field("L", &QuestManager::L)
      .field("Quest5Zombies", &QuestManager::Quest5Zombies)
      .field("QuestCount", &QuestManager::QuestCount)
      .field("objectivePointer", &QuestManager::objectivePointer)
      .op("levelInitialize", &QuestManager::levelInitialize);
}

// A missing object is logged only when it should be shown. Hiding one that the scene leaves out is
// silent, since onStart hides every place whatever the mission.
void QuestManager::show(const Ref<SceneObject>& o, bool active, const char* field) {
  if (SceneObject* obj = o.get()) obj->setActive(active);
  else if (active) logs("QuestManager: mission ", PlayerPref::MissionNo, " shows \"", field, "\", which this scene does not give");
}

void QuestManager::onStart() {
  // Everything is hidden before levelInitialize shows what the mission needs; the other order
  // would hide the current places again.
  const std::pair<const Ref<SceneObject>*, const char*> hidden[] = {
      {&victoryPopup, "victoryPopup"}, {&ab, "ab"}, {&B, "B"}, {&C, "C"}, {&D, "D"}, {&E, "E"},
      {&F, "F"}, {&G, "G"}, {&I, "I"}, {&J, "J"}, {&K, "K"}, {&L, "L"}};
  for (const auto& [o, field] : hidden) show(*o, false, field);
  if (PlayerPref::MissionNo == 7) startRoutine(Quest5Zombie());
  levelInitialize();
}

Routine QuestManager::Quest5Zombie() {
  co_await wait_seconds(0.3f);
  for (const Ref<SceneObject>& z : Quest5Zombies)
    if (SceneObject* o = z.get()) o->setActive(true);
}

void QuestManager::showKillObjective() {
  show(ab, true, "ab");
  if (Text* text = A.get()) text->setText("Hunt " + std::to_string(PlayerPref::TotalEnemyToBeKilled) + " Zombies");
}

// ZombieKilledMission outlives a mission, so every numbered case sets it. The even missions build
// no chain: they have no objective rows and no final event.
void QuestManager::levelInitialize() {
  switch (PlayerPref::MissionNo) {
    case 0: case 2: case 4: case 6: case 8: case 10: case 12:
      QuestFlags::ZombieKilledMission = true;
      showKillObjective();
      break;
    case 1:
      QuestFlags::ZombieKilledMission = false;
      showKillObjective();
      show(B, true, "B");
      show(I, true, "I");
      // Preferences are kept between missions, so an earlier 1 is cleared here; QuestCollect sets
      // it again when the player takes the collectable.
      PlayerPrefs::SetInt(prefkey::kDoor, 0);
      QuestEventOneInitialize();
      break;
    case 3:
      QuestFlags::ZombieKilledMission = false;
      PlayerPrefs::SetInt(prefkey::kDoor, 1);
      showKillObjective();
      QuestThreeInitialize();
      show(C, true, "C");
      break;
    case 5:
      QuestFlags::ZombieKilledMission = false;
      showKillObjective();
      QuestFourInitialize();
      show(D, true, "D");
      break;
    case 7:
      QuestFlags::ZombieKilledMission = false;
      showKillObjective();
      MissionFive();
      show(E, true, "E");
      break;
    case 9:
      QuestFlags::ZombieKilledMission = false;
      showKillObjective();
      MissionSeven();
      show(F, true, "F");
      break;
    case 11:
      // A kill-only mission played before this one in the same run must not
      // let this one be won without the codes and the helicopter.
      QuestFlags::ZombieKilledMission = false;
      showKillObjective();
      MissionNine();
      show(G, true, "G");
      show(J, true, "J");
      break;
    case 13:
      QuestFlags::ZombieKilledMission = false;
      showKillObjective();
      MissionFinal();
      show(K, true, "K");
      show(L, true, "L");
      break;
    default:
      log("No Valued Given...");
      break;
  }
}

void QuestManager::QuestEventOneInitialize() {
  buildChain({{"Objective ", 1, B, true}, {"Objective ", 2, I, false}});
}
void QuestManager::QuestThreeInitialize() { buildChain({{"Rescue Person ", 1, C, false}}); }
void QuestManager::QuestFourInitialize() { buildChain({{"Rescue Person ", 1, D, false}}); }
void QuestManager::MissionFive() { buildChain({{"Reach Helipad ", 1, E, false}}); }
void QuestManager::MissionSeven() { buildChain({{"Search Tank", 1, F, false}}); }
void QuestManager::MissionNine() { buildChain({{"Get Codes ", 1, G, false}, {"Call Heli ", 1, J, false}}); }
void QuestManager::MissionFinal() {
  buildChain({{"Reach Helipad ", 1, K, true}, {"Wait and pick Heli", 1, L, true}});
}

void QuestManager::buildChain(const std::vector<Step>& steps) {
  if (steps.empty()) return;
  std::vector<QuestEvent*> events;
  for (const Step& s : steps)
    events.push_back(s.withDescription ? quest.AddQuestEvent(s.prefix, s.number, "", s.place.get())
                                       : quest.AddObjectiveQuestEvent(s.prefix, s.number, s.place.get()));
  for (std::size_t i = 0; i + 1 < events.size(); ++i) quest.AddPath(events[i]->GetId(), events[i + 1]->GetId());
  // The last event gets a path to itself. BFS does not follow it, because the event already has
  // its order by then.
  quest.AddPath(events.back()->GetId(), events.back()->GetId());
  // Must run before the rows are made: CreateButton looks for order 1 to choose the event that
  // starts as current.
  quest.BFS(events.front()->GetId(), 1);
  for (QuestEvent* e : events) {
    SceneObject* rowObject = CreateButton(e);
    QuestButton* row = rowObject ? rowObject->getComponent<QuestButton>() : nullptr;
    bind(e, row);
    // From here on QuestEvent::UpdateQuestEvent reaches the row; with a null row the event still
    // changes status, just without an icon.
    e->button.reset(row);
  }
  final = events.back();
  // Has to wait until the loop above is done, since CreateButton is what makes the first event
  // current.
  pointAt(currentEvent());
}

// Gives the trigger on the place what it needs to report back. A place may carry a QuestLocation,
// a HeliQuest or both, and each one found is bound. The row may be null.
void QuestManager::bind(QuestEvent* event, QuestButton* row) {
  SceneObject* place = event->location.get();
  if (!place) {
    logs("QuestManager: the place of \"", event->name, "\" is not in this scene; the objective cannot be completed");
    return;
  }
  QuestLocation* location = place->getComponent<QuestLocation>();
  HeliQuest* pickUp = place->getComponent<HeliQuest>();
  if (!location && !pickUp)
    logs("QuestManager: \"", place->name(), "\" carries no QuestLocation; \"", event->name, "\" cannot be completed");
  if (location) {
    location->qManager.reset(this);
    location->qEvent = event;
    location->qButton.reset(row);
  }
  if (pickUp) {
    pickUp->qManager.reset(this);
    pickUp->qEvent = event;
    pickUp->qButton.reset(row);
  }
}

SceneObject* QuestManager::CreateButton(QuestEvent* e) {
  SceneObject* rowObject = buttonPrefab ? buttonPrefab.instantiate(Vec3{}, Quat::identity()) : nullptr;
  QuestButton* row = rowObject ? rowObject->getComponent<QuestButton>() : nullptr;
  if (!row) {
    logs("QuestManager: the objective row template \"", buttonPrefab.name, "\" gives no QuestButton; \"", e->name,
         "\" has no row in the list");
    // The objective still counts: it becomes current without a row.
    if (e->order == 1) e->status = QuestEvent::EventStatus::CURRENT;
    if (rowObject) world().destroy(rowObject);
    return nullptr;
  }
  row->Setup(e, questPrintBox.get());
  if (e->order == 1) {
    // The row is updated directly because e->button is not set until buildChain gets the row back.
    row->UpdateButton(QuestEvent::EventStatus::CURRENT);
    e->status = QuestEvent::EventStatus::CURRENT;
  }
  return rowObject;
}

void QuestManager::UpdateQuestsOnCompletion(QuestEvent* e) {
  if (!e) return;
  // One pop-up timer: a second completion shows the pop-up for its full time.
  if (popupRoutine_) stopRoutine(popupRoutine_);
  popupRoutine_ = startRoutine(StartTextCorotine());
  if (SoundPlayer* sound = playSound.get()) sound->play();
  if (SceneObject* popup = victoryPopup.get()) popup->setActive(true);
  // The sound and pop-up above also run for the last objective. Returning here leaves the pointer
  // on its last target.
  if (e == final) {
    PlayerPref::QuestCompleted = true;
    return;
  }
  // Only waiting events move on: an event already done by another branch
  // stays done.
  for (const auto& next : quest.questEvents)
    if (next->order == e->order + 1 && next->status == QuestEvent::EventStatus::WAITING)
      next->UpdateQuestEvent(QuestEvent::EventStatus::CURRENT);
  pointAt(currentEvent());
}

Routine QuestManager::StartTextCorotine() {
  co_await wait_seconds(kPopupSeconds);
  if (SceneObject* popup = victoryPopup.get()) popup->setActive(false);
  // Cleared so that the next completion does not try to stop a routine that has already run to its
  // end.
  popupRoutine_ = {};
}

// Events are searched in the order they were created, so if several are current the earliest one
// wins.
QuestEvent* QuestManager::currentEvent() const {
  for (const auto& e : quest.questEvents)
    if (e->status == QuestEvent::EventStatus::CURRENT) return e.get();
  return nullptr;
}

// Without an event, or when its place is missing, the pointer keeps its old target.
void QuestManager::pointAt(const QuestEvent* event) {
  CompassController* pointer = objectivePointer.get();
  if (pointer && event && event->location) pointer->target.reset(event->location.get());
}

}  // namespace gs
