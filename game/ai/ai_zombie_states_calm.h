// The zombie's three calm states: standing still (Idle), walking its route
// (Patrol) and stopping to turn and search for the source of a stimulus,
// perhaps screaming (Alerted). Typical cycle: Idle (10–60 s) -> Alerted
// (turns towards the route) -> Patrol -> (sharp bend) Alerted -> Patrol ...;
// any stimulus interrupts.
//
// Depends on: ai/ai_zombie_state.h.
#pragma once

#include "engine/core/math.h"
#include "game/ai/ai_zombie_state.h"

namespace gs {

class AIZombieState_Idle1 : public AIZombieState {
  GS_COMPONENT(AIZombieState_Idle1, AIZombieState)

 public:
  static void describe(Describe<AIZombieState_Idle1>& d);
  AIStateType GetStateType() const override { return AIStateType::Idle; }
  void OnEnterState() override;
  AIStateType OnUpdate() override;

  Vec2 _idleTimeRange{10.0f, 60.0f};  // seconds to stand, drawn between the two [>= 0]

 private:
  float _idleTime = 0.0f;
  float _timer = 0.0f;
};

class AIZombieState_Patrol1 : public AIZombieState {
  GS_COMPONENT(AIZombieState_Patrol1, AIZombieState)

 public:
  static void describe(Describe<AIZombieState_Patrol1>& d);
  AIStateType GetStateType() const override { return AIStateType::Patrol; }
  void OnEnterState() override;
  AIStateType OnUpdate() override;
  void OnDestinationReached(bool isReached) override;

  float _turnOnSpotThreshold = 80.0f;  // degrees [0, 180]; a sharper bend stops the zombie to turn
  float _slerpSpeed = 5.0f;            // turning rate factor [>= 0]
  float _speed = 1.0f;                 // speed request while walking [>= 0]

 private:
  bool _hasRoute = false;
};

class AIZombieState_Alerted1 : public AIZombieState {
  GS_COMPONENT(AIZombieState_Alerted1, AIZombieState)

 public:
  static void describe(Describe<AIZombieState_Alerted1>& d);
  AIStateType GetStateType() const override { return AIStateType::Alerted; }
  void OnEnterState() override;
  AIStateType OnUpdate() override;

  float _maxDuration = 10.0f;             // seconds before heading back to the route [> 0]
  float _waypointAngleThreshold = 90.0f;  // degrees; facing the path this well resumes patrol
  float _threatAngleThreshold = 10.0f;    // degrees; facing a sound this well starts pursuit
  float _directionChangeTime = 1.5f;      // seconds between turning decisions [>= 0]
  float _slerpSpeed = 45.0f;              // degrees per second of turning by code [>= 0]
  float _screamFrequency = 120.0f;        // seconds between screams [>= 0]

  float nextScreamTime() const { return _nextScream; }
  float screamChanceLeft() const { return _screamChance; }

 private:
  float _timer = 0.0f;
  float _directionChangeTimer = 0.0f;
  float _screamChance = 0.0f;
  float _nextScream = 0.0f;  // kept across alerts
};

}  // namespace gs
