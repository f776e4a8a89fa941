// The base of the six zombie states: how a zombie perceives the world. Every
// collider the sensor reports is classified by tag into the best visual
// threat (player, flashlight beam, food) and the best audio threat (sound
// sphere) of the physics step, with range, field of view, line of sight and
// hearing tested; the states act on them in the next frame update.
//
// Depends on: ai/ai_state.h, ai/ai_zombie_state_machine.h, physics queries.
#pragma once

#include "engine/physics/collision.h"
#include "game/ai/ai_state.h"

namespace gs {

class AIZombieStateMachine;

class AIZombieState : public AIState {
  GS_COMPONENT(AIZombieState, AIState)

 public:
  // Accepts only an owner whose class is exactly AIZombieStateMachine;
  // any other leaves the state inert.
  void SetStateMachine(AIStateMachine* stateMachine) override;
  void OnTriggerEvent(AITriggerEventType eventType, Collider& other) override;
  // Line of sight from the sensor to `other` within the field of view and
  // sight range; hitInfo receives the nearest relevant hit (cleared first).
  virtual bool ColliderIsVisible(Collider& other, RaycastHit& hitInfo, int layerMask);
  // Physics steps a line-of-sight answer about the player is kept for while
  // the sensor goes on reporting the same collider. Each zombie casts its
  // rays on steps of its own, so a crowd's rays spread over the steps.
  static constexpr int kPlayerSightSteps = 4;

  void onCreated() override;

  AIZombieStateMachine* zombieStateMachine() const { return _zombieStateMachine; }

 protected:
  // The entry set-up every zombie state shares: navigation moves the body,
  // code and animation turn it; no turning, feeding or attack.
  void commonEntry();
  // What a calm zombie (idle or patrolling) does first: a flashlight beam
  // alerts it, the player is pursued, a sound alerts it; each adopts the
  // threat as the target. Returns the next state, or None when none applies.
  AIStateType reactToThreats();
  // Turns the zombie towards `direction` by slerp at `rate` × frame time.
  void slerpTowards(Vec3 direction, float rate);
  // Turns the zombie at once to face `point` horizontally.
  void faceHorizontally(Vec3 point);
  // ColliderIsVisible for a player collider, cast afresh when it first comes
  // into the sensor and then every few steps (see kPlayerSightSteps).
  bool PlayerIsVisible(AITriggerEventType eventType, Collider& player);

  int _playerLayerMask = -1;
  int _visualLayerMask = -1;
  int _bodyPartLayer = -1;
  AIZombieStateMachine* _zombieStateMachine = nullptr;
};

}  // namespace gs
