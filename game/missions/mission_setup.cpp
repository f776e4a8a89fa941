// MissionSetup: the running mission in its scene.
#include "game/missions/mission_setup.h"

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene_loader.h"
#include "engine/core/world.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/navigation_system.h"
#include "engine/services/minimap.h"
#include "game/ai/ai_waypoint_network.h"
#include "game/ai/ai_zombie_state_machine.h"
#include "game/missions/all_mission_info.h"
#include "game/missions/compass.h"
#include "game/missions/gp_flags.h"
#include "game/missions/mission_table.h"
#include "game/missions/quest_flags.h"
#include "game/missions/target.h"
#include "game/progress/game_controller.h"
#include "game/progress/player_pref.h"
#include "game/world/mission_door_lock.h"

namespace gs {

GS_REGISTER_COMPONENT(MissionSetup)

namespace {
constexpr Color kZombieIcon{0.9f, 0.15f, 0.1f, 1.0f};
constexpr float kZombieIconSize = 10.0f;
constexpr const char* kStartPrefix = "Start_";
}  // namespace

void MissionSetup::describe(Describe<MissionSetup>& d) {
  d.field("missions", &MissionSetup::missions)
      .field("manager", &MissionSetup::manager)
      .field("player", &MissionSetup::player)
      .field("playerSpawn", &MissionSetup::playerSpawn)
      .field("firstMissionOnly", &MissionSetup::firstMissionOnly)
      .field("standHeight", &MissionSetup::standHeight)
      .field("objectivePointer", &MissionSetup::objectivePointer)
      .field("progressHolder", &MissionSetup::progressHolder)
      .field("onTargetReached", &MissionSetup::onTargetReached);
}

const MissionRow* MissionSetup::row() const {
  const AllMissionInfo* info = missions.get();
  return info && info->table ? info->table->mission(PlayerPref::MissionNo) : nullptr;
}

void MissionSetup::onCreated() {
  // The zombies come after the scene has loaded; the navigation mesh they
  // walk on is built as it loads, so the navigation must exist by then.
  world().system<NavigationSystem>();
  const MissionRow* mission = row();
  if (!mission) {
    logs("MissionSetup: there is no mission ", PlayerPref::MissionNo, " in the mission table; nothing is set up");
    return;
  }
  // Entered without level selection (the scene on its own): play the
  // mission as level selection would have chosen it.
  if (PlayerPref::TotalEnemyToBeKilled <= 0) {
    PlayerPref::LevelNo = PlayerPref::MissionNo;
    PlayerPref::MissionTask = mission->task;
    PlayerPref::MissionName = mission->name;
    PlayerPref::TotalEnemyToBeKilled = mission->kills;
  }
  QuestFlags::ZombieKilledMission = mission->killsOnly;
  // The simple doors' lock is stored; every mission writes its own, so none
  // inherits the last one's.
  LockDoorsAtMissionStart(PlayerPref::MissionNo);
}

void MissionSetup::onStart() {
  // A holder of the scene's own has registered as its scene loaded.
  if (!GameController::instance && progressHolder && !progressHolder.instantiate(Vec3{}, Quat::identity()))
    log("MissionSetup: no progress holder could be made; this mission's progress is not kept");
  const MissionRow* mission = row();
  if (mission) {
    placePlayer(*mission);
    spawnZombies(*mission);
    if (PlayerPref::MissionNo == 0)
      for (const Ref<SceneObject>& o : firstMissionOnly)
        if (SceneObject* first = o.get()) first->setActive(true);
    if (CompassController* pointer = objectivePointer.get())
      pointer->target.reset(mission->objective.empty() ? nullptr : findPlace(mission->objective, "objective"));
  }
  // Zombies the scene brings of its own count as much as the mission's.
  for (AIZombieStateMachine* z : world().findObjectsOfType<AIZombieStateMachine>(true)) watch(*z);
}

SceneObject* MissionSetup::findPlace(const std::string& name, const char* what) const {
  SceneObject* place = world().find(name);
  if (!place) logs("MissionSetup: mission ", PlayerPref::MissionNo, " names the ", what, " \"", name,
                   "\", which is not in this scene");
  return place;
}

void MissionSetup::placePlayer(const MissionRow& mission) {
  // The player stands in the scene on its own, as in every scene: the
  // root above the camera is the player's body (the autoplay bot steers
  // it so), not the mission run around it.
  if (Transform* body = player.get(); body && body->parent()) body->setParent(nullptr, true);
  SceneObject* start = findPlace(mission.start, "start");
  if (!start) {
    world().forEachObject([&](SceneObject& o) {
      if (!start && o.activeInHierarchy() && o.name().rfind(kStartPrefix, 0) == 0) start = &o;
    });
    if (start) logs("MissionSetup: the player starts at \"", start->name(), "\" instead");
  }
  if (!start) return;
  // The player stands on the ground under the place, be the place on the
  // ground or at standing height.
  Vec3 at = start->transform().position();
  NavMeshHit ground;
  if (NavMesh::samplePosition(at, ground, kMeshSnap)) at.y = ground.position.y;
  at.y += standHeight;
  Quat facing = Quat::euler(0, start->transform().eulerAngles().y, 0);
  // The controller puts the player on the spawn point as it starts; a
  // player already started is moved at once.
  if (Transform* spawn = playerSpawn.get()) spawn->setPositionAndRotation(at, facing);
  if (Transform* body = player.get()) body->setPositionAndRotation(at, facing);
}

bool MissionSetup::spotIn(const Transform& area, Vec3& at) {
  for (int attempt = 0; attempt < kSpotAttempts; ++attempt) {
    // The area's scale x and z are its half size.
    Vec3 local{Random::range(-1.0f, 1.0f), 0.0f, Random::range(-1.0f, 1.0f)};
    NavMeshHit hit;
    if (NavMesh::samplePosition(area.transformPoint(local), hit, kMeshSnap)) {
      at = hit.position;
      return true;
    }
  }
  return false;
}

void MissionSetup::spawnZombies(const MissionRow& mission) {
  AIWaypointNetwork* route = nullptr;
  if (SceneObject* patrol = findPlace(mission.patrol, "patrol route")) {
    route = patrol->getComponent<AIWaypointNetwork>();
    if (!route) logs("MissionSetup: \"", mission.patrol, "\" carries no patrol route; the zombies stand their ground");
  }
  Target* waves = nullptr;
  if (mission.waves) {
    waves = gameObject().getComponent<Target>();
    if (!waves) waves = &gameObject().addComponent<Target>();
    waves->GPTargetArea.clear();
  }
  // A spawn area the scene lacks sends its zombies to the others in turn,
  // so the mission keeps enough of them to be won.
  std::vector<std::pair<SceneObject*, int>> areas;
  int homeless = 0;
  for (const MissionSpawn& spawn : mission.spawns) {
    if (SceneObject* area = findPlace(spawn.area, "spawn area")) areas.emplace_back(area, spawn.zombies);
    else homeless += spawn.zombies;
  }
  if (areas.empty()) {
    logs("MissionSetup: mission ", PlayerPref::MissionNo, " has none of its spawn areas in this scene; no zombies come out");
    return;
  }
  for (std::size_t i = 0; homeless > 0; ++i, --homeless) ++areas[i % areas.size()].second;

  int made = 0;
  for (auto& [area, count] : areas) {
    GP_TargetArea wave;
    int unplaced = 0;
    for (int i = 0; i < count; ++i) {
      Vec3 at;
      if (!spotIn(area->transform(), at)) {
        ++unplaced;
        continue;
      }
      const std::string& kind = mission.variants[static_cast<std::size_t>(made) % mission.variants.size()];
      std::string why;
      SceneObject* root = SceneLoader::instantiate(world(), kind, at, Quat::euler(0, Random::range(0.0f, 360.0f), 0),
                                                   nullptr, &why);
      auto* zombie = root ? root->getComponentInChildren<AIZombieStateMachine>() : nullptr;
      if (!zombie) {
        logs("MissionSetup: cannot put a ", kind, " on the streets: ", root ? "it has no zombie state machine" : why);
        if (root) world().destroy(root);
        continue;
      }
      ++made;
      root->setName("Zombie " + std::to_string(made));
      zombie->_waypointNetwork.reset(route);
      zombie->_randomPatrol = made % 2 == 0;
      MinimapItem& icon = root->addComponent<MinimapItem>();
      icon.color = kZombieIcon;
      icon.size = kZombieIconSize;
      spawned_.emplace_back(zombie);
      wave.Enemyies.emplace_back(root);
    }
    if (unplaced > 0)
      logs("MissionSetup: \"", area->name(), "\" has room on the navigation mesh for only ", count - unplaced, " of its ",
           count, " zombies");
    if (waves) waves->GPTargetArea.push_back(std::move(wave));
  }
}

void MissionSetup::watch(AIZombieStateMachine& zombie) {
  if (!watched_.insert(zombie.id()).second) return;
  Ref<MissionSetup> self(this);
  zombie.OnDeath.addListener([self](AIZombieStateMachine* z) {
    if (MissionSetup* s = self.get()) s->zombieDied(z);
  });
  zombie.OnTakenDamage.addListener([self](AIZombieStateMachine*) {
    if (MissionSetup* s = self.get()) s->zombieHurt();
  });
}

void MissionSetup::zombieDied(AIZombieStateMachine* zombie) {
  if (!zombie || !counted_.insert(zombie->id()).second) return;
  // A dead zombie leaves the minimap.
  if (MinimapItem* icon = zombie->transform().root().gameObject().getComponent<MinimapItem>()) icon->Remove();
  GP_manager* gp = manager.get();
  if (!gp) return;
  gp->EnemyKillCounter();
  gp->SaveTotalEnemiesKillInAllMission();
  gp->SaveTotalEnemiesKillByWeapon();
  if (PlayerPref::ZombieKilled == PlayerPref::TotalEnemyToBeKilled) onTargetReached.invoke();
}

void MissionSetup::zombieHurt() {
  // The zombie counts a head shot in PlayerPref as the hit lands; the
  // statistic follows it one by one. A new mission starts its count at 0.
  if (PlayerPref::HeadShoot < headShotsSeen_) headShotsSeen_ = PlayerPref::HeadShoot;
  GP_manager* gp = manager.get();
  while (gp && headShotsSeen_ < PlayerPref::HeadShoot) {
    ++headShotsSeen_;
    gp->SaveTotalHeadShoot("HeadShot");
  }
}

}  // namespace gs
