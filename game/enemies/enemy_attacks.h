// How scripted enemies reach the player:
//   EnemyAttackDetection — a trigger volume in front of the enemy: attack is
//     set while the player (a collider tagged "Player") is inside it;
//   EnemyAttack — a trigger volume on the striking part (a fist, the jaws):
//     the player it enters loses Damage, while the enemy lives;
//   EnemyFireAttack — on a particle system whose particles collide: each
//     particle that hits the player takes Damage (spit, flame).
// The damage goes to whichever player the scene has (player_hurt.h).
//
// Scene data:
//   {"type": "EnemyAttackDetection"}
//   {"type": "EnemyAttack", "Damage": 25, "Enemyhealth": "health"}
//   {"type": "EnemyFireAttack", "Damage": 3}
// Enemyhealth defaults to the EnemyHealth above the striking part.
//
// Depends on: core, physics/collider.h, render/particle_system.h, enemies
// (enemy_health.h, player_hurt.h).
#pragma once

#include "engine/core/description.h"
#include "engine/render/particle_system.h"

namespace gs {

class EnemyAI;
class EnemyHealth;

class EnemyAttackDetection : public Component {
  GS_COMPONENT(EnemyAttackDetection, Component)

 public:
  static void describe(Describe<EnemyAttackDetection>& d);

  bool attack = false;

  void onStart() override;
  void triggerEnter(Collider& other) override;
  void triggerLeave(Collider& other) override;
};

class EnemyAttack : public Component {
  GS_COMPONENT(EnemyAttack, Component)

 public:
  static void describe(Describe<EnemyAttack>& d);

  int Damage = 80;
  Ref<EnemyHealth> Enemyhealth;

  void onStart() override;
  void triggerEnter(Collider& other) override;

 private:
  // The enemy's brain, when it has one: it decides whether a touch is a blow.
  Ref<EnemyAI> brain_;
};

class EnemyFireAttack : public Component, public ParticleCollisionListener {
  GS_COMPONENT(EnemyFireAttack, Component)

 public:
  static void describe(Describe<EnemyFireAttack>& d);

  int Damage = 10;

  void onParticleCollision(SceneObject& other) override;
};

}  // namespace gs
