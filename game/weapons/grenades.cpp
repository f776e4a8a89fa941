// Grenades: fuse, first contact, the blast, and the explosion effect.
#include "game/weapons/grenades.h"

#include <algorithm>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/light.h"
#include "engine/render/particle_system.h"
#include "engine/sound/sound_player.h"
#include "game/ai/ai_state_machine.h"
#include "game/ai/game_scene_manager.h"
#include "game/enemies/enemy_damage_api.h"

namespace gs {

namespace {
// Turns a burnt fuse or a first contact into one explosion, and runs the effect it leaves behind.
// Both grenade components set exploded_, spawn the effect at their own position, call the shared
// grenadeBlast and then have the world destroy their object. The spawned effect does not depend on
// the grenade any more: its own components scale the particles at start and switch the light off
// later.
constexpr int kBlastDamage = 100;
constexpr float kBlastPush = 10.0f;  // length of the push handed to each zombie hit
}  // namespace

// Damage goes by collider, the impulse by rigid body: three colliders on one body can mean three
// hits but one push. The zombie push points along the grenade's forward axis, not outward from the
// centre, so the grenade's rotation at this moment decides it.
void grenadeBlast(Transform& grenade, float explosionForce, float radius, bool logBodyParts) {
  Vec3 centre = grenade.position();
  Vec3 push = grenade.forward() * kBlastPush;
  GameSceneManager* registry = GameSceneManager::instance();
  int bodyPartLayer = grenade.world().settings().layerNamed("AI Body Part");

  std::vector<Rigidbody*> bodies;
  for (Collider* c : Physics::overlapSphere(centre, radius)) {
    SceneObject& struck = c->gameObject();
    Rigidbody* body = c->attachedRigidbody();
    // Without this search a body with several colliders in the sphere would get the impulse once
    // for each.
    if (body && std::find(bodies.begin(), bodies.end(), body) == bodies.end()) bodies.push_back(body);
    // Zombies are looked up by the id of the collider's rigid body, so a body part without one
    // takes no damage. A null registry skips this branch only.
    if (struck.layer() == bodyPartLayer && body && registry) {
      if (logBodyParts) log("in Grenade");
      if (AIStateMachine* zombie = registry->GetAIStateMachine(body->id()))
        zombie->TakeDamage(body->position(), push, kBlastDamage, body, 0);
    }
    if (struck.compareTag("HitedEnemy"))
      if (auto* enemy = struck.getComponent<EnemyDamageReceiver>()) enemy->SetDamage(kBlastDamage);
  }
  for (Rigidbody* body : bodies)
    body->addExplosionForce(explosionForce, centre, radius, 1.0f, ForceMode::Impulse);
}

// ---------------------------------------------------------------- GrenadeHand

void GrenadeHand::describe(Describe<GrenadeHand>& d) {
  d.field("explosionForce", &GrenadeHand::explosionForce, Range::atLeast(0))
      .field("radius", &GrenadeHand::radius, Range::atLeast(0))
      .field("timeWait", &GrenadeHand::timeWait, Range::atLeast(0))
      .field("timer", &GrenadeHand::timer)
      .field("explosion", &GrenadeHand::explosion)
      .op("ExecuteExplosion", &GrenadeHand::ExecuteExplosion)
      .op("PlayPartSysExplosion", &GrenadeHand::PlayPartSysExplosion);
}

void GrenadeHand::PlayPartSysExplosion() {
  if (explosion) explosion.instantiate(transform().position(), Quat::identity());
}

void GrenadeHand::ExecuteExplosion() {
  PlayPartSysExplosion();
  grenadeBlast(transform(), explosionForce, radius, false);
}

// Step times add up in timer until it reaches timeWait; a timeWait of 0 explodes in the first
// step.
void GrenadeHand::physicsStep() {
  if (exploded_) return;
  float step = Time::deltaTime();
  timer += step;
  if (timer >= timeWait) {
    // Destruction waits for the frame's end; later steps of this frame must not blow it again.
    exploded_ = true;
    ExecuteExplosion();
    world().destroy(&gameObject());
    return;
  }
  // Scaled by step, so the turning rate does not depend on the step length: a step of 0.02 gives
  // 0.6 about y and 2.4 about z. This also turns the forward axis that grenadeBlast pushes along.
  transform().rotate(Vec3{0, 30, 120} * step);
}

// ---------------------------------------------------------------- GrenadeGunCollider

void GrenadeGunCollider::describe(Describe<GrenadeGunCollider>& d) {
  d.field("explosionForce", &GrenadeGunCollider::explosionForce, Range::atLeast(0))
      .field("radius", &GrenadeGunCollider::radius, Range::atLeast(0))
      .field("explosion", &GrenadeGunCollider::explosion)
      .op("ExecuteExplosion", &GrenadeGunCollider::ExecuteExplosion)
      .op("PlayPartSysExplosion", &GrenadeGunCollider::PlayPartSysExplosion);
}

void GrenadeGunCollider::PlayPartSysExplosion() {
  if (explosion) explosion.instantiate(transform().position(), Quat::identity());
}

void GrenadeGunCollider::ExecuteExplosion() {
  PlayPartSysExplosion();
  grenadeBlast(transform(), explosionForce, radius, true);
}

void GrenadeGunCollider::collisionEnter(const Collision&) {
  if (exploded_) return;
  // Set before the blast, because more contacts can be reported before the object is gone.
  exploded_ = true;
  ExecuteExplosion();
  world().destroy(&gameObject());
}

// ---------------------------------------------------------------- explosion effect

void ParticleSystemMultiplier::describe(Describe<ParticleSystemMultiplier>& d) {
  d.field("multiplier", &ParticleSystemMultiplier::multiplier, Range::above(0))
      .field("soundExplosion", &ParticleSystemMultiplier::soundExplosion);
}

void ParticleSystemMultiplier::onStart() {
  if (soundExplosion) soundExplosion->play();
  for (ParticleSystem* system : gameObject().getComponentsInChildren<ParticleSystem>()) {
    system->startSize *= multiplier;
    system->startSpeed *= multiplier;
    // Lifetime moves half as far from 1 as the multiplier does: 2 gives 2 + (1 - 2) * 0.5 = 1.5,
    // and 0.5 gives 0.75.
    system->startLifetime *= multiplier + (1 - multiplier) * 0.5f;
    // Starts afresh, so no particle born with the unscaled values stays in the effect.
    system->Clear();
    system->Play();
  }
}

void ExplosionFlash::describe(Describe<ExplosionFlash>& d) {
  d.field("timer", &ExplosionFlash::timer).field("timeLife", &ExplosionFlash::timeLife, Range::atLeast(0));
}

void ExplosionFlash::onStart() { ligth.reset(gameObject().getComponent<Light>()); }

void ExplosionFlash::physicsStep() {
  timer += Time::deltaTime();
  // timer runs on, so later steps switch the light off again.
  if (timer >= timeLife && ligth) ligth->setEnabled(false);
}

GS_REGISTER_COMPONENT(GrenadeHand)
GS_REGISTER_COMPONENT(GrenadeGunCollider)
GS_REGISTER_COMPONENT(ParticleSystemMultiplier)
GS_REGISTER_COMPONENT(ExplosionFlash)

}  // namespace gs
