// The zombie's three active states: running to a target along the
// navigation mesh and re-planning as it moves (Pursuit), standing at the
// player, facing it and striking (Attack), and eating at a food target
// (Feeding). Pursuit and Attack steer the head with look-at in the IK pass.
//
// Pursuit -> Attack (player in melee range), -> Feeding (food reached),
// -> Alerted (sound or light reached, path lost, a new stimulus of another
// kind), -> Patrol (after _maxDuration). Attack -> Pursuit (player out of
// reach) or -> Alerted (player not seen). Feeding -> Alerted (full or disturbed).
//
// Depends on: ai/ai_zombie_state.h.
#pragma once

#include "engine/core/transform.h"
#include "game/ai/ai_zombie_state.h"

namespace gs {

class AIZombieState_Pursuit1 : public AIZombieState {
  GS_COMPONENT(AIZombieState_Pursuit1, AIZombieState)

 public:
  static void describe(Describe<AIZombieState_Pursuit1>& d);
  AIStateType GetStateType() const override { return AIStateType::Pursuit; }
  void OnEnterState() override;
  AIStateType OnUpdate() override;
  void OnAnimatorIKUpdated() override;

  float _speed = 1.0f;                       // speed request while running [>= 0]
  float _lookAtWeight = 0.7f;                // [0, 1]
  float _lookAtAngleThreshold = 15.0f;       // degrees
  float _slerpSpeed = 5.0f;                  // turning rate factor [>= 0]
  float _repathDistanceMultiplier = 0.035f;  // seconds between re-plans per metre to the threat
  float _repathVisualMinDuration = 0.05f;    // seconds
  float _repathVisualMaxDuration = 5.0f;     // seconds
  float _repathAudioMinDuration = 0.25f;     // seconds
  float _repathAudioMaxDuration = 5.0f;      // seconds
  float _maxDuration = 40.0f;                // seconds of pursuit before giving up

 private:
  // Re-plans towards the threat when it moved and the interval has passed.
  void repath(const AITarget& threat, float minDuration, float maxDuration);

  float _timer = 0.0f;
  float _repathTimer = 0.0f;
  float _currentLookAtWeight = 0.0f;
};

class AIZombieState_Attack1 : public AIZombieState {
  GS_COMPONENT(AIZombieState_Attack1, AIZombieState)

 public:
  static void describe(Describe<AIZombieState_Attack1>& d);
  AIStateType GetStateType() const override { return AIStateType::Attack; }
  void OnEnterState() override;
  void OnExitState() override;
  AIStateType OnUpdate() override;
  void OnAnimatorIKUpdated() override;

  float _speed = 0.0f;                  // speed request beyond the stopping distance [>= 0]
  float _stoppingDistance = 3.5f;       // metres; closer than this the zombie stands
  float _lookAtWeight = 0.7f;           // [0, 1]
  float _lookAtAngleThreshold = 15.0f;  // degrees
  float _slerpSpeed = 5.0f;             // turning rate factor [>= 0]

 private:
  float _currentLookAtWeight = 0.0f;
};

class AIZombieState_Feeding1 : public AIZombieState {
  GS_COMPONENT(AIZombieState_Feeding1, AIZombieState)

 public:
  AIZombieState_Feeding1();
  static void describe(Describe<AIZombieState_Feeding1>& d);
  AIStateType GetStateType() const override { return AIStateType::Feeding; }
  void OnEnterState() override;
  void OnExitState() override;
  AIStateType OnUpdate() override;

  float _slerpSpeed = 5.0f;                // turning rate factor [>= 0]
  Ref<Transform> _bloodParticlesMount;     // at the mouth, where blood sprays
  float _bloodParticlesBurstTime = 0.1f;   // seconds between bursts [>= 0]
  int _bloodParticlesBurstAmount = 10;     // particles per burst [>= 0]

 private:
  int _eatingStateHash;
  int _crawlEatingStateHash;
  int _eatingLayerIndex = -1;
  float _timer = 0.0f;
};

// Look-at shared by Pursuit and Attack: eases the head towards the target
// while it is within the angle threshold ahead.
void applyLookAt(AIStateMachine& sm, float& currentWeight, float lookAtWeight, float angleThreshold);

}  // namespace gs
