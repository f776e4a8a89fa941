// MissionEnemies: puts the running mission's scripted enemies into its
// scene as it starts, from the "enemies" of the mission's row of the
// mission table (content/missions/missions.json):
//   "enemies": {
//     "mission": {"npc": ["enemy_brute", "enemy_runner"], "points": ["Spawn_Hospital_0", ...]},
//     "areas": [{"area": "Spawn_Park_1", "kinds": ["enemy_runner", "enemy_spitter"],
//                "size": 14, "most": 2, "every": 6}, ...],
//     "snowmen": ["Spawn_Park_2", ...]}
// "mission" is a SpawnManager: the kill target plus three enemies at the
// named points when the mission starts. Each of "areas" is an EnemySpawner
// at the named place: while the player is within "size" metres it keeps
// up to "most" of its kinds alive, one more every "every" seconds. Each of
// "snowmen" is a snowman hiding at that place. Places are scene objects
// found by name; a place the scene lacks, a template that does not exist
// or a malformed entry is one log line naming the mission, and the rest
// still comes. Everything it makes hangs under one object, "Scripted
// Enemies".
//
// Scene data (on the "GP_Manager" object of the mission run):
//   {"type": "MissionEnemies", "missions": "<AllMissionInfo>"}
// missions defaults to the scene's AllMissionInfo.
//
// Depends on: core (templates, log), missions (all_mission_info.h,
// mission_table.h), progress/player_pref.h, enemies/spawners.h.
#pragma once

#include <string>

#include "engine/core/description.h"

namespace gs {

class AllMissionInfo;

class MissionEnemies : public Component {
  GS_COMPONENT(MissionEnemies, Component)

 public:
  static void describe(Describe<MissionEnemies>& d);

  Ref<AllMissionInfo> missions;

  // What this mission put out: the spawners and the snowmen, under it.
  SceneObject* placed() const { return placed_.get(); }

  void onStart() override;

 private:
  void complain(const std::string& what) const;
  Transform* place(const Json& name, const char* what) const;
  bool templates(const Json& list, const char* what, std::vector<std::string>& out) const;
  void missionSpawner(const Json& j);
  void areaSpawner(const Json& j, int index);
  void snowmanAt(const Json& j);
  Ref<SceneObject> placed_;
};

}  // namespace gs
