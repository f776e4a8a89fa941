// The hit points of a scripted enemy and the entry through which the
// player's weapons take them.
//
// EnemyHealth dies once: the blow that takes health to 0 or below switches
// off the colliders of colliderList, raises OnDeath, counts the kill with
// the running mission (as a zombie's death is counted), brings the
// enemy's EnemyDeath to life to play its fall, and leaves the body for
// bodyLifetime seconds. Blows after that change nothing.
//
// EnemyDamage sits on the enemy's hit colliders (tagged "HitedEnemy"): gun
// rays and grenade blasts call SetDamage(bulletdamage), which marks the
// enemy hit (its EnemyAI flinches) and takes bulletdamage + damage.
//
// EPower keeps a number nothing reads; scenes carry it.
//
// Scene data:
//   {"type": "EnemyHealth", "health": 100, "colliderList": ["body", "head"],
//    "bodyLifetime": 8, "OnDeath": [...]}
//   {"type": "EnemyDamage", "damage": 1, "Health": "health", "enemyAI": "ai"}
//
// Depends on: core, physics/collider.h, enemies (enemy_ai.h, enemy_looks.h,
// mission_kill_report.h), enemies/enemy_damage_api.h.
#pragma once

#include <vector>

#include "engine/core/description.h"
#include "engine/core/event.h"
#include "game/enemies/enemy_damage_api.h"

namespace gs {

class EnemyAI;

class EnemyHealth : public Component {
  GS_COMPONENT(EnemyHealth, Component)

 public:
  static void describe(Describe<EnemyHealth>& d);

  int health = 100;                                            // below 1 is dead; not clamped
  std::vector<Ref<Collider>> colliderList = std::vector<Ref<Collider>>(1);  // switched off at death
  float bodyLifetime = 8.0f;  // seconds the body lies before it goes; 0 keeps it [>= 0]
  Event<> OnDeath;

  void SetDamage(int damage);
  void DeactivateCollider();
  bool dead() const { return died_; }

 private:
  void die();
  bool died_ = false;
};

class EnemyDamage : public Component, public EnemyDamageReceiver {
  GS_COMPONENT(EnemyDamage, Component)

 public:
  static void describe(Describe<EnemyDamage>& d);

  int damage = 1;  // added to every blow
  Ref<EnemyHealth> Health;
  Ref<EnemyAI> enemyAI;

  void SetDamage(int bulletdamage) override;
  void SetDamage();

  void onStart() override;

 private:
  void findEnemy();
};

class EPower : public Component {
  GS_COMPONENT(EPower, Component)

 public:
  static void describe(Describe<EPower>& d);

  Ref<SceneObject> enemy;
  int health = 0;

  void onStart() override { health = 100; }
};

}  // namespace gs
