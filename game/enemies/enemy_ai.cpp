// The scripted enemy's brain.
#include "game/enemies/enemy_ai.h"

#include <cmath>

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/physics/collider.h"
#include "game/enemies/enemy_attacks.h"
#include "game/enemies/enemy_health.h"
#include "game/missions/gp_flags.h"

namespace gs {

GS_REGISTER_COMPONENT(EnemyAI)

namespace {
constexpr float kBlockedUntil = 0.9f;  // fraction of a blocking state's loop the enemy stands still
constexpr float kSpeedBand = 0.5f;     // metres beyond minDistance before it speeds up again
constexpr float kRetarget = 0.5f;      // metres the player moves before the way is planned again
constexpr int kIdleLoopsBeforeOther = 3;
constexpr float kIdleOtherEnds = 0.9f;

float fraction(float t) { return t - std::floor(t); }
}  // namespace

void EnemyAI::describe(Describe<EnemyAI>& d) {
  d.field("navMeshEnable", &EnemyAI::navMeshEnable)
      .field("navAgent", &EnemyAI::navAgent)
      .field("positionPlayer", &EnemyAI::positionPlayer)
      .field("enemyBehContrl", &EnemyAI::enemyBehContrl)
      .field("attackDetection", &EnemyAI::attackDetection)
      .field("enmHealth", &EnemyAI::enmHealth)
      .field("curSpeed", &EnemyAI::curSpeed)
      .field("maxSpeed", &EnemyAI::maxSpeed)
      .field("speedRun", &EnemyAI::speedRun)
      .field("minDistance", &EnemyAI::minDistance)
      .field("nearSpeed", &EnemyAI::nearSpeed)
      .field("farSpeed", &EnemyAI::farSpeed)
      .field("attackCount", &EnemyAI::attackCount)
      .field("AnimationIdle", &EnemyAI::AnimationIdle)
      .field("AnimationIdleOther", &EnemyAI::AnimationIdleOther)
      .field("Hited", &EnemyAI::Hited)
      .field("PlayerVisible", &EnemyAI::PlayerVisible)
      .field("attackList", &EnemyAI::attackList)
      .field("AnimationBlock", &EnemyAI::AnimationBlock);
}

void EnemyAI::onStart() {
  SceneObject& self = gameObject();
  if (!navAgent) navAgent.reset(self.getComponent<NavMeshAgent>());
  if (!enemyBehContrl) enemyBehContrl.reset(self.getComponent<EnemyBehaviorControl>());
  if (!enmHealth) enmHealth.reset(self.getComponent<EnemyHealth>());
  if (!attackDetection) attackDetection.reset(self.getComponentInChildren<EnemyAttackDetection>());
  if (!positionPlayer)
    if (SceneObject* player = world().findWithTag("Player")) positionPlayer.reset(&player->transform());
  // The detection zone reaches far into the crowd; only the player matters to it.
  for (Collider* c : self.getComponents<Collider>())
    if (c->isTrigger()) c->setTriggerReportTags({"Player"});
  if (attackList.empty()) logs("EnemyAI: \"", self.name(), "\" has an empty attackList; it chases but never attacks");
  if (navMeshEnable)
    if (NavMeshAgent* agent = navAgent.get()) {
      agent->setEnabled(true);
      curSpeed = agent->velocity().magnitude();
      agent->stop();
    }
}

void EnemyAI::triggerEnter(Collider& other) {
  if (health() <= 0 || !navMeshEnable || !other.gameObject().compareTag("Player")) return;
  if (NavMeshAgent* agent = navAgent.get()) agent->resume();
  PlayerVisible = true;
  positionPlayer.reset(&other.gameObject().transform());
}

Animator* EnemyAI::animator() const {
  EnemyBehaviorControl* control = enemyBehContrl.get();
  Animator* anim = control ? control->animator.get() : nullptr;
  return anim && anim->layerCount() > 0 ? anim : nullptr;
}

int EnemyAI::health() const {
  // Without hit points the enemy cannot die.
  const EnemyHealth* h = enmHealth.get();
  return h ? h->health : 1;
}

void EnemyAI::physicsStep() {
  // Like the zombies, scripted enemies wait while a mission's introduction is
  // on: the player's controls are off until it starts.
  if (!GP_manager::isGameStarted) return;
  NavMeshAgent* agent = navAgent.get();
  EnemyBehaviorControl* control = enemyBehContrl.get();
  bool alive = health() > 0;

  // Movement block.
  if (alive) blockMovement();

  // The agent's speed.
  if (navMeshEnable && PlayerVisible && agent && agent->speed() != maxSpeed) agent->setSpeed(maxSpeed);

  // Behaviour choice.
  if (alive && control) chooseBehaviour(*control);

  // Death: everything goes off once; the behaviour stays Dead.
  if (!alive) {
    if (control) control->CurrentBehavior = EnemyBehaviorList::Dead;
    if (!deathDone_) {
      deathDone_ = true;
      held_ = EnemyBehaviorList::None;
      if (agent) agent->setEnabled(false);
      if (EnemyHealth* h = enmHealth.get()) h->DeactivateCollider();
    }
    return;
  }

  // Idle variation.
  if (control) varyIdle(*control);
}

void EnemyAI::blockMovement() {
  NavMeshAgent* agent = navAgent.get();
  if (!agent || !PlayerVisible) return;
  bool blocked = false;
  if (Animator* anim = animator(); anim && !AnimationBlock.empty()) {
    AnimatorStateInfo now = anim->GetCurrentAnimatorStateInfo(0);
    AnimatorStateInfo next = anim->GetNextAnimatorStateInfo(0);
    for (const std::string& name : AnimationBlock) {
      if (now.valid() && now.IsName(name)) {
        agent->setIsStopped(fraction(now.normalizedTime) <= kBlockedUntil);
        blocked = true;
      }
      // Entering a blocking state stops the enemy already.
      if (next.valid() && next.IsName(name) && next.normalizedTime > 0) {
        agent->stop();
        blocked = true;
      }
    }
  }
  if (!blocked) agent->resume();
}

void EnemyAI::chooseBehaviour(EnemyBehaviorControl& control) {
  NavMeshAgent* agent = navAgent.get();
  if (Hited) {
    control.CurrentBehavior = EnemyBehaviorList::GetHit;
    Hited = false;
    // A hit cuts the swing short; the next one starts afresh.
    held_ = EnemyBehaviorList::None;
    return;
  }
  if (!PlayerVisible || !agent || agent->isStopped()) {
    control.CurrentBehavior = EnemyBehaviorList::Idle;
  } else {
    // A new path only when the player has moved on: each request leaves
    // the length of the way unknown until the path is planned.
    if (Transform* player = positionPlayer.get()) {
      Vec3 goal = player->position();
      bool planned = agent->hasPath() || agent->pathPending();
      if (!planned || distance(goal, agent->destination()) > kRetarget) agent->setDestination(goal);
    }
    // While the way is unknown the speed stays as it is.
    float remaining = agent->remainingDistance();
    if (std::isfinite(remaining)) {
      if (remaining <= minDistance) maxSpeed = nearSpeed;
      if (remaining > minDistance + kSpeedBand) maxSpeed = farSpeed;
    }
    if (curSpeed > 0 && curSpeed <= speedRun) control.CurrentBehavior = EnemyBehaviorList::Walk;
    else if (curSpeed > speedRun) control.CurrentBehavior = EnemyBehaviorList::Run;
    else control.CurrentBehavior = EnemyBehaviorList::Idle;
    curSpeed = agent->velocity().magnitude();
  }
  chooseAttack(control);
}

void EnemyAI::chooseAttack(EnemyBehaviorControl& control) {
  bool inReach = attackDetection && attackDetection->attack;
  if (held_ != EnemyBehaviorList::None) {
    if (attackStillPlaying(control)) {
      control.CurrentBehavior = held_;
      faceThePlayer();
      return;
    }
    // One step of the chase between two attacks, so that a second swing
    // of the same kind fires its trigger again.
    held_ = EnemyBehaviorList::None;
    return;
  }
  if (inReach) {
    if (attackCount >= kAttacksBeforeShout) {
      attackCount = 0;
      startAttack(EnemyBehaviorList::Shout);
    } else if (!attackList.empty()) {
      ++attackCount;
      startAttack(attackList[static_cast<std::size_t>(Random::range(0, static_cast<int>(attackList.size())))]);
    }
  } else if (attackCount >= kAttacksBeforeShout) {
    attackCount = 0;
    startAttack(EnemyBehaviorList::Shout);
  }
  if (held_ != EnemyBehaviorList::None) control.CurrentBehavior = held_;
}

void EnemyAI::faceThePlayer() {
  // A swing or a spit is aimed: the enemy turns to the player as fast as its agent turns.
  Transform* player = positionPlayer.get();
  NavMeshAgent* agent = navAgent.get();
  if (!player || !agent) return;
  Vec3 to = player->position() - transform().position();
  to.y = 0;
  if (to.sqrMagnitude() < 1e-6f) return;
  Quat want = Quat::lookRotation(to);
  float turn = agent->angularSpeed() * Time::fixedDeltaTime();
  transform().setRotation(rotateTowards(transform().rotation(), want, turn));
}

void EnemyAI::startAttack(EnemyBehaviorList attack) {
  held_ = attack;
  heldSeen_ = false;
  heldWaited_ = 0;
  blowLanded_ = false;
}

bool EnemyAI::blowLands() {
  if (held_ == EnemyBehaviorList::None || held_ == EnemyBehaviorList::Shout || blowLanded_) return false;
  blowLanded_ = true;
  return true;
}

bool EnemyAI::attackStillPlaying(const EnemyBehaviorControl& control) {
  Animator* anim = animator();
  if (!anim) return ++heldWaited_ <= kAttackStartSteps;
  AnimatorStateInfo now = anim->GetCurrentAnimatorStateInfo(0);
  AnimatorStateInfo next = anim->GetNextAnimatorStateInfo(0);
  bool showing = control.stateShows(now, held_);
  bool entering = next.valid() && control.stateShows(next, held_);
  if (!heldSeen_) {
    if (showing) heldSeen_ = true;
    else return entering || ++heldWaited_ <= kAttackStartSteps;
  }
  // Played through: its state has ended or is handing over to another.
  if (!showing) return entering;
  if (!now.loop && now.normalizedTime >= 1.0f) return false;
  if (next.valid() && !entering) return false;
  return true;
}

void EnemyAI::varyIdle(EnemyBehaviorControl& control) {
  Animator* anim = animator();
  if (!anim) return;
  AnimatorStateInfo now = anim->GetCurrentAnimatorStateInfo(0);
  if (!AnimationIdle.empty() && now.IsName(AnimationIdle) &&
      std::floor(now.normalizedTime) > kIdleLoopsBeforeOther)
    control.CurrentBehavior = EnemyBehaviorList::IdleOther;
  if (!AnimationIdleOther.empty() && now.IsName(AnimationIdleOther) && now.normalizedTime > kIdleOtherEnds)
    control.CurrentBehavior = EnemyBehaviorList::Idle;
}

}  // namespace gs
