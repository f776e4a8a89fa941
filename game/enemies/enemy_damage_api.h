// The damage entry of the scripted enemies, as the player's weapons see it:
// gun shots and grenade blasts call SetDamage(bulletdamage) on the
// "HitedEnemy" object they hit. The scripted enemies' damage component
// (EnemyDamage) implements it next to its Component base:
//
//   class EnemyDamage : public Component, public EnemyDamageReceiver {
//     GS_COMPONENT(EnemyDamage, Component)
//    public:
//     void SetDamage(int bulletdamage) override;
//   };
//
// Weapons find it with gameObject.getComponent<EnemyDamageReceiver>(), so
// they never depend on the enemies subsystem.
//
// Depends on nothing.
#pragma once

namespace gs {

class EnemyDamageReceiver {
 public:
  virtual ~EnemyDamageReceiver() = default;
  // Takes bulletdamage (plus the enemy's own extra damage) from its health.
  virtual void SetDamage(int bulletdamage) = 0;
};

}  // namespace gs
