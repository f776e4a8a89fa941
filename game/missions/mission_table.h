// The mission table: the fourteen missions of the game, written once in
// content/missions/<name>.json and read by every scene that needs it (the
// mission scene's AllMissionInfo and mission set-up, level selection, the
// command line's --mission). A row gives what the briefing and the menus
// show (name, date, location, task, kill target) and where the mission is
// played: its district, the player's start, the zombies' patrol route, the
// spawn areas with how many zombies each puts on the streets, the zombie
// kinds, and the place the objective pointer shows. Places are scene objects
// found by name when the mission starts.
//
//   {"missions": [{"name": "Night Shift", "date": "...", "location": "...",
//     "task": "Hunt the dead on Alder Street", "kills": 10,
//     "district": "Residential", "start": "Start_Residential",
//     "patrol": "Patrol_Residential", "objective": "Centre_Residential",
//     "spawns": [{"area": "Spawn_Residential_0", "zombies": 7}, ...],
//     "variants": ["zombie_walker", "zombie_limper"],
//     "killsOnly": true, "waves": false}, ...]}
//
// enemies (optional): the scripted enemies, read by game/enemies.
//
// killsOnly: killing `kills` zombies alone completes the mission (the other
// missions also need their objectives). waves: each spawn area is a wave
// that comes out once the one before it is cleared.
//
// A table that cannot be read, or a row that could never be won (fewer
// zombies than kills), is an error naming the file, the mission and the key.
//
// Depends on: core (record fields, paths, scene loader for template names).
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/record_fields.h"

namespace gs {

// The game has this many missions; the save keeps one unlock flag for each.
inline constexpr int kMissionCount = 14;

struct MissionSpawn {
  std::string area;  // a spawn area's object name, e.g. "Spawn_Shops_1"
  int zombies = 0;   // zombies it puts on the streets [>= 1]

  static void describe(DescribeRecord<MissionSpawn>& d);
};
template <>
struct FieldCodec<MissionSpawn> : RecordCodec<MissionSpawn> {};

// A row's scripted enemies and their spawners, kept as written: the
// enemies subsystem reads them (game/enemies/mission_enemies.h).
struct RowEnemies {
  Json value;
};
template <>
struct FieldCodec<RowEnemies> {
  static std::string decode(const Json& j, RowEnemies& v, LoadContext& ctx);
  static Json encode(const RowEnemies& v) { return v.value; }
};

struct MissionRow {
  std::string name;
  std::string date;
  std::string location;
  std::string task;
  int kills = 0;  // the kill target [>= 1]
  std::string district;
  std::string start;      // the player's start object
  std::string patrol;     // the object carrying the patrol route
  std::string objective;  // what the objective pointer points at; "" for nothing
  std::vector<MissionSpawn> spawns;
  std::vector<std::string> variants;  // zombie templates, used in turn
  bool killsOnly = false;
  bool waves = false;
  RowEnemies enemies;

  int zombies() const;
  static void describe(DescribeRecord<MissionRow>& d);
};
template <>
struct FieldCodec<MissionRow> : RecordCodec<MissionRow> {};

class MissionTable {
 public:
  // Reads content/missions/<name>.json (once; later calls share it). Null,
  // with the reason in `error`, when it cannot be read or checked.
  static std::shared_ptr<const MissionTable> load(std::string_view name, std::string* error = nullptr);
  // Checks a table already read; `file` names it in messages.
  static std::shared_ptr<const MissionTable> fromJson(const Json& j, std::string name, const std::string& file,
                                                      std::string* error);
  static std::string path(std::string_view name);

  const std::string& name() const { return name_; }
  const std::vector<MissionRow>& missions() const { return missions_; }
  int size() const { return static_cast<int>(missions_.size()); }
  // The row of mission n, or null when n is outside the table.
  const MissionRow* mission(int n) const;

 private:
  std::string name_;
  std::vector<MissionRow> missions_;
};

using MissionTablePtr = std::shared_ptr<const MissionTable>;

// Scene data names a table by its content name: "table": "missions".
template <>
struct FieldCodec<MissionTablePtr> {
  static std::string decode(const Json& j, MissionTablePtr& v, LoadContext& ctx);
  static Json encode(const MissionTablePtr& t) { return t ? Json(t->name()) : Json(); }
};

}  // namespace gs
