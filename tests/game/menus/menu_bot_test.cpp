// [Menus][End to end] A player's first visit to the shop, tapped through the
// interface as the bot taps (a finger on each button's label through the
// input layer): with the coins of the first three won missions, buy the
// submachine gun, carry it as the primary weapon, play, choose the mission,
// and the mission starts with it in hand.
#include <gtest/gtest.h>

#include "game/menus/mm_animation.h"
#include "game/menus/mm_manager.h"
#include "game/ads/admob_manager.h"
#include "game/missions/mission_table.h"
#include "game/progress/game_controller.h"
#include "game/weapons/changing_gun.h"
#include "menu_fixture.h"

namespace gs::test {
namespace {

constexpr int kSubmachineGun = 2;

TEST_F(MenuTest, APlayerBuysTheSubmachineGunCarriesItAndTakesItIntoAMission) {
  // A won mission pays 2 coins a kill plus 12: 32, 36 and 40 for the first three.
  plantSave([](GameController& g) {
    g.coinMoney = 32 + 36 + 40;
    for (int m = 0; m <= 3; ++m) g.levels[static_cast<std::size_t>(m)] = true;
  });
  loadMenu();
  settle();
  const int price = mm().OBWeapon.GunPrice[kSubmachineGun];
  ASSERT_TRUE(tap("SHOP"));
  settle();
  ASSERT_TRUE(tap("SUBMACHINE GUN"));
  ASSERT_TRUE(tap("BUY"));
  ASSERT_TRUE(tap("YES")) << "the coins of three missions buy it";
  ASSERT_TRUE(tap("SET PRIMARY"));
  EXPECT_EQ(gc().primary, kSubmachineGun);
  EXPECT_TRUE(gc().weapons[kSubmachineGun]);
  ASSERT_TRUE(tap("BACK"));
  settle();
  EXPECT_EQ(anim().status, "Menu");
  ASSERT_TRUE(tap("PLAY"));
  step(2);
  ASSERT_EQ(world.activeScene().name(), "SelectLevel");
  // The missions are played in the small test town here, not the whole town.
  auto* ads = world.findObjectOfType<AdmobManager>();
  ASSERT_TRUE(ads);
  ads->missionScene = "MissionTest";
  step();
  const std::string fourth = "4. " + MissionTable::load("missions")->mission(3)->name;
  ASSERT_TRUE(tap(fourth)) << "mission 4 is open";
  // No ad is ready (the tests' ad service fills none): the loading screen at once.
  stepSeconds(2.0f);
  ASSERT_EQ(world.activeScene().name(), "MissionTest");
  step(30);
  ChangingGun* arms = world.findObjectOfType<ChangingGun>();
  ASSERT_TRUE(arms);
  EXPECT_EQ(arms->CurrentAnimator.buttonName, "TommyGun") << "the mission starts with the submachine gun in hand";
  const Saved saved = reloadSave();
  EXPECT_EQ(saved.coinMoney, 32 + 36 + 40 - price);
  EXPECT_EQ(saved.primary, kSubmachineGun);
}

}  // namespace
}  // namespace gs::test
