// The spawners that put scripted enemies into a mission.
//
// SpawnManager fills the mission as it starts: TotalEnemyToBeKilled + 3
// enemies, all in the first frame, each a random template of NPC at a
// random point of SpawnPoints, dropped onto the ground below (a ray of 5 m).
//
// EnemySpawner is an area: while a PlayerTag object is closer than its x
// scale (or always, without PlayerEnter), it adds one enemy every TimeSpawn
// seconds at a random spot of the area — whole metres within half its x
// and z scale, dropped onto the ground (a ray of 1000 m) — until MaxObject
// of its enemies are alive. A spot inside scenery (where the enemy would
// stand walled in for good) is given up until the next interval. It counts the living: an enemy that died (or
// went) frees its place.
//
// An empty template or spawn-point list is refused with one log line.
//
// spaner marks an object for the scene and does nothing.
//
// Scene data:
//   {"type": "SpawnManager", "NPC": ["enemy_brute", "enemy_runner"],
//    "SpawnPoints": ["p1", "p2"], "NPCToSpawn": true}
//   {"type": "EnemySpawner", "Objectman": ["enemy_spitter"], "TimeSpawn": 3,
//    "MaxObject": 10, "PlayerTag": "Player", "PlayerEnter": true}
//
// Depends on: core (templates, routines, random), physics (ray cast),
// progress/player_pref.h, enemies (enemy_health.h, suicide.h).
#pragma once

#include <string>
#include <vector>

#include "engine/core/description.h"
#include "engine/core/scene_loader.h"

namespace gs {

// The ground below a spawn position: where a ray straight down hits, or
// the position itself when nothing is below within `reach` metres.
Vec3 groundDrop(Vec3 position, float reach);

// Whether an enemy a spawner made still fights: it exists, is active, and
// is neither shot dead nor blown up.
bool enemyAlive(const SceneObject* enemy);

class SpawnManager : public Component {
  GS_COMPONENT(SpawnManager, Component)

 public:
  static void describe(Describe<SpawnManager>& d);
  static constexpr float kGroundReach = 5.0f;  // metres
  static constexpr int kReserve = 3;           // enemies beyond the kill target

  std::vector<Ref<Transform>> levelEnemySpawn;
  std::vector<Ref<Transform>> SpawnPoints;
  float TimeSpawn = 6.0f;
  float timetemp = 0.0f;
  std::vector<Template> NPC;
  int MaxSpawn = 0;
  int indexSpawn = 0;
  int m = 0;
  int ObjectsNumber = 0;
  bool NPCToSpawn = false;

  // What it made, in order.
  const std::vector<Ref<SceneObject>>& spawned() const { return spawned_; }

  void onStart() override;

 private:
  Routine spawnRoutine();
  std::vector<Ref<SceneObject>> spawned_;
};

class EnemySpawner : public Component {
  GS_COMPONENT(EnemySpawner, Component)

 public:
  static void describe(Describe<EnemySpawner>& d);
  static constexpr float kGroundReach = 1000.0f;  // metres

  std::vector<Template> Objectman;
  float TimeSpawn = 3.0f;  // seconds between spawns [>= 0]
  float timetemp = 0.0f;
  int MaxObject = 10;      // most live enemies at once [>= 0]
  int indexSpawn = 0;
  std::vector<Ref<SceneObject>> spawnList;
  std::string PlayerTag = "Player";
  bool OnActive = false;
  bool PlayerEnter = true;
  int ObjectsNumber = 0;

  void onStart() override;
  void frameUpdate() override;

 private:
  bool playerInside() const;
  void chooseNext();
  bool refused_ = false;
};

class spaner : public Component {
  GS_COMPONENT(spaner, Component)
};

}  // namespace gs
