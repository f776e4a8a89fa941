// Idle, Patrol and Alerted.
#include "game/ai/ai_zombie_states_calm.h"

#include <cmath>

#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/nav/nav_mesh_agent.h"
#include "game/ai/ai_zombie_state_machine.h"

namespace gs {

// Drives the zombie while it is neither chasing nor eating. On each update a state reads the
// threats held by the shared state machine, stores the one it chooses with SetTarget and returns
// the state to run next, or its own type to stay. Alerted is the hub: Idle goes there when its
// time is up, Patrol when it has no route or meets a sharp bend, and it leads on to Patrol or
// Pursuit. The target has to be set before Pursuit is returned, because Pursuit plans its path
// from it on entry.
GS_REGISTER_COMPONENT(AIZombieState_Idle1)
GS_REGISTER_COMPONENT(AIZombieState_Patrol1)
GS_REGISTER_COMPONENT(AIZombieState_Alerted1)

// ---- Idle ----

void AIZombieState_Idle1::describe(Describe<AIZombieState_Idle1>& d) {
  d.field("_idleTimeRange", &AIZombieState_Idle1::_idleTimeRange, Range::atLeast(0));
}

// Each entry draws a new standing time and restarts the count, so an idle cut short by a stimulus
// does not resume where it stopped.
void AIZombieState_Idle1::OnEnterState() {
  AIZombieStateMachine* z = _zombieStateMachine;
  if (!z) return;
  commonEntry();
  z->setSpeed(0.0f);
  _idleTime = Random::range(_idleTimeRange.x, _idleTimeRange.y);
  _timer = 0.0f;
  z->ClearTarget();
}

AIStateType AIZombieState_Idle1::OnUpdate() {
  AIZombieStateMachine* z = _zombieStateMachine;
  if (!z) return AIStateType::Idle;

  if (AIStateType next = reactToThreats(); next != AIStateType::None) return next;
  // Food in view is taken at any level of hunger here, while Patrol weighs hunger against distance
  // first.
  if (z->VisualThreat.type() == AITargetType::Visual_Food) {
    z->SetTarget(z->VisualThreat);
    return AIStateType::Pursuit;
  }

  _timer += Time::deltaTime();
  if (_timer > _idleTime) {
    // Alerted turns towards the route and then patrols; the agent waits until Alerted restarts it.
    z->SetDestinationToWaypoint(false);
    if (NavMeshAgent* agent = z->navAgent()) agent->setIsStopped(true);
    return AIStateType::Alerted;
  }
  return AIStateType::Idle;
}

// ---- Patrol ----

void AIZombieState_Patrol1::describe(Describe<AIZombieState_Patrol1>& d) {
  d.field("_turnOnSpotThreshold", &AIZombieState_Patrol1::_turnOnSpotThreshold)
      .field("_slerpSpeed", &AIZombieState_Patrol1::_slerpSpeed, Range::atLeast(0))
      .field("_speed", &AIZombieState_Patrol1::_speed, Range::atLeast(0));
}

// _hasRoute is set only here, so a failure to get a waypoint holds for the whole stay and makes
// OnUpdate leave for Alerted. The agent is started again because Idle leaves it stopped.
void AIZombieState_Patrol1::OnEnterState() {
  AIZombieStateMachine* z = _zombieStateMachine;
  if (!z) return;
  commonEntry();
  _hasRoute = z->SetDestinationToWaypoint(false);
  if (NavMeshAgent* agent = z->navAgent()) agent->setIsStopped(false);
}

AIStateType AIZombieState_Patrol1::OnUpdate() {
  AIZombieStateMachine* z = _zombieStateMachine;
  if (!z) return AIStateType::Patrol;

  if (AIStateType next = reactToThreats(); next != AIStateType::None) return next;
  // The hungrier the zombie, the farther it goes for food.
  if (z->VisualThreat.type() == AITargetType::Visual_Food) {
    float radius = z->sensorRadius();
    // At satisfaction 0.6 and a sensor radius of 20 m the hunger is 0.4, so food closer than 8 m
    // is worth the walk. A full zombie (1.0) ignores food at any distance. The radius test guards
    // the division.
    if (radius > 0.0f && 1.0f - z->satisfaction() > z->VisualThreat.distance() / radius) {
      z->SetTarget(z->VisualThreat);
      return AIStateType::Pursuit;
    }
  }

  // Without a route there is nowhere to walk: stand and search.
  NavMeshAgent* agent = z->navAgent();
  if (!_hasRoute || !agent) {
    z->setSpeed(0.0f);
    return AIStateType::Alerted;
  }

  // Stand until the path is computed, since the steering target and desired velocity used below
  // come from it.
  if (agent->pathPending()) {
    z->setSpeed(0.0f);
    return AIStateType::Patrol;
  }

  z->setSpeed(_speed);
  Transform& t = z->transform();
  if (angle(t.forward(), agent->steeringTarget() - t.position()) > _turnOnSpotThreshold) return AIStateType::Alerted;

  if (z->rootRotationRefCount() <= 0) slerpTowards(agent->desiredVelocity(), _slerpSpeed);

  // An invalid path is handled with the same call as an arrival, so the zombie does not stay stuck
  // on that waypoint.
  if (z->invalidPath()) z->SetDestinationToWaypoint(true);
  return AIStateType::Patrol;
}

void AIZombieState_Patrol1::OnDestinationReached(bool isReached) {
  AIZombieStateMachine* z = _zombieStateMachine;
  if (!z || !isReached || z->targetType() != AITargetType::Waypoint) return;
  z->SetDestinationToWaypoint(true);
}

// ---- Alerted ----

void AIZombieState_Alerted1::describe(Describe<AIZombieState_Alerted1>& d) {
  // _maxDuration must be above 0: at 0 the search would run out on every update and request the
  // route again each frame.
  d.field("_maxDuration", &AIZombieState_Alerted1::_maxDuration, Range::above(0))
      .field("_waypointAngleThreshold", &AIZombieState_Alerted1::_waypointAngleThreshold)
      .field("_threatAngleThreshold", &AIZombieState_Alerted1::_threatAngleThreshold)
      .field("_directionChangeTime", &AIZombieState_Alerted1::_directionChangeTime, Range::atLeast(0))
      .field("_slerpSpeed", &AIZombieState_Alerted1::_slerpSpeed, Range::atLeast(0))
      .field("_screamFrequency", &AIZombieState_Alerted1::_screamFrequency, Range::atLeast(0));
}

void AIZombieState_Alerted1::OnEnterState() {
  AIZombieStateMachine* z = _zombieStateMachine;
  if (!z) return;
  commonEntry();
  z->setSpeed(0.0f);
  _timer = _maxDuration;
  _directionChangeTimer = 0.0f;
  // A zombie with scream chance c screams on this alert with probability c.
  _screamChance = z->screamChance() - Random::range(0.0f, 1.0f);
}

AIStateType AIZombieState_Alerted1::OnUpdate() {
  AIZombieStateMachine* z = _zombieStateMachine;
  if (!z) return AIStateType::Alerted;

  float dt = Time::deltaTime();
  _timer -= dt;
  _directionChangeTimer += dt;

  if (_timer <= 0.0f) {
    z->SetDestinationToWaypoint(false);
    if (NavMeshAgent* agent = z->navAgent()) agent->setIsStopped(false);
    _timer = _maxDuration;
  }

  if (z->VisualThreat.type() == AITargetType::Visual_Player) {
    z->SetTarget(z->VisualThreat);
    // Scream() stands last because it can start a scream, so it is called only when the draw and
    // the interval allow one. After a scream at second 50 with a frequency of 120, the next must
    // wait until after second 170, even in a later alert. If Scream() returns false, pursuit
    // starts at once.
    if (_screamChance > 0.0f && Time::time() > _nextScream && z->Scream()) {
      // One scream per alert; the next frame goes on to Pursuit.
      _screamChance = kLowestFloat;
      _nextScream = Time::time() + _screamFrequency;
      return AIStateType::Alerted;
    }
    return AIStateType::Pursuit;
  }
  if (z->AudioThreat.type() == AITargetType::Audio) {
    z->SetTarget(z->AudioThreat);
    _timer = _maxDuration;
  }
  // A light seen in the same step wins over the sound.
  if (z->VisualThreat.type() == AITargetType::Visual_Light) {
    z->SetTarget(z->VisualThreat);
    _timer = _maxDuration;
  }
  // Food counts only when nothing is heard and there is no target yet, so it does not draw the
  // zombie away from its route or from a stimulus it is turning to.
  if (z->AudioThreat.type() == AITargetType::None && z->VisualThreat.type() == AITargetType::Visual_Food &&
      z->targetType() == AITargetType::None) {
    z->SetTarget(z->VisualThreat);
    return AIStateType::Pursuit;
  }

  const Transform& t = z->transform();
  NavMeshAgent* agent = z->navAgent();
  // Read after the SetTarget calls above, so the turn already follows a target chosen in this
  // update.
  AITargetType target = z->targetType();
  bool decide = _directionChangeTimer > _directionChangeTime;
  // While the waypoint's path is pending, this test fails and the last branch turns the zombie at
  // random instead.
  if (target == AITargetType::Waypoint && agent && !agent->pathPending()) {
    float a = FindSignedAngle(t.forward(), agent->steeringTarget() - t.position(), true);
    if (std::fabs(a) < _waypointAngleThreshold) return AIStateType::Patrol;
    if (decide) {
      z->setSeeking(a >= 0.0f ? 1 : -1);
      _directionChangeTimer = 0.0f;
    }
  } else if ((target == AITargetType::Audio || target == AITargetType::Visual_Light) && !z->isTargetReached()) {
    float a = FindSignedAngle(t.forward(), z->targetPosition() - t.position(), true);
    if (target == AITargetType::Audio && std::fabs(a) < _threatAngleThreshold) return AIStateType::Pursuit;
    if (decide) {
      // A clever zombie turns towards the noise; a dull one turns at random.
      if (Random::range(0.0f, 1.0f) >= z->intelligence()) a = Random::range(-1.0f, 1.0f);
      z->setSeeking(a >= 0.0f ? 1 : -1);
      _directionChangeTimer = 0.0f;
    }
  } else if (decide) {
    z->setSeeking(Random::range(-1.0f, 1.0f) >= 0.0f ? 1 : -1);
    _directionChangeTimer = 0.0f;
  }

  // Positive seeking turns clockwise seen from above.
  if (z->rootRotationRefCount() <= 0) {
    Transform& body = z->transform();
    // At 45 degrees per second and a frame of 0.02 s this is 0.9 degrees; a seeking value of 0
    // gives no turn.
    float degrees = dt * _slerpSpeed * static_cast<float>(z->seeking());
    body.setRotation(Quat::angleAxis(degrees, Vec3::up()) * body.rotation());
  }
  return AIStateType::Alerted;
}

}  // namespace gs
