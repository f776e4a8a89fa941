// WeaponAmmo: the ammunition of one hands object — bullets in the gun and
// spare magazines. A shot counts a bullet (and loads a spare magazine when
// it finds the gun empty); a reload animation's start refills the gun.
// Weapons loaded one cartridge at a time (OneBullet) add to the count
// instead of replacing it. Each hands object keeps its own counter for the
// whole level, across weapon switches.
//
// Scene data: {"type": "WeaponAmmo", "Magazine": 3, "maximalBullet": 10,
//   "maximalBulletGun": 8, "bulletCount": 10, "OneBullet": false, "Unlimited": false}
//
// Depends on: core/component.h.
#pragma once

#include "engine/core/description.h"

namespace gs {

class WeaponAmmo : public Component {
  GS_COMPONENT(WeaponAmmo, Component)

 public:
  static void describe(Describe<WeaponAmmo>& d);

  int Magazine = 3;           // spare magazines [>= 0]
  int maximalBullet = 10;     // bullets one reload adds [>= 0]
  int maximalBulletGun = 8;   // the gun's capacity: reload by button only below it [>= 0]
  int bulletCount = 10;       // bullets in the gun [>= 0]
  bool magazineEmpty = false; // a refill found no spare magazine
  bool OneBullet = false;     // a reload adds maximalBullet instead of replacing the count
  bool Unlimited = false;     // the player may fire at zero bullets

  // One shot: a bullet, or the gun found empty loads a spare magazine
  // without using a bullet, or with none left marks magazineEmpty.
  void BulletCounter();
  // The reload: a spare magazine into the gun (added with OneBullet).
  void RechargeGun();
  // The same refill, always replacing the count.
  void RechargeMagazine();
  // The same refill, always adding to the count.
  void RechargeOneBullet();

 private:
  void refill(bool add);
};

}  // namespace gs
