// AllMissionInfo: the mission table as the mission and level-selection
// scenes see it, on one object named "AllMissionInfo": parallel lists by
// mission number of the names, tasks, dates, locations and kill targets.
// With `table` set, the lists are filled from that content table when the
// component is created (a table that cannot be read fails the scene load),
// so every scene reads the same file; the rows (district, start, spawns)
// stay available to the mission set-up.
//
// Scene data: {"type": "AllMissionInfo", "table": "missions"}
//
// Depends on: core, mission_table.h.
#pragma once

#include <string>
#include <vector>

#include "engine/core/description.h"
#include "game/missions/mission_table.h"

namespace gs {

class AllMissionInfo : public Component {
  GS_COMPONENT(AllMissionInfo, Component)

 public:
  static void describe(Describe<AllMissionInfo>& d);

  std::vector<std::string> MissionName;
  std::vector<std::string> MissionTask;
  std::vector<std::string> MissionDate;
  std::vector<std::string> MissionLocation;
  std::vector<int> TotalKillInMission;
  MissionTablePtr table;

  // Fills the lists from a table (also at creation, from `table`).
  void fillFrom(const MissionTable& source);
  // The number of missions the lists hold (the shortest list).
  int missionCount() const;

  void onCreated() override;
};

}  // namespace gs
