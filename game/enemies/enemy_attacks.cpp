// Scripted enemies' reach, blows and fire.
#include "game/enemies/enemy_attacks.h"

#include "engine/core/scene_object.h"
#include "engine/physics/collider.h"
#include "game/enemies/enemy_ai.h"
#include "game/enemies/enemy_health.h"
#include "game/enemies/player_hurt.h"

namespace gs {

// Turns physics contacts into an in-reach flag and into damage on the player. The detection volume
// keeps the flag that EnemyAI reads when it chooses an attack, and the striking volume asks
// EnemyAI::blowLands before it calls hurtPlayer, so touches are counted against the attack under
// way. Particle hits skip that question and hurt on each collision with the player.
GS_REGISTER_COMPONENT(EnemyAttackDetection)
GS_REGISTER_COMPONENT(EnemyAttack)
GS_REGISTER_COMPONENT(EnemyFireAttack)

namespace {
constexpr const char* kPlayerTag = "Player";

// Only the player matters to these volumes; the crowd around them does not.
void hearOnlyThePlayer(SceneObject& self) {
  for (Collider* c : self.getComponents<Collider>()) c->setTriggerReportTags({kPlayerTag});
}
}  // namespace

void EnemyAttackDetection::describe(Describe<EnemyAttackDetection>& d) {
  d.field("attack", &EnemyAttackDetection::attack);
}

void EnemyAttackDetection::onStart() { hearOnlyThePlayer(gameObject()); }

void EnemyAttackDetection::triggerEnter(Collider& other) {
  if (other.gameObject().compareTag(kPlayerTag)) attack = true;
}

void EnemyAttackDetection::triggerLeave(Collider& other) {
  if (other.gameObject().compareTag(kPlayerTag)) attack = false;
}

void EnemyAttack::describe(Describe<EnemyAttack>& d) {
  d.field("Damage", &EnemyAttack::Damage).field("Enemyhealth", &EnemyAttack::Enemyhealth);
}

void EnemyAttack::onStart() {
  if (!Enemyhealth) Enemyhealth.reset(gameObject().getComponentInParent<EnemyHealth>());
  brain_.reset(gameObject().getComponentInParent<EnemyAI>());
  hearOnlyThePlayer(gameObject());
}

void EnemyAttack::triggerEnter(Collider& other) {
  EnemyHealth* h = Enemyhealth.get();
  if (!h || h->health <= 0 || !other.gameObject().compareTag(kPlayerTag)) return;
  // blowLands uses up the attack's single blow as it answers, so it is asked last: a touch on
  // anything but the player must not spend the swing. An enemy without an EnemyAI strikes on each
  // entry.
  if (EnemyAI* brain = brain_.get(); brain && !brain->blowLands()) return;
  hurtPlayer(other.gameObject(), &other, static_cast<float>(Damage));
}

void EnemyFireAttack::describe(Describe<EnemyFireAttack>& d) { d.field("Damage", &EnemyFireAttack::Damage); }

void EnemyFireAttack::onParticleCollision(SceneObject& other) {
  if (!other.compareTag(kPlayerTag)) return;
  hurtPlayer(other, nullptr, static_cast<float>(Damage));
}

}  // namespace gs
