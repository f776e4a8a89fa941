// AllMissionInfo: the mission table's lists.
#include "game/missions/all_mission_info.h"

#include <algorithm>

namespace gs {

// Copies a table of mission rows into five parallel lists, so that one index picks the same
// mission in each of them.
GS_REGISTER_COMPONENT(AllMissionInfo)

void AllMissionInfo::describe(Describe<AllMissionInfo>& d) {
  d.field("MissionName", &AllMissionInfo::MissionName)
      .field("MissionTask", &AllMissionInfo::MissionTask)
      .field("MissionDate", &AllMissionInfo::MissionDate)
      .field("MissionLocation", &AllMissionInfo::MissionLocation)
      .field("TotalKillInMission", &AllMissionInfo::TotalKillInMission)
      .field("table", &AllMissionInfo::table);
}

void AllMissionInfo::onCreated() {
  if (table) fillFrom(*table);
}

void AllMissionInfo::fillFrom(const MissionTable& source) {
  // Emptying the lists first makes a second fill replace the old missions; without it they would
  // be appended and the indices would shift.
  MissionName.clear();
  MissionTask.clear();
  MissionDate.clear();
  MissionLocation.clear();
  TotalKillInMission.clear();
  for (const MissionRow& row : source.missions()) {
    MissionName.push_back(row.name);
    MissionTask.push_back(row.task);
    MissionDate.push_back(row.date);
    MissionLocation.push_back(row.location);
    TotalKillInMission.push_back(row.kills);
  }
}

// The lists are scene fields too and may differ in length. Sizes 14, 14, 14, 14 and 12 give 12, so
// an index below the count is valid in all five.
int AllMissionInfo::missionCount() const {
  std::size_t n = std::min({MissionName.size(), MissionTask.size(), MissionDate.size(), MissionLocation.size(),
                            TotalKillInMission.size()});
  return static_cast<int>(n);
}

}  // namespace gs
