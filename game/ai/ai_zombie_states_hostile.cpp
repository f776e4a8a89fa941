// Pursuit, Attack and Feeding.
#include "game/ai/ai_zombie_states_hostile.h"

#include "engine/anim/animator.h"
#include "engine/core/hash.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/physics/collider.h"
#include "engine/render/particle_system.h"
#include "game/ai/ai_zombie_state_machine.h"
#include "game/ai/game_scene_manager.h"

namespace gs {

// Runs the zombie once it has a target: it chases, strikes or eats, and falls back to Alerted when
// the situation changes. The target on the shared state machine is the thread between the states:
// whoever returns Pursuit sets it first, Pursuit refreshes it from the current threats, and Attack
// and Feeding turn the body towards it. Threats are fresh sightings and sounds, while the target
// is what the zombie has settled on, and much of the logic compares the two. The exit methods of
// Attack and Feeding reset the values that their entry methods set for the animation.
GS_REGISTER_COMPONENT(AIZombieState_Pursuit1)
GS_REGISTER_COMPONENT(AIZombieState_Attack1)
GS_REGISTER_COMPONENT(AIZombieState_Feeding1)

namespace {
// A threat without a collider gives -1, so Pursuit can compare ids without testing for null.
int colliderId(const AITarget& t) {
  Collider* c = t.collider();
  return c ? c->id() : -1;
}
}  // namespace

// The caller owns currentWeight and keeps it between calls, which is what makes the easing work.
// Outside the angle the desired weight is 0 and the look-at position is left alone, so the head
// eases away from the last point. From 0 towards 0.7, a frame of 0.02 s adds 0.014. The clamp
// stops a frame longer than a second from overshooting.
void applyLookAt(AIStateMachine& sm, float& currentWeight, float lookAtWeight, float angleThreshold) {
  Animator* anim = sm.animator();
  if (!anim) return;
  const Transform& t = sm.transform();
  float desired = 0.0f;
  if (angle(t.forward(), sm.targetPosition() - t.position()) < angleThreshold) {
    anim->SetLookAtPosition(sm.targetPosition() + Vec3::up());
    desired = lookAtWeight;
  }
  currentWeight = lerp(currentWeight, desired, clamp01(Time::deltaTime()));
  anim->SetLookAtWeight(currentWeight);
}

// ---- Pursuit ----

void AIZombieState_Pursuit1::describe(Describe<AIZombieState_Pursuit1>& d) {
  using P = AIZombieState_Pursuit1;
  // Scene data must keep each repath minimum at or below its maximum, because repath clamps the
  // interval between them.
  d.field("_speed", &P::_speed, Range::atLeast(0))
      .field("_lookAtWeight", &P::_lookAtWeight)
      .field("_lookAtAngleThreshold", &P::_lookAtAngleThreshold)
      .field("_slerpSpeed", &P::_slerpSpeed, Range::atLeast(0))
      .field("_repathDistanceMultiplier", &P::_repathDistanceMultiplier)
      .field("_repathVisualMinDuration", &P::_repathVisualMinDuration)
      .field("_repathVisualMaxDuration", &P::_repathVisualMaxDuration)
      .field("_repathAudioMinDuration", &P::_repathAudioMinDuration)
      .field("_repathAudioMaxDuration", &P::_repathAudioMaxDuration)
      .field("_maxDuration", &P::_maxDuration);
}

// The previous state must have set the target already, since the first path is planned to its
// position here.
void AIZombieState_Pursuit1::OnEnterState() {
  AIZombieStateMachine* z = _zombieStateMachine;
  if (!z) return;
  commonEntry();
  _timer = 0.0f;
  _repathTimer = 0.0f;
  if (NavMeshAgent* agent = z->navAgent()) {
    agent->setDestination(z->targetPosition());
    agent->setIsStopped(false);
  }
  _currentLookAtWeight = 0.0f;
}

// Call this before SetTarget(threat): it detects movement by comparing the threat with the stored
// target position, and after SetTarget the two would be equal and no new path would be planned.
void AIZombieState_Pursuit1::repath(const AITarget& threat, float minDuration, float maxDuration) {
  AIZombieStateMachine* z = _zombieStateMachine;
  // Near targets are re-planned up to 20 times a second, far ones every few seconds.
  if ((threat.position() - z->targetPosition()).sqrMagnitude() < 1e-10f) return;
  // With the default visual settings a threat at 30 m is re-planned after 1.05 s. At 1 m the
  // product 0.035 is raised to 0.05 s, and at 200 m the product 7 is cut to 5 s.
  if (_repathTimer <= clamp(threat.distance() * _repathDistanceMultiplier, minDuration, maxDuration)) return;
  if (NavMeshAgent* agent = z->navAgent()) agent->setDestination(threat.position());
  _repathTimer = 0.0f;
}

AIStateType AIZombieState_Pursuit1::OnUpdate() {
  AIZombieStateMachine* z = _zombieStateMachine;
  if (!z) return AIStateType::Pursuit;

  float dt = Time::deltaTime();
  _timer += dt;
  _repathTimer += dt;
  // The limit covers the whole pursuit: seeing the player again does not restart _timer, only a
  // new entry does.
  if (_timer > _maxDuration) return AIStateType::Patrol;

  // This copy keeps the kind of target the update began with; the SetTarget calls further down do
  // not change it.
  AITargetType target = z->targetType();
  if (target == AITargetType::Visual_Player && z->inMeleeRange()) return AIStateType::Attack;

  if (z->isTargetReached()) {
    // The target is cleared so that Alerted looks around from here instead of turning to a spot
    // already reached. Food keeps its target, because Feeding turns and leans towards it.
    if (target == AITargetType::Audio || target == AITargetType::Visual_Light) {
      z->ClearTarget();
      return AIStateType::Alerted;
    }
    if (target == AITargetType::Visual_Food) {
      log("Food Reached");
      return AIStateType::Feeding;
    }
  }

  NavMeshAgent* agent = z->navAgent();
  if (!agent) return AIStateType::Alerted;
  bool pending = agent->pathPending();
  // A pending path is excluded from these tests: right after setDestination there may be no
  // complete path yet, and the pursuit would end before it began. A partial path counts as lost.
  if (agent->isPathStale() || (!agent->hasPath() && !pending) ||
      (!pending && agent->pathStatus() != NavMeshPathStatus::PathComplete))
    return AIStateType::Alerted;

  if (pending) {
    z->setSpeed(0.0f);
  } else {
    z->setSpeed(_speed);
    // Reached sounds, lights and food have returned above. A player who is reached and still seen
    // is faced directly, since steering velocity says little at the goal; one who is reached but
    // out of sight leads to Alerted.
    if (z->rootRotationRefCount() <= 0 && target == AITargetType::Visual_Player &&
        z->VisualThreat.type() == AITargetType::Visual_Player && z->isTargetReached()) {
      faceHorizontally(z->targetPosition());
    } else if (z->isTargetReached()) {
      return AIStateType::Alerted;
    } else if (z->rootRotationRefCount() <= 0) {
      slerpTowards(agent->desiredVelocity(), _slerpSpeed);
    }
  }

  // Threats are ranked player, then light, then sound; each block returns before a lower one can
  // replace the target.
  const AITarget& vt = z->VisualThreat;
  const AITarget& at = z->AudioThreat;
  if (vt.type() == AITargetType::Visual_Player) {
    repath(vt, _repathVisualMinDuration, _repathVisualMaxDuration);
    z->SetTarget(vt);
    return AIStateType::Pursuit;
  }
  // The player is no longer seen: on to where it was last.
  if (target == AITargetType::Visual_Player) return AIStateType::Pursuit;

  if (vt.type() == AITargetType::Visual_Light) {
    if (target == AITargetType::Audio || target == AITargetType::Visual_Food) {
      z->SetTarget(vt);
      return AIStateType::Alerted;
    }
    if (target == AITargetType::Visual_Light) {
      // The collider id tells a moving light from a different one: the same light is followed
      // without a break, another one goes through Alerted first.
      if (z->targetColliderID() == colliderId(vt)) {
        repath(vt, _repathVisualMinDuration, _repathVisualMaxDuration);
        z->SetTarget(vt);
        return AIStateType::Pursuit;
      }
      z->SetTarget(vt);
      return AIStateType::Alerted;
    }
    return AIStateType::Pursuit;
  }

  if (at.type() == AITargetType::Audio) {
    // The same source is followed, and a new sound replaces an old sound or food by way of
    // Alerted. A light being chased is not given up for a sound.
    if (target == AITargetType::Audio && z->targetColliderID() == colliderId(at)) {
      repath(at, _repathAudioMinDuration, _repathAudioMaxDuration);
      z->SetTarget(at);
      return AIStateType::Pursuit;
    }
    if (target == AITargetType::Audio || target == AITargetType::Visual_Food) {
      z->SetTarget(at);
      return AIStateType::Alerted;
    }
  }
  return AIStateType::Pursuit;
}

void AIZombieState_Pursuit1::OnAnimatorIKUpdated() {
  if (_zombieStateMachine) applyLookAt(*_zombieStateMachine, _currentLookAtWeight, _lookAtWeight, _lookAtAngleThreshold);
}

// ---- Attack ----

void AIZombieState_Attack1::describe(Describe<AIZombieState_Attack1>& d) {
  using A = AIZombieState_Attack1;
  d.field("_speed", &A::_speed, Range::atLeast(0))
      .field("_stoppingDistance", &A::_stoppingDistance)
      .field("_lookAtWeight", &A::_lookAtWeight)
      .field("_lookAtAngleThreshold", &A::_lookAtAngleThreshold)
      .field("_slerpSpeed", &A::_slerpSpeed, Range::atLeast(0));
}

void AIZombieState_Attack1::OnEnterState() {
  AIZombieStateMachine* z = _zombieStateMachine;
  if (!z) return;
  commonEntry();
  z->setAttackType(Random::range(1, 100));
  z->setSpeed(_speed);
  _currentLookAtWeight = 0.0f;
}

// The draws start at 1, so 0 is free to mean that no attack is wanted.
void AIZombieState_Attack1::OnExitState() {
  if (_zombieStateMachine) _zombieStateMachine->setAttackType(0);
}

AIStateType AIZombieState_Attack1::OnUpdate() {
  AIZombieStateMachine* z = _zombieStateMachine;
  if (!z) return AIStateType::Attack;

  const Transform& t = z->transform();
  // The distance is taken to the target as last stored, before this update refreshes it from the
  // sighting.
  z->setSpeed(distance(t.position(), z->targetPosition()) < _stoppingDistance ? 0.0f : _speed);

  if (z->VisualThreat.type() == AITargetType::Visual_Player) {
    // Stored before the range test, so that Pursuit starts from the newest position if the player
    // has stepped back.
    z->SetTarget(z->VisualThreat);
    if (!z->inMeleeRange()) return AIStateType::Pursuit;
    if (z->rootRotationRefCount() <= 0) {
      Vec3 d = z->targetPosition() - t.position();
      // Dropping the height keeps the body upright when the player stands higher or lower.
      d.y = 0.0f;
      slerpTowards(d, _slerpSpeed);
    }
    // The animation controller picks an attack from it each frame.
    z->setAttackType(Random::range(1, 100));
    return AIStateType::Attack;
  }

  // The player is out of sight: turn to its last known position, so that Alerted begins its search
  // facing that way.
  if (z->rootRotationRefCount() <= 0) faceHorizontally(z->targetPosition());
  return AIStateType::Alerted;
}

void AIZombieState_Attack1::OnAnimatorIKUpdated() {
  if (_zombieStateMachine) applyLookAt(*_zombieStateMachine, _currentLookAtWeight, _lookAtWeight, _lookAtAngleThreshold);
}

// ---- Feeding ----

AIZombieState_Feeding1::AIZombieState_Feeding1()
    : _eatingStateHash(stringToHash("Feeding State")), _crawlEatingStateHash(stringToHash("Crawl Feeding State")) {}

void AIZombieState_Feeding1::describe(Describe<AIZombieState_Feeding1>& d) {
  using F = AIZombieState_Feeding1;
  d.field("_slerpSpeed", &F::_slerpSpeed, Range::atLeast(0))
      .field("_bloodParticlesMount", &F::_bloodParticlesMount)
      .field("_bloodParticlesBurstTime", &F::_bloodParticlesBurstTime, Range::atLeast(0))
      .field("_bloodParticlesBurstAmount", &F::_bloodParticlesBurstAmount, Range::atLeast(0));
}

// The layer index is looked up once and kept; while it is -1 the lookup is repeated on each entry,
// and OnUpdate neither feeds nor sprays blood.
void AIZombieState_Feeding1::OnEnterState() {
  AIZombieStateMachine* z = _zombieStateMachine;
  if (!z) return;
  if (_eatingLayerIndex == -1)
    if (Animator* anim = z->animator()) _eatingLayerIndex = anim->GetLayerIndex("Cinematic");
  _timer = 0.0f;
  commonEntry();
  z->setSpeed(0.0f);
  // The "Feeding" parameter starts the eating animation.
  z->setFeeding(true);
}

void AIZombieState_Feeding1::OnExitState() {
  if (_zombieStateMachine) _zombieStateMachine->setFeeding(false);
}

AIStateType AIZombieState_Feeding1::OnUpdate() {
  AIZombieStateMachine* z = _zombieStateMachine;
  if (!z) return AIStateType::Feeding;

  float dt = Time::deltaTime();
  _timer += dt;

  if (z->satisfaction() > 0.9f) {
    z->GetWaypointPosition(false);
    return AIStateType::Alerted;
  }
  AITargetType vt = z->VisualThreat.type();
  // Seeing food is expected while eating, so only another kind of sighting interrupts.
  if (vt != AITargetType::None && vt != AITargetType::Visual_Food) {
    z->SetTarget(z->VisualThreat);
    return AIStateType::Alerted;
  }
  if (z->AudioThreat.type() == AITargetType::Audio) {
    z->SetTarget(z->AudioThreat);
    return AIStateType::Alerted;
  }

  Animator* anim = z->animator();
  if (anim && _eatingLayerIndex >= 0) {
    int playing = anim->GetCurrentAnimatorStateInfo(_eatingLayerIndex).shortNameHash;
    // Satisfaction rises only while an eating animation is playing, not during the transition into
    // it.
    if (playing == _eatingStateHash || playing == _crawlEatingStateHash) {
      // At a replenish rate of 0.5 each second adds 0.005, so going from 0.5 to the 0.9 that ends
      // the meal takes about 80 seconds.
      z->setSatisfaction(std::min(1.0f, z->satisfaction() + dt * z->replenishRate() / 100.0f));
      GameSceneManager* registry = GameSceneManager::instance();
      ParticleSystem* blood = registry ? registry->bloodParticles() : nullptr;
      Transform* mount = _bloodParticlesMount.get();
      if (blood && mount && _timer > _bloodParticlesBurstTime) {
        // The registry's one particle system is moved to this mouth for each burst. World space
        // leaves the particles already in the air where they are when it moves again.
        blood->transform().setPositionAndRotation(mount->position(), mount->rotation());
        blood->simulationSpace = SimulationSpace::World;
        blood->Emit(_bloodParticlesBurstAmount);
        _timer = 0.0f;
      }
    }
  }

  // The turn comes first, so the head position used for the lean already reflects it. The lean
  // shifts the whole body: with the head 0.5 m from the food, a frame of 0.02 s moves it 1 cm, and
  // the clamp keeps a long frame from carrying it past the food.
  Transform& t = z->transform();
  if (z->rootRotationRefCount() <= 0) {
    Vec3 d = z->targetPosition() - t.position();
    d.y = 0.0f;
    slerpTowards(d, _slerpSpeed);
  }

  // Lean the head into the food.
  if (Transform* head = anim ? anim->GetBoneTransform(HumanBodyBones::Head) : nullptr)
    t.setPosition(t.position() + (z->targetPosition() - head->position()) * clamp01(dt));
  return AIStateType::Feeding;
}

}  // namespace gs
