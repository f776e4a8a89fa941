// [Weapons][Firing] Shots timed by the fire animation's cycle, and the
// bullet and magazine counting behind them.
#include <gtest/gtest.h>

#include "tests/game/weapons/weapons_fixture.h"

namespace gs::test {
namespace {

class FiringTest : public WeaponsTest {};

// A looping fire state held for 3.4 cycles fires once in each cycle that
// reached its shot point.
TEST_F(FiringTest, LoopingFireStateFiresOncePerCycleReached) {
  struct Case {
    float percentStart;
    int shots;
  };
  for (Case c : {Case{0.2f, 4}, Case{0.5f, 3}}) {
    SCOPED_TRACE(c.percentStart);
    Hands h = makeHands("HandsTommyGun");
    h.gun->animList[0].animationName = "BaseLayer.Shot";
    h.gun->animList[0].percentStart = c.percentStart;
    h.gun->animList[0].percentStartSecond = 0.6f;
    h.ammo->bulletCount = 100;
    h.ammo->Magazine = 0;
    h.control->setEnabled(false);  // the fire state is played directly here
    h.object->setActive(true);
    h.animator->Play("Shot", 0, 0.0f);
    step();
    while (h.animator->GetCurrentAnimatorStateInfo(0).normalizedTime < 3.4f - 1e-4f) step();
    EXPECT_EQ(100 - h.ammo->bulletCount, c.shots);
    world.destroyNow(h.object);
  }
}

TEST_F(FiringTest, NonLoopingFireStateFiresOncePerPlayback) {
  Hands h = makeHands("HandsShootgun");
  h.gun->animList[0].animationName = "BaseLayer.Recharge";  // a non-looping state of the rig
  h.gun->animList[0].percentStart = 0.1f;
  h.gun->animList[0].percentStartSecond = 0.5f;
  h.ammo->bulletCount = 10;
  h.ammo->Magazine = 0;
  h.control->setEnabled(false);
  h.object->setActive(true);
  h.animator->Play("Recharge", 0, 0.0f);
  step(49);  // to 0.98 of the playback, past the 0.9 mark
  EXPECT_EQ(h.ammo->bulletCount, 9);
  h.animator->Play("Recharge", 0, 0.0f);  // played again at once
  step(20);
  EXPECT_EQ(h.ammo->bulletCount, 8);
}

TEST_F(FiringTest, AShotFlagsTheAimingComponentAndRunsTheSecondActionOnce) {
  Hands h = makeHands("HandsGun");
  h.gun->animList[0].animationName = "Shot";
  h.gun->animList[0].percentStart = 0.1f;
  h.gun->animList[0].percentStartSecond = 0.5f;
  h.control->setEnabled(false);
  h.object->setActive(true);
  h.animator->Play("Shot", 0, 0.0f);
  step(10);  // 0.18 of the first cycle
  EXPECT_EQ(h.gun->iteration, 1);
  EXPECT_FALSE(h.gun->secondAction);
  step(25);  // 0.68
  EXPECT_TRUE(h.gun->secondAction);
  h.animator->Play("Idle", 0, 0.0f);
  step(2);
  EXPECT_FALSE(h.gun->action);
  EXPECT_EQ(h.gun->iteration, 0);
  EXPECT_FALSE(h.gun->secondAction);
}

TEST(WeaponAmmoTest, CountsBulletsAndLoadsSpareMagazines) {
  World world;
  SceneObject& o = world.create("gun");
  WeaponAmmo& a = o.addComponent<WeaponAmmo>();
  a.bulletCount = 1;
  a.Magazine = 2;
  a.maximalBullet = 10;
  a.BulletCounter();
  EXPECT_EQ(a.bulletCount, 0);
  EXPECT_EQ(a.Magazine, 2);
  // The shot that finds the gun empty loads a magazine and uses no bullet.
  a.BulletCounter();
  EXPECT_EQ(a.bulletCount, 10);
  EXPECT_EQ(a.Magazine, 1);
  EXPECT_FALSE(a.magazineEmpty);

  a.OneBullet = true;
  a.maximalBullet = 1;
  a.bulletCount = 2;
  a.RechargeGun();
  EXPECT_EQ(a.bulletCount, 3);
  EXPECT_EQ(a.Magazine, 0);

  // Dry: nothing loads and the flag says so; new magazines load again.
  a.bulletCount = 0;
  a.BulletCounter();
  a.RechargeGun();
  EXPECT_EQ(a.bulletCount, 0);
  EXPECT_TRUE(a.magazineEmpty);
  a.Magazine = 1;
  a.RechargeMagazine();
  EXPECT_EQ(a.bulletCount, 1);
  EXPECT_EQ(a.Magazine, 0);
}

}  // namespace
}  // namespace gs::test
