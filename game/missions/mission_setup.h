// MissionSetup: puts the running mission (PlayerPref::MissionNo) into the
// scene, from its row of the mission table. On the "GP_Manager" object:
//   - a scene entered without a mission chosen (no kill target yet) plays
//     mission MissionNo as the table has it, as level selection would;
//   - a scene started without the progress holder (the game started in the
//     mission) gets one from `progressHolder`, a template whose root is
//     kept across scenes (a holder inside this template would keep the
//     whole mission run alive with it);
//   - the player starts on the ground at the mission's start place, facing
//     its way, as an object of its own in the scene; a missing place is one
//     log line and the scene's first start is used;
//   - each spawn area puts its zombies (the row's kinds in turn) on the
//     streets, spread over the area on the navigation mesh, walking the
//     mission's patrol route; with waves, each area is one wave (Target);
//   - every zombie's death is counted once with the gameplay manager and
//     its statistics, every head shot in the head-shot statistic; the kill
//     that reaches the target raises onTargetReached;
//   - the objective pointer points at the row's objective place;
//   - the objects of firstMissionOnly (the camera's flight over the town
//     before the first mission) come on in mission 0 only: they wait
//     switched off in the scene, so that nothing of theirs starts elsewhere.
// Places are found by object name (content/missions/missions.json names them).
//
// Scene data:
//   {"type": "MissionSetup", "missions": "<AllMissionInfo>", "manager": "<GP_manager>",
//    "player": "player", "playerSpawn": "spawn", "standHeight": 0.95,
//    "objectivePointer": "<CompassController>", "progressHolder": "mission_progress_holder",
//    "firstMissionOnly": ["townFlight"],
//    "onTargetReached": [{"target": "slowMotion", "op": "DoSlowmotion"}]}
//
// Depends on: core, nav (mesh positions), services/minimap.h, ai (zombie
// state machine, waypoint network), progress/player_pref.h, missions
// (gp_flags.h, all_mission_info.h, mission_table.h, quest_flags.h,
// target.h, compass.h).
#pragma once

#include <set>
#include <string>
#include <vector>

#include "engine/core/description.h"
#include "engine/core/event.h"
#include "engine/core/scene_loader.h"

namespace gs {

class AIWaypointNetwork;
class AIZombieStateMachine;
class AllMissionInfo;
class CompassController;
class GP_manager;
struct MissionRow;

class MissionSetup : public Component {
  GS_COMPONENT(MissionSetup, Component)

 public:
  static void describe(Describe<MissionSetup>& d);
  static constexpr float kMeshSnap = 3.0f;  // metres from a spawn spot to the navigation mesh
  static constexpr int kSpotAttempts = 12;  // spots tried for one zombie

  Ref<AllMissionInfo> missions;  // carries the mission table
  Ref<GP_manager> manager;
  Ref<Transform> player;         // the player's root
  Ref<Transform> playerSpawn;    // where the player's controller starts
  std::vector<Ref<SceneObject>> firstMissionOnly;  // switched on in mission 0
  float standHeight = 0.95f;     // metres from the ground to the player's root [>= 0]
  Ref<CompassController> objectivePointer;
  Template progressHolder;  // a GameController's template, made when the scene has none
  Event<> onTargetReached;

  // The zombies this mission put on the streets, in spawn order.
  const std::vector<Ref<AIZombieStateMachine>>& spawned() const { return spawned_; }

  void onCreated() override;
  void onStart() override;

 private:
  const MissionRow* row() const;
  SceneObject* findPlace(const std::string& name, const char* what) const;
  void placePlayer(const MissionRow& mission);
  void spawnZombies(const MissionRow& mission);
  bool spotIn(const Transform& area, Vec3& at);
  void watch(AIZombieStateMachine& zombie);
  void zombieDied(AIZombieStateMachine* zombie);
  void zombieHurt();

  std::vector<Ref<AIZombieStateMachine>> spawned_;
  std::set<ObjectId> counted_;  // identities of zombies whose death has been counted
  std::set<ObjectId> watched_;
  int headShotsSeen_ = 0;
};

}  // namespace gs
