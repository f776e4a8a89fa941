// WeaponAmmo: bullet and magazine counting.
#include "game/weapons/weapon_ammo.h"

namespace gs {

// Counts bullets and spare magazines, with each way of loading going through refill. The reload
// methods differ only in whether they add to the bullets in the gun or replace them; BulletCounter
// reaches refill only at zero bullets.
void WeaponAmmo::describe(Describe<WeaponAmmo>& d) {
  d.field("Magazine", &WeaponAmmo::Magazine, Range::atLeast(0))
      .field("maximalBullet", &WeaponAmmo::maximalBullet, Range::atLeast(0))
      .field("maximalBulletGun", &WeaponAmmo::maximalBulletGun, Range::atLeast(0))
      .field("bulletCount", &WeaponAmmo::bulletCount, Range::atLeast(0))
      .field("magazineEmpty", &WeaponAmmo::magazineEmpty)
      .field("OneBullet", &WeaponAmmo::OneBullet)
      .field("Unlimited", &WeaponAmmo::Unlimited)
      .op("BulletCounter", &WeaponAmmo::BulletCounter)
      .op("RechargeGun", &WeaponAmmo::RechargeGun)
      .op("RechargeMagazine", &WeaponAmmo::RechargeMagazine)
      .op("RechargeOneBullet", &WeaponAmmo::RechargeOneBullet);
}

void WeaponAmmo::refill(bool add) {
  if (Magazine >= 1) {
    --Magazine;
    // With 3 bullets left and maximalBullet 10, adding gives 13, while replacing gives 10 and the
    // 3 are lost.
    bulletCount = add ? bulletCount + maximalBullet : maximalBullet;
  } else {
    // Without a spare magazine the bullet count stays as it was.
    magazineEmpty = true;
  }
}

void WeaponAmmo::BulletCounter() {
  if (bulletCount >= 1) {
    --bulletCount;
    return;
  }
  // The shot that found the gun empty loads instead of firing a bullet.
  refill(OneBullet);
}

void WeaponAmmo::RechargeGun() { refill(OneBullet); }
void WeaponAmmo::RechargeMagazine() { refill(false); }
void WeaponAmmo::RechargeOneBullet() { refill(true); }

GS_REGISTER_COMPONENT(WeaponAmmo)

}  // namespace gs
