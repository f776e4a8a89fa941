// QuestManager: the objectives of the running mission, one per mission
// scene. At start it hides the objective places and the victory pop-up,
// then sets up mission PlayerPref::MissionNo: the kill objective's panel and
// text, whether kills alone win, and the mission's chain of quest events,
// one row of the objective list per event, each event bound to the
// objective trigger on its place (QuestLocation, QuestLocationKill,
// HeliQuest). The first event is current; completing an event flashes the
// pop-up with a sound and makes the next current; completing the last sets
// PlayerPref::QuestCompleted, which the gameplay manager waits for.
//
// Missions and their objectives (name, place):
//   1  "Objective 1" B, "Objective 2" I      3  "Rescue Person 1" C
//   5  "Rescue Person 1" D                   7  "Reach Helipad 1" E (+ Quest5Zombies)
//   9  "Search Tank1" F                      11 "Get Codes 1" G, "Call Heli 1" J
//   13 "Reach Helipad 1" K, "Wait and pick Heli1" L
// The others are won on kills alone.
//
// The objective pointer, when set, points at the current objective's place.
//
// Scene data:
//   {"type": "QuestManager", "playSound": "questSound", "questPrintBox": "questList",
//    "buttonPrefab": "quest_row", "victoryPopup": "questPopup", "A": "killText",
//    "ab": "killPanel", "B": "objectiveB", ..., "L": "objectiveL",
//    "Quest5Zombies": ["z1", "z2"], "objectivePointer": "compassPointer"}
//
// Depends on: core (scene loader templates, routines), ui (text), sound,
// progress (PlayerPref, preference keys), missions (questing.h,
// quest_button.h, quest_location.h, heli_quest.h, quest_flags.h, compass.h).
#pragma once

#include <string>
#include <vector>

#include "engine/core/description.h"
#include "engine/core/scene_loader.h"
#include "game/missions/questing.h"

namespace gs {

class CompassController;
class QuestButton;
class SoundPlayer;
class Text;

class QuestManager : public Component {
  GS_COMPONENT(QuestManager, Component)

 public:
  static void describe(Describe<QuestManager>& d);
  static constexpr float kPopupSeconds = 1.3f;  // how long the victory pop-up shows, game seconds

  Ref<SoundPlayer> playSound;       // played at every completion
  Questing quest;
  Ref<SceneObject> questPrintBox;   // the scrolling list's content; rows go under it
  Template buttonPrefab;            // the row template (carries a QuestButton)
  Ref<SceneObject> victoryPopup;
  QuestEvent* final = nullptr;      // completing it completes the objective list
  Ref<Text> A;                      // the kill objective's text
  Ref<SceneObject> ab;              // the kill objective's panel
  Ref<SceneObject> B, C, D, E, F, G, I, J, K, L;  // objective places
  std::vector<Ref<SceneObject>> Quest5Zombies;    // out only once mission 7 starts
  int QuestCount = 0;
  Ref<CompassController> objectivePointer;

  void levelInitialize();
  void QuestEventOneInitialize();
  void QuestThreeInitialize();
  void QuestFourInitialize();
  void MissionFive();
  void MissionSeven();
  void MissionNine();
  void MissionFinal();

  SceneObject* CreateButton(QuestEvent* e);
  void UpdateQuestsOnCompletion(QuestEvent* e);
  Routine StartTextCorotine();

  // The event the player works on now (the first current one), or null.
  QuestEvent* currentEvent() const;

  void onStart() override;

 private:
  // One place of the mission's chain: how its event is made.
  struct Step {
    std::string prefix;
    int number = 1;
    Ref<SceneObject> place;
    bool withDescription = false;  // made with AddQuestEvent and an empty description
  };
  void buildChain(const std::vector<Step>& steps);
  void bind(QuestEvent* event, QuestButton* row);
  void show(const Ref<SceneObject>& o, bool active, const char* field);
  void showKillObjective();
  void pointAt(const QuestEvent* event);
  Routine Quest5Zombie();

  RoutineHandle popupRoutine_;
};

}  // namespace gs
