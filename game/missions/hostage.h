// Hostage: a person waiting to be rescued. Once the player comes within
// 2 m the hostage runs for the safe spot (Target) on the navigation mesh;
// within 2 m of it the hostage stands idle and stops. A dead hostage plays
// its death, is removed 10 s later, and 2 s after dying ends the mission
// through the gameplay manager's game-over screen, when one is given.
//
// Behaviours: "default" (waiting, or arrived), "Fredom" (following),
// "ReachToTargetPosition" (arrived this frame).
//
// Scene data:
//   {"type": "Hostage", "Target": "SafeSpot", "Player": "player",
//    "Ob_GPmanaer": "gp", "RescueAfterKillEnemies": 2}
//
// Depends on: core, nav (agent), anim (animator), missions (gp_flags.h).
#pragma once

#include <string>

#include "engine/core/description.h"

namespace gs {

class Animator;
class GP_manager;
class NavMeshAgent;

class Hostage : public Component {
  GS_COMPONENT(Hostage, Component)

 public:
  static void describe(Describe<Hostage>& d);
  static constexpr float kReach = 2.0f;  // metres at which the player frees and the safe spot takes the hostage

  Ref<NavMeshAgent> agent;  // taken from this object at start
  std::string behavior = "default";
  Ref<Transform> Target;    // the safe spot
  Ref<Transform> Player;
  Ref<Animator> anim;       // taken from this object (or below) at start
  bool isDead = false;
  Ref<GP_manager> Ob_GPmanaer;
  float playerDistance = 0.0f;
  float TargetDistance = 0.0f;
  int RescueAfterKillEnemies = 2;
  int KillEnemies = 0;

  void Die();
  void ShowWindowGameover();

  void onStart() override;
  void frameUpdate() override;

 private:
  void playUnlessCurrent(const char* state);
  bool sent_ = false;  // the agent has been sent to the safe spot
};

}  // namespace gs
