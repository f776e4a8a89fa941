// Starting a mission, and the stand-in menus' launcher.
#include "game/missions/mission_start.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/progress/game_controller.h"
#include "game/progress/player_pref.h"

namespace gs {

// Records a chosen mission in the static PlayerPref fields and opens the scene that plays it. The
// chooseMission that takes a table does the writing, and only after the row is found, so a refused
// number leaves PlayerPref as it was. It does not look at the lock; StartMission does that first,
// and on failure logs a line and stays in the current scene.
GS_REGISTER_COMPONENT(MissionLauncher)

namespace {
constexpr const char* kGameTable = "missions";
constexpr int kLevelSelectionScene = 2;

bool unlocked(int n) {
  GameController* gc = GameController::instance.get();
  // Without saved progress only the first mission is open.
  if (!gc) return n == 0;
  // A negative n is turned away before the cast, which would make it a huge index. A number past
  // the end of the saved levels counts as locked.
  return n >= 0 && gc->levels.inRange(static_cast<std::size_t>(n)) && gc->levels[static_cast<std::size_t>(n)];
}
}  // namespace

std::string chooseMission(const MissionTable& table, int n) {
  const MissionRow* row = table.mission(n);
  if (!row)
    return "there is no mission " + std::to_string(n) + "; the missions are 0 to " + std::to_string(table.size() - 1);
  PlayerPref::LevelNo = PlayerPref::MissionNo = n;
  PlayerPref::levelPlay = n;
  PlayerPref::MissionTask = row->task;
  PlayerPref::MissionName = row->name;
  // MissionSetup fills these fields itself only while this target is 0 or less, so a positive
  // value here makes the choice stand.
  PlayerPref::TotalEnemyToBeKilled = row->kills;
  PlayerPref::IsComeFromMenu = true;
  return "";
}

std::string chooseMission(int n) {
  std::string why;
  MissionTablePtr table = MissionTable::load(kGameTable, &why);
  if (!table) return why;
  return chooseMission(*table, n);
}

void MissionLauncher::describe(Describe<MissionLauncher>& d) {
  d.field("table", &MissionLauncher::table)
      .field("missionScene", &MissionLauncher::missionScene)
      .field("missionButtons", &MissionLauncher::missionButtons)
      .op("StartMission", &MissionLauncher::StartMission)
      .op("StartFirstMission", &MissionLauncher::StartFirstMission)
      .op("OpenLevelSelection", &MissionLauncher::OpenLevelSelection)
      .op("OpenScene", &MissionLauncher::OpenScene);
}

void MissionLauncher::onStart() {
  for (std::size_t i = 0; i < missionButtons.size(); ++i) {
    Button* button = missionButtons[i].get();
    if (!button) continue;
    int n = static_cast<int>(i);
    button->setInteractable(unlocked(n));
    const MissionRow* row = table ? table->mission(n) : nullptr;
    // Entry 3 stands for mission 3 but reads "4. " and its name. With no table or row the label
    // keeps its text, though the lock still greys the button.
    if (Text* label = button->gameObject().getComponentInChildren<Text>(); label && row)
      label->setText(std::to_string(n + 1) + ". " + row->name + (unlocked(n) ? "" : "  (locked)"));
  }
}

void MissionLauncher::StartMission(int n) {
  if (!table) {
    log("MissionLauncher: no mission table; give it \"table\": \"missions\"");
    return;
  }
  if (!unlocked(n)) {
    logs("MissionLauncher: mission ", n, " is locked; win the one before it first");
    return;
  }
  if (std::string err = chooseMission(*table, n); !err.empty()) {
    log("MissionLauncher: " + err);
    return;
  }
  world().setTimeScale(1.0f);
  world().loadScene(missionScene);
}

void MissionLauncher::StartFirstMission() { StartMission(0); }

void MissionLauncher::OpenLevelSelection() { world().loadScene(kLevelSelectionScene); }

void MissionLauncher::OpenScene(std::string name) { world().loadScene(name); }

}  // namespace gs
