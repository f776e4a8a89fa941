// The running mission's scripted enemies.
#include "game/enemies/mission_enemies.h"

#include "engine/core/log.h"
#include "engine/core/scene_loader.h"
#include "engine/core/world.h"
#include "game/enemies/spawners.h"
#include "game/missions/all_mission_info.h"
#include "game/missions/mission_table.h"
#include "game/progress/player_pref.h"

namespace gs {

// Turns the "enemies" value of the running mission's table row into spawners and snowmen, once, at
// start. onStart finds the row, creates the holder object and passes each section to its own
// method. placed_ has to be set before the spawner methods run, because they create their objects
// under it; snowmen are made as scene roots instead. Names go through place and templates, which
// log what is wrong and let the caller drop that entry while the others go on.
GS_REGISTER_COMPONENT(MissionEnemies)

namespace {
constexpr const char* kSnowman = "enemy_snowman";
}

void MissionEnemies::describe(Describe<MissionEnemies>& d) { d.field("missions", &MissionEnemies::missions); }

void MissionEnemies::complain(const std::string& what) const {
  logs("MissionEnemies: mission ", PlayerPref::MissionNo, ": ", what);
}

// Gives null, after logging why, both for a value that is not text and for a name the scene lacks.
// A key absent from an area arrives here as a JSON null and so is logged as well.
Transform* MissionEnemies::place(const Json& name, const char* what) const {
  if (!name.is_string()) {
    complain(std::string("a ") + what + " is named by a text, not " + name.dump());
    return nullptr;
  }
  SceneObject* o = world().find(name.get<std::string>());
  if (!o) complain(std::string("the ") + what + " \"" + name.get<std::string>() + "\" is not in this scene");
  return o ? &o->transform() : nullptr;
}

// The list counts as a whole: the first bad name ends the check with false. out may by then hold
// the names before it, so callers must not use it after a false. With ["enemy_brute", "x"] and no
// template x, out holds "enemy_brute" but no spawner is made.
bool MissionEnemies::templates(const Json& list, const char* what, std::vector<std::string>& out) const {
  if (!list.is_array() || list.empty()) {
    complain(std::string("\"") + what + "\" needs a list of enemy templates");
    return false;
  }
  for (const Json& t : list) {
    if (!t.is_string() || !SceneLoader::templateExists(t.get<std::string>())) {
      complain(std::string("\"") + what + "\": there is no enemy template " + t.dump());
      return false;
    }
    out.push_back(t.get<std::string>());
  }
  return true;
}

void MissionEnemies::onStart() {
  if (!missions) missions.reset(world().findObjectOfType<AllMissionInfo>());
  const AllMissionInfo* info = missions.get();
  // The mission info, its table and the row may each be absent. In those cases, or when the row
  // has no enemies, nothing is logged or created and placed() stays null.
  const MissionRow* row = info && info->table ? info->table->mission(PlayerPref::MissionNo) : nullptr;
  if (!row || row->enemies.value.is_null()) return;
  const Json& e = row->enemies.value;
  // An unknown key is only reported; the known sections are still carried out.
  for (const auto& [key, v] : e.items())
    if (key != "mission" && key != "areas" && key != "snowmen")
      complain("\"" + key + "\" is not a kind of scripted enemies");
  SceneObject& holder = world().create("Scripted Enemies");
  placed_.reset(&holder);
  if (e.contains("mission")) missionSpawner(e["mission"]);
  if (e.contains("areas")) {
    if (!e["areas"].is_array()) complain("\"areas\" is a list of spawn areas");
    else
      for (std::size_t i = 0; i < e["areas"].size(); ++i) areaSpawner(e["areas"][i], static_cast<int>(i));
  }
  if (e.contains("snowmen")) {
    if (!e["snowmen"].is_array()) complain("\"snowmen\" is a list of places");
    else
      for (const Json& where : e["snowmen"]) snowmanAt(where);
  }
}

void MissionEnemies::missionSpawner(const Json& j) {
  std::vector<std::string> kinds;
  if (!j.is_object() || !templates(j.value("npc", Json()), "mission.npc", kinds)) return;
  SceneObject& o = world().create("Mission Spawner", &placed_->transform());
  // The object stays inactive until the spawner's lists are filled, so that it does not begin work
  // with half of its settings. areaSpawner does the same.
  o.setActive(false);
  SpawnManager& s = o.addComponent<SpawnManager>();
  for (const std::string& k : kinds) s.NPC.push_back(Template{k});
  // A bad point is logged by place and left out, and the remaining points are kept. Without a
  // "points" key the list is simply empty.
  for (const Json& p : j.value("points", Json::array()))
    if (Transform* at = place(p, "spawn point")) s.SpawnPoints.emplace_back(at);
  s.NPCToSpawn = true;
  o.setActive(true);
}

void MissionEnemies::areaSpawner(const Json& j, int index) {
  std::vector<std::string> kinds;
  std::string where = "area " + std::to_string(index);
  if (!j.is_object()) {
    complain(where + " is {\"area\": ..., \"kinds\": [...], \"size\": ..., \"most\": ..., \"every\": ...}");
    return;
  }
  for (const auto& [key, v] : j.items())
    if (key != "area" && key != "kinds" && key != "size" && key != "most" && key != "every")
      complain(where + ": \"" + key + "\" is not a key of a spawn area");
  Transform* at = place(j.value("area", Json()), "spawn area");
  if (!at || !templates(j.value("kinds", Json()), "areas.kinds", kinds)) return;
  // An area that names only its place and kinds gets a size of 10 metres, one enemy at most and 5
  // seconds between them.
  const Json size = j.value("size", Json(10)), most = j.value("most", Json(1)), every = j.value("every", Json(5));
  // The type tests stand before the reads, so get runs only on a value of a fitting type. "most"
  // has to be a whole number, so 2.5 is refused, while "every" may be 0.
  if (!size.is_number() || size.get<float>() <= 0 || !most.is_number_integer() || most.get<int>() < 1 ||
      !every.is_number() || every.get<float>() < 0) {
    complain(where + ": \"size\" (metres > 0), \"most\" (1 or more) and \"every\" (seconds >= 0) are numbers");
    return;
  }
  SceneObject& o = world().create("Enemy Spawner " + std::to_string(index), &placed_->transform());
  o.setActive(false);
  o.transform().setPosition(at->position());
  // The area's reach and spread are the spawner's own scale.
  float reach = size.get<float>();
  // Only the horizontal axes are stretched: a size of 14 gives the scale 14, 1, 14.
  o.transform().setLocalScale({reach, 1, reach});
  EnemySpawner& s = o.addComponent<EnemySpawner>();
  for (const std::string& k : kinds) s.Objectman.push_back(Template{k});
  s.MaxObject = most.get<int>();
  s.TimeSpawn = every.get<float>();
  o.setActive(true);
}

void MissionEnemies::snowmanAt(const Json& j) {
  Transform* at = place(j, "snowman's place");
  if (!at) return;
  std::string why;
  // The search for the ground begins one metre above the named place, so a place level with the
  // ground is not searched from the surface itself.
  Vec3 ground = groundDrop(at->position() + Vec3{0, 1, 0}, EnemySpawner::kGroundReach);
  // A snowman is a scene root of its own: it takes its whole object with it when it blows up.
  if (!SceneLoader::instantiate(world(), kSnowman, ground, Quat::identity(), nullptr, &why))
    complain("no snowman could be made: " + why);
}

}  // namespace gs
