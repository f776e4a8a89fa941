// The mission's and the areas' spawners.
#include "game/enemies/spawners.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "game/enemies/enemy_health.h"
#include "game/enemies/suicide.h"
#include "game/progress/player_pref.h"
#include "game/missions/gp_flags.h"

namespace gs {

GS_REGISTER_COMPONENT(SpawnManager)
GS_REGISTER_COMPONENT(EnemySpawner)
GS_REGISTER_COMPONENT(spaner)

namespace {
// Enemies stand on the scene's own ground, never on one another.
constexpr int kGroundLayers = 1 << 0;

// A random spot may fall inside scenery (a block, a parked car), where the
// ray down finds the ground under it and the enemy would stand walled in
// for good: such a spot is given up until the next interval.
constexpr float kClearRadius = 0.4f;  // metres around the enemy's middle
constexpr float kClearHeight = 1.0f;  // metres above the spot
bool clearOfScenery(Vec3 at) {
  for (Collider* c : Physics::overlapSphere(at + Vec3{0, kClearHeight, 0}, kClearRadius, kGroundLayers))
    if (!c->isTrigger()) return false;
  return true;
}

template <class T>
const T& pick(const std::vector<T>& list) {
  return list[static_cast<std::size_t>(Random::range(0, static_cast<int>(list.size())))];
}
}  // namespace

Vec3 groundDrop(Vec3 position, float reach) {
  RaycastHit hit;
  if (Physics::raycast(position, Vec3::down(), hit, reach, kGroundLayers, QueryTriggerInteraction::Ignore))
    return hit.point;
  return position;
}

bool enemyAlive(const SceneObject* enemy) {
  if (!enemy || enemy->destroyed() || !enemy->activeInHierarchy()) return false;
  if (const EnemyHealth* h = enemy->getComponentInChildren<EnemyHealth>(); h && h->health <= 0) return false;
  if (const Suicide* bomber = enemy->getComponentInChildren<Suicide>(); bomber && bomber->isDead) return false;
  return true;
}

void SpawnManager::describe(Describe<SpawnManager>& d) {
  d.field("levelEnemySpawn", &SpawnManager::levelEnemySpawn)
      .field("SpawnPoints", &SpawnManager::SpawnPoints)
      .field("TimeSpawn", &SpawnManager::TimeSpawn)
      .field("timetemp", &SpawnManager::timetemp)
      .field("NPC", &SpawnManager::NPC)
      .field("MaxSpawn", &SpawnManager::MaxSpawn)
      .field("indexSpawn", &SpawnManager::indexSpawn)
      .field("m", &SpawnManager::m)
      .field("ObjectsNumber", &SpawnManager::ObjectsNumber)
      .field("NPCToSpawn", &SpawnManager::NPCToSpawn);
}

void SpawnManager::onStart() {
  timetemp = Time::time();
  ObjectsNumber = 0;
  MaxSpawn = PlayerPref::TotalEnemyToBeKilled + kReserve;
  if (NPC.empty() || SpawnPoints.empty()) {
    logs("SpawnManager: \"", gameObject().name(), "\" has ",
         NPC.empty() ? "no enemy templates (NPC)" : "no SpawnPoints", "; it spawns nothing");
    return;
  }
  startRoutine(spawnRoutine());
}

Routine SpawnManager::spawnRoutine() {
  while (ObjectsNumber < MaxSpawn && NPCToSpawn) {
    ++ObjectsNumber;
    const Template& kind = pick(NPC);
    Transform* point = pick(SpawnPoints).get();
    if (!kind || !point) continue;
    if (SceneObject* enemy = kind.instantiate(groundDrop(point->position(), kGroundReach), Quat::identity()))
      spawned_.emplace_back(enemy);
  }
  co_await wait_seconds(1.0f);
}

void EnemySpawner::describe(Describe<EnemySpawner>& d) {
  d.field("Objectman", &EnemySpawner::Objectman)
      .field("TimeSpawn", &EnemySpawner::TimeSpawn)
      .field("timetemp", &EnemySpawner::timetemp)
      .field("MaxObject", &EnemySpawner::MaxObject)
      .field("indexSpawn", &EnemySpawner::indexSpawn)
      .field("spawnList", &EnemySpawner::spawnList)
      .field("PlayerTag", &EnemySpawner::PlayerTag)
      .field("OnActive", &EnemySpawner::OnActive)
      .field("PlayerEnter", &EnemySpawner::PlayerEnter)
      .field("ObjectsNumber", &EnemySpawner::ObjectsNumber);
}

void EnemySpawner::onStart() {
  if (Objectman.empty()) {
    logs("EnemySpawner: \"", gameObject().name(), "\" has no enemy templates (Objectman); it spawns nothing");
    refused_ = true;
    return;
  }
  chooseNext();
  timetemp = Time::time();
}

void EnemySpawner::chooseNext() { indexSpawn = Random::range(0, static_cast<int>(Objectman.size())); }

bool EnemySpawner::playerInside() const {
  float reach = transform().lossyScale().x;
  Vec3 centre = transform().position();
  for (SceneObject* o : world().findAllWithTag(PlayerTag))
    if (distance(o->transform().position(), centre) < reach) return true;
  return false;
}

void EnemySpawner::frameUpdate() {
  // Nobody comes while the mission's introduction is on.
  if (refused_ || !GP_manager::isGameStarted) return;
  // Activity.
  OnActive = !PlayerEnter || playerInside();
  if (!OnActive) return;

  // Count the living; the places of the dead and the gone are free again.
  std::erase_if(spawnList, [](const Ref<SceneObject>& e) { return !enemyAlive(e.get()); });
  ObjectsNumber = static_cast<int>(spawnList.size());

  const Template* kind = indexSpawn >= 0 && indexSpawn < static_cast<int>(Objectman.size())
                             ? &Objectman[static_cast<std::size_t>(indexSpawn)]
                             : nullptr;
  float now = Time::time();
  if (!kind || !*kind || ObjectsNumber >= MaxObject || !(now > timetemp + TimeSpawn)) return;
  timetemp = now;

  // Whole metres within half the area; an area under 2 m wide has only its middle.
  Vec3 scale = transform().lossyScale();
  int halfX = static_cast<int>(std::trunc(scale.x / 2));
  int halfZ = static_cast<int>(std::trunc(scale.z / 2));
  int dx = halfX > 0 ? Random::range(-halfX, halfX) : 0;
  int dz = halfZ > 0 ? Random::range(-halfZ, halfZ) : 0;
  Vec3 at = groundDrop(transform().position() + Vec3{static_cast<float>(dx), 0, static_cast<float>(dz)}, kGroundReach);
  if (!clearOfScenery(at)) return;
  if (SceneObject* enemy = kind->instantiate(at, Quat::identity())) spawnList.emplace_back(enemy);
  chooseNext();
}

}  // namespace gs
