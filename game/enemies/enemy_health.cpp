// Hit points, death and the weapons' damage entry of scripted enemies.
#include "game/enemies/enemy_health.h"

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "game/enemies/enemy_ai.h"
#include "game/enemies/enemy_looks.h"
#include "game/enemies/mission_kill_report.h"

namespace gs {

// Carries a hit from a body collider to the enemy's hit points and on to its death. EnemyDamage
// finds the EnemyHealth and EnemyAI above it, flags the hit for the flinch and passes on the
// summed damage; EnemyHealth subtracts it and runs the death sequence once. EnemyAI reads the same
// health in its own step and turns to Dead.
GS_REGISTER_COMPONENT(EnemyHealth)
GS_REGISTER_COMPONENT(EnemyDamage)
GS_REGISTER_COMPONENT(EPower)

void EnemyHealth::describe(Describe<EnemyHealth>& d) {
  d.field("health", &EnemyHealth::health)
      .field("colliderList", &EnemyHealth::colliderList)
      .field("bodyLifetime", &EnemyHealth::bodyLifetime)
      .field("OnDeath", &EnemyHealth::OnDeath)
      .op("SetDamage", &EnemyHealth::SetDamage)
      .op("DeactivateCollider", &EnemyHealth::DeactivateCollider);
}

void EnemyHealth::SetDamage(int damage) {
  health -= damage;
  // Health may go on falling below zero with later hits; died_ keeps them from reporting the kill
  // again.
  if (health <= 0 && !died_) die();
}

void EnemyHealth::DeactivateCollider() {
  for (const Ref<Collider>& c : colliderList)
    if (Collider* collider = c.get()) collider->setEnabled(false);
}

void EnemyHealth::die() {
  // Set before OnDeath runs, so a listener that deals more damage cannot enter die a second time.
  died_ = true;
  DeactivateCollider();
  OnDeath.invoke();
  reportEnemyKill(world());
  // The fall waits, switched off, until now.
  for (EnemyDeath* fall : gameObject().getComponents<EnemyDeath>()) fall->setEnabled(true);
  // The whole hierarchy goes, from the root down, after the delay; a bodyLifetime of zero or less
  // leaves the body in place.
  if (bodyLifetime > 0) world().destroy(&transform().root().gameObject(), bodyLifetime);
}

void EnemyDamage::describe(Describe<EnemyDamage>& d) {
  d.field("damage", &EnemyDamage::damage)
      .field("Health", &EnemyDamage::Health)
      .field("enemyAI", &EnemyDamage::enemyAI)
      .op("SetDamage", static_cast<void (EnemyDamage::*)(int)>(&EnemyDamage::SetDamage));
}

void EnemyDamage::onStart() { findEnemy(); }

void EnemyDamage::findEnemy() {
  // A hit collider deep in the body finds the enemy it belongs to.
  if (!Health) Health.reset(gameObject().getComponentInParent<EnemyHealth>());
  if (!enemyAI) enemyAI.reset(gameObject().getComponentInParent<EnemyAI>());
}

void EnemyDamage::SetDamage(int bulletdamage) {
  // A shot in the enemy's first frame comes before its start.
  findEnemy();
  if (EnemyAI* ai = enemyAI.get()) ai->Hited = true;
  // The enemy's own damage is added to the bullet's: 25 with a damage of 5 takes 30.
  if (EnemyHealth* h = Health.get()) h->SetDamage(bulletdamage + damage);
}

void EnemyDamage::SetDamage() {
  findEnemy();
  if (EnemyAI* ai = enemyAI.get()) ai->Hited = true;
  if (EnemyHealth* h = Health.get()) h->SetDamage(damage);
}

void EPower::describe(Describe<EPower>& d) {
  d.field("enemy", &EPower::enemy).field("health", &EPower::health);
}

}  // namespace gs
