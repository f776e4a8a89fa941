// Starting a mission as level selection does: the mission's number, task,
// name and kill target from the mission table go into PlayerPref, marked as
// entered from the menus, and the mission scene ("Environment") opens.
//
//   MissionLauncher  the stand-in menus' buttons (the main menu and level
//                    selection until the menus exist): start a mission
//                    (unlocked ones only), open level selection or another
//                    scene; mission buttons show the missions' names and
//                    are greyed while locked.
//
// Scene data:
//   {"type": "MissionLauncher", "table": "missions", "missionScene": "Environment",
//    "missionButtons": ["<Button>", ...]}   (button i starts mission i)
//
// Depends on: core, ui (button, text), progress (GameController, PlayerPref),
// mission_table.h.
#pragma once

#include <string>
#include <vector>

#include "engine/core/description.h"
#include "game/missions/mission_table.h"

namespace gs {

class Button;

// The scene every mission is played in.
inline constexpr const char* kMissionScene = "Environment";

// PlayerPref as level selection leaves it for mission n; "" or why not.
std::string chooseMission(const MissionTable& table, int n);
// The same from the game's own table (content/missions/missions.json).
std::string chooseMission(int n);

class MissionLauncher : public Component {
  GS_COMPONENT(MissionLauncher, Component)

 public:
  static void describe(Describe<MissionLauncher>& d);

  MissionTablePtr table;
  std::string missionScene = kMissionScene;
  std::vector<Ref<Button>> missionButtons;

  // Opens mission n when it is unlocked (mission 0 always is).
  void StartMission(int n);
  void StartFirstMission();
  void OpenLevelSelection();
  void OpenScene(std::string name);

  void onStart() override;
};

}  // namespace gs
