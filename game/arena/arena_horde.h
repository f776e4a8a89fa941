// ArenaHorde: keeps the Arena's fight going. A zombie that dies lies for
// `corpseSeconds`, then its body is removed and a fresh zombie (the variants
// in turn) walks in on a patrol route, at least `spawnClearance` metres from
// the player. Every `growEvery` kills the horde grows by one, up to
// `maxSize`. The horde's size at the start is the number of zombies the
// scene has, unless `size` says more (the extra ones come in at once).
// Every `dropEvery` kills the body leaves a `drop` (an ammunition box) where
// it lay, so a long fight does not run dry; a drop nobody takes goes after
// `dropSeconds`, blinking for its last `dropBlinkSeconds` (arena_drop.h).
//
// Scene data:
//   {"type": "ArenaHorde", "size": 0, "maxSize": 30, "growEvery": 5,
//    "corpseSeconds": 5, "spawnClearance": 15, "drop": "ammo_box", "dropEvery": 8,
//    "dropSeconds": 60, "dropBlinkSeconds": 5,
//    "variants": ["zombie_walker", "zombie_limper", "zombie_crawler", "zombie_fast"]}
// Patrol routes are the scene's waypoint networks; the player is the
// scene's CharacterManager.
//
// Depends on: core, nav (sample positions), ai (the zombie state machine,
// waypoint networks), player/character_manager.h.
#pragma once

#include <string>
#include <vector>

#include "engine/core/description.h"

namespace gs {

class AIWaypointNetwork;
class AIZombieStateMachine;
class CharacterManager;

class ArenaHorde final : public Component {
  GS_COMPONENT(ArenaHorde, Component)

 public:
  static void describe(Describe<ArenaHorde>& d);

  int size = 0;                 // zombies kept in the fight; 0: as many as the scene has [>= 0]
  int maxSize = 30;             // the most the horde grows to [>= size]
  int growEvery = 5;            // kills per extra zombie; 0: never grows [>= 0]
  float corpseSeconds = 5.0f;   // seconds a body lies before it is replaced [>= 0]
  float spawnClearance = 15.0f; // metres from the player a newcomer enters at least [>= 0]
  std::vector<std::string> variants{"zombie_walker", "zombie_limper", "zombie_crawler", "zombie_fast"};
  std::string drop;             // template a body leaves behind now and then; empty: none
  int dropEvery = 8;            // kills per drop; 0: never [>= 0]
  float dropSeconds = 60.0f;    // seconds of game time a drop waits to be taken [> 0]
  float dropBlinkSeconds = 5.0f; // last seconds of that it blinks [0..dropSeconds]

  int kills() const { return kills_; }
  int alive() const;

  void onStart() override;
  void frameUpdate() override;

 private:
  struct Member {
    Ref<AIZombieStateMachine> zombie;
    Ref<SceneObject> root;
    double diedAt = -1;  // game time of the death; < 0 while it lives
    bool leavesDrop = false;
  };
  // Adds one zombie on a patrol route; false when there is no place for it.
  bool spawn();
  bool spotFor(int index, Vec3& at, AIWaypointNetwork*& network) const;
  void leaveDrop(Vec3 where);

  std::vector<Member> members_;
  std::vector<AIWaypointNetwork*> networks_;
  Ref<CharacterManager> player_;
  int kills_ = 0;
  int spawned_ = 0;
  bool noRoomLogged_ = false;
};

}  // namespace gs
