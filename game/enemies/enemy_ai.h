// EnemyAI: the chase-and-attack brain of a scripted enemy on a navigation
// agent. The enemy waits, its agent stopped, until the player enters its
// detection zone (the trigger volume on its object); from then on it
// chases for good: it walks or runs at the player, slowing to nearSpeed
// within minDistance of the path's end and speeding up to farSpeed beyond
// minDistance + 0.5, stands still while an animation of AnimationBlock
// plays, flinches (GetHit) when hit, and attacks while the player is inside
// its attack zone (EnemyAttackDetection): an attack of attackList chosen at
// random as each one starts, a Shout after every four, and a Shout when the
// player slips out of reach after four or more. An attack, once started,
// is held until its animation has played (or a hit cuts it short), so each
// swing counts once; meanwhile the enemy turns to face the player. At death its agent and colliders go off for good and
// its behaviour stays Dead.
//
// Once per physics step, in order: the movement block, the agent's speed,
// the behaviour choice, death, and the idle variation (AnimationIdleOther
// after more than three loops of AnimationIdle).
//
// Scene data:
//   {"type": "EnemyAI", "navMeshEnable": true, "navAgent": "agent", "speedRun": 3,
//    "minDistance": 5, "nearSpeed": 1, "farSpeed": 4, "AnimationIdle": "Idle",
//    "AnimationIdleOther": "Idle Other", "attackList": ["Attack1", "Attack2"],
//    "AnimationBlock": ["Attack1", "Attack2"], "attackDetection": "attackZone"}
// navAgent, enemyBehContrl and enmHealth default to this object's,
// attackDetection to the first below it, positionPlayer to the object
// tagged "Player" (or the one that entered the zone).
//
// Depends on: core, anim/animator.h, nav/nav_mesh_agent.h, enemies
// (enemy_behavior.h, enemy_health.h, enemy_attacks.h).
#pragma once

#include <string>
#include <vector>

#include "engine/core/description.h"
#include "game/enemies/enemy_behavior.h"

namespace gs {

class EnemyAttackDetection;
class EnemyHealth;
class NavMeshAgent;

class EnemyAI : public Component {
  GS_COMPONENT(EnemyAI, Component)

 public:
  static void describe(Describe<EnemyAI>& d);
  static constexpr int kAttacksBeforeShout = 4;
  // Steps an attack waits for its animation to begin before it is given up.
  static constexpr int kAttackStartSteps = 25;

  bool navMeshEnable = true;
  Ref<NavMeshAgent> navAgent;
  Ref<Transform> positionPlayer;
  Ref<EnemyBehaviorControl> enemyBehContrl;
  Ref<EnemyAttackDetection> attackDetection;
  Ref<EnemyHealth> enmHealth;
  float curSpeed = 0.0f;      // the agent's speed at the last step, m/s
  float maxSpeed = 1.0f;      // the agent's top speed now, m/s
  float speedRun = 3.0f;      // above this speed the enemy runs, m/s [>= 0]
  float minDistance = 5.0f;   // metres of path left at which it slows down [>= 0]
  float nearSpeed = 1.0f;     // top speed within minDistance, m/s [>= 0]
  float farSpeed = 4.0f;      // top speed beyond minDistance + 0.5, m/s [>= 0]
  int attackCount = 0;        // attacks started since the last Shout
  std::string AnimationIdle;
  std::string AnimationIdleOther;
  bool Hited = false;
  bool PlayerVisible = false;
  std::vector<EnemyBehaviorList> attackList{EnemyBehaviorList::Attack1};
  std::vector<std::string> AnimationBlock;

  // The attack (or Shout) under way, None between attacks.
  EnemyBehaviorList attackUnderway() const { return held_; }
  // Whether a striking part touching the player now lands a blow: one blow
  // per attack, whichever part touches first, and none between attacks or
  // in a Shout. A hand resting on the player's edge re-enters it every time
  // it jitters; without this each re-entry was another full blow.
  bool blowLands();

  void onStart() override;
  void physicsStep() override;
  void triggerEnter(Collider& other) override;

 private:
  Animator* animator() const;
  int health() const;
  void blockMovement();
  void chooseBehaviour(EnemyBehaviorControl& control);
  void chooseAttack(EnemyBehaviorControl& control);
  void startAttack(EnemyBehaviorList attack);
  bool attackStillPlaying(const EnemyBehaviorControl& control);
  void faceThePlayer();
  void varyIdle(EnemyBehaviorControl& control);

  EnemyBehaviorList held_ = EnemyBehaviorList::None;
  bool heldSeen_ = false;    // its animation has been seen playing
  int heldWaited_ = 0;       // steps it has waited for its animation
  bool blowLanded_ = false;  // the attack under way has struck the player
  bool deathDone_ = false;
};

}  // namespace gs
