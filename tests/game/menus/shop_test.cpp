// [Menus][Shop] The weapon shop on the shipped main menu: buying with coins
// and with medals, short of either, an owned weapon; upgrades up to the top
// level with their cost and stored bonuses; every confirm under a double
// press; the weapon slots; grenades and armour; what the shop shows; the
// statistics page, the free gift and the tutorial purchases. After each
// purchase the save file holds exactly what was paid and bought.
#include <gtest/gtest.h>

#include <numeric>

#include "engine/core/prefs.h"
#include "engine/services/app_links.h"
#include "engine/sound/sound_player.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/menus/mm_animation.h"
#include "game/menus/mm_manager.h"
#include "game/menus/shop_rules.h"
#include "game/progress/game_controller.h"
#include "game/progress/player_pref.h"
#include "game/progress/preference_keys.h"
#include "game/rewards/reward_clock.h"
#include "menu_fixture.h"

namespace gs::test {
namespace {

// These numbers index the price and statistics tables, the saved weapon list and the "Weapon N"
// buttons alike, so kSubmachineGun, 2, is also the button "Weapon 2". The order must match in all
// of them.
constexpr int kPistol = 0, kShotgun = 1, kSubmachineGun = 2, kRifle = 3;

class ShopTest : public MenuTest {
 protected:
  // A save with these balances (weapons 0 and 1 owned, as a first start has them).
  void startWith(int coins, int medals, const std::function<void(GameController&)>& more = {}) {
    // The save is planted before the menu loads, because the menu takes its balances and weapons
    // from it. The extra step runs last, so it can override the two balances as well as add to
    // them.
    plantSave([&](GameController& g) {
      g.coinMoney = coins;
      g.TotalMedals = medals;
      if (more) more(g);
    });
    loadMenu();
  }
  void openShop() {
    press("Open Shop");
    settle();
  }
  // This reads the loaded menu's own table, so tests compare with the prices in use and hold no
  // copies of them. It needs loadMenu to have run, and the reference must not be kept across a
  // restart.
  const MM_manager::Weapon& table() { return mm().OBWeapon; }
  int price(int n) { return table().GunPrice[static_cast<std::size_t>(n)]; }
  int upgradeCost(int level) { return table().upgradePrice[static_cast<std::size_t>(level)]; }
  // A missing slider reads as -1, which makes the comparison fail with a message where following
  // the null reference would end the whole run.
  float slider(const Ref<Slider>& s) { return s ? s->value() : -1.0f; }
};

// ---------------------------------------------------------------- buying

TEST_F(ShopTest, BuyingPaysTheWeaponsOwnCurrencyOnceAndSavesWhatWasBought) {
  // Each case sets the balance relative to the price, so the table can change its prices freely.
  // At a price of 500, a left-over of 7 gives 507 and the purchase goes through, while -1 gives
  // 499 and it is refused.
  struct Case {
    const char* what;
    int weapon;
    int coinsLeftOver, medalsLeftOver;  // relative to the price: the balance is price + this
    bool bought;
    const char* panel;  // what the buy button shows
  };
  const Case cases[] = {
      {"coins, enough", kSubmachineGun, 7, 0, true, "SWantoBuyGun"},
      {"medals, exactly enough", kRifle, 0, 0, true, "SWantoBuyGun"},
      {"coins, one short", kSubmachineGun, -1, 0, false, "LOfMondy"},
      {"medals, one short", kRifle, 0, -1, false, "LOfMedal"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    restart();
    loadMenu();
    // The currency comes from the table, while the names and panels of the cases assume that
    // weapon 2 costs coins and weapon 3 medals. Changing a weapon's currency in the table means
    // changing its cases too.
    const bool withCoins = table().IsBuyedByDoller[static_cast<std::size_t>(c.weapon)];
    const int p = price(c.weapon);
    // The currency that should stay untouched gets a small fixed balance, 40 coins or 30 medals,
    // so a charge to the wrong one shows up in the checks below.
    const int coins = withCoins ? p + c.coinsLeftOver : 40;
    const int medals = withCoins ? 30 : p + c.medalsLeftOver;
    gc().coinMoney = coins;
    gc().TotalMedals = medals;
    // The balances go into the file now, so a refused purchase can also be compared with the file
    // at the end.
    gc().Save();
    openShop();
    press("Weapon " + std::to_string(c.weapon));
    EXPECT_TRUE(showing("Buy"));
    EXPECT_FALSE(showing("Upgrade"));
    EXPECT_FALSE(showing("Primary")) << "a weapon not owned cannot be carried";
    EXPECT_EQ(table().txtCDollerBuy->getText(), std::to_string(p));
    press("Buy");
    EXPECT_TRUE(showing(c.panel));
    if (std::string(c.panel) == "LOfMondy") {
      EXPECT_TRUE(showing("Cash")) << "it says coins are short";
    }
    // Confirmed twice, as a double tap does (and, when short, without a dialog).
    mm().YesBuyGun();
    // After a purchase the second confirm meets a weapon already owned and must take nothing. In
    // the cases that are one short, both confirms run without an open dialog, so the confirm has
    // to check the balance itself and not rely on the buy button having done so.
    mm().YesBuyGun();
    const int paid = c.bought ? p : 0;
    EXPECT_EQ(gc().coinMoney, coins - (withCoins ? paid : 0));
    EXPECT_EQ(gc().TotalMedals, medals - (withCoins ? 0 : paid));
    EXPECT_EQ(gc().weapons[static_cast<std::size_t>(c.weapon)], c.bought);
    if (c.bought) {
      EXPECT_FALSE(showing("Buy"));
      EXPECT_TRUE(showing("Primary"));
      EXPECT_FALSE(mm().WLock[static_cast<std::size_t>(c.weapon)]->activeSelf()) << "its lock is off";
    }
    // The file is read back to prove that the purchase was stored and not just changed in memory.
    // Weapons 0 and 1 are owned from the first start, so a bought rifle gives true, true, false,
    // true.
    const Saved saved = reloadSave();
    EXPECT_EQ(saved.coinMoney, gc().coinMoney);
    EXPECT_EQ(saved.TotalMedals, gc().TotalMedals);
    EXPECT_EQ(saved.weapons, (std::vector<bool>{true, true, c.bought && c.weapon == kSubmachineGun,
                                                          c.bought && c.weapon == kRifle}));
  }
}

TEST_F(ShopTest, AnOwnedWeaponIsNeverSoldAgain) {
  // Both balances are far above any need, so a refusal here must come from the weapon being owned
  // and not from a lack of money.
  startWith(100000, 100000);
  openShop();
  press("Weapon " + std::to_string(kShotgun));
  EXPECT_FALSE(showing("Buy"));
  // The buy button is hidden for an owned weapon, so the handlers are called directly: first the
  // one that opens the dialog, and further down the confirm itself.
  mm().Buy_Gun();
  EXPECT_FALSE(showing("SWantoBuyGun"));
  // The old second kind of upgrade opened the buy dialog for an owned weapon.
  mm().WeaponUpgrade(2);
  EXPECT_FALSE(showing("SWantoBuyGun"));
  EXPECT_FALSE(showing("SWantoUpgradeGun"));
  mm().YesBuyGun();
  EXPECT_EQ(gc().coinMoney, 100000);
  EXPECT_EQ(gc().TotalMedals, 100000);
}

// ---------------------------------------------------------------- upgrading

TEST_F(ShopTest, FourUpgradesClimbToTheTopStoringBonusesOfEqualSteps) {
  loadMenu();
  // The purse holds exactly the sum of the four upgrade costs. Each upgrade must therefore accept
  // a balance that just covers it, and the coins must end at 0.
  int all = 0;
  for (int level = 0; level < 4; ++level) all += upgradeCost(level);
  gc().coinMoney = all;
  openShop();
  const int n = kPistol;
  auto base = [&](const std::vector<int>& v) { return v[static_cast<std::size_t>(n)]; };
  // The step is a third of the way from the base value to the fully upgraded one, cut to a whole
  // number: from 40 to 70 it is 10. There are three steps for four upgrades because the first
  // upgrade stores a bonus of 0.
  const int sr = shop::upgradeStep(base(table().upgRange), base(table().range));
  const int sd = shop::upgradeStep(base(table().upgDamage), base(table().damage));
  const int sa = shop::upgradeStep(base(table().upgAccuracy), base(table().accuracy));
  ASSERT_GT(sr, 0) << "the shop's pistol gains range by its upgrades";
  int coins = all;
  for (int level = 0; level < 4; ++level) {
    SCOPED_TRACE("upgrade from level " + std::to_string(level));
    EXPECT_TRUE(showing("Upgrade"));
    EXPECT_TRUE(showing("Level " + std::to_string(level)));
    press("Upgrade");
    ASSERT_TRUE(showing("SWantoUpgradeGun"));
    // The dialog shows the statistics now and after this upgrade.
    EXPECT_EQ(slider(table().slBRange), base(table().range) + (level == 0 ? 0 : (level - 1) * sr));
    EXPECT_EQ(slider(table().slBPlusRange), base(table().range) + level * sr);
    press("Yes");
    coins -= upgradeCost(level);
    EXPECT_EQ(gc().coinMoney, coins);
    EXPECT_EQ(gc().WeaponUpgradeLevel[n], level + 1);
    // An entry of the bonus list can be null, so it is checked before it is read.
    ASSERT_TRUE(gc().weaponp[n]);
    EXPECT_EQ(gc().weaponp[n]->Power, level * sr);
    EXPECT_EQ(gc().weaponp[n]->damage, level * sd);
    // The accuracy bonus is kept in the preferences under a key for each weapon, while range and
    // damage sit in the save's bonus list. A change to how upgrades are stored has to cover both
    // places.
    EXPECT_EQ(PlayerPrefs::GetInt(prefkey::plusAccuracy(n)), level * sa);
    // One formula everywhere: base plus what the upgrades stored.
    EXPECT_EQ(slider(table().slPower), base(table().range) + level * sr);
    EXPECT_EQ(slider(table().slDamage), base(table().damage) + level * sd);
    EXPECT_EQ(slider(table().slAccuracy), base(table().accuracy) + level * sa);
  }
  EXPECT_EQ(coins, 0);
  EXPECT_FALSE(showing("Upgrade")) << "no upgrade beyond the fourth";
  EXPECT_TRUE(showing("Level 4"));
  // The button is gone at the top level, so the offer and the confirm are called directly. Level 4
  // has to hold against these calls too, as the cost table is indexed by the current level.
  mm().WeaponUpgrade(1);
  mm().YesUpdrage();
  EXPECT_EQ(gc().WeaponUpgradeLevel[n], 4);
  const Saved saved = reloadSave();
  EXPECT_EQ(saved.coinMoney, 0);
  EXPECT_EQ(saved.WeaponUpgradeLevel, (std::vector<int>{4, 0, 0, 0}));
  ASSERT_GT(saved.weaponp.size(), 0u);
  EXPECT_EQ(saved.weaponp[n].Power, 3 * sr);
  EXPECT_EQ(saved.weaponp[n].damage, 3 * sd);
}

TEST_F(ShopTest, AnUpgradeShortOfCoinsSaysSoAndPaysNothing) {
  // The medals are there to show that an upgrade does not fall back on the other currency when
  // coins run out.
  startWith(0, 500);
  openShop();
  mm().WeaponUpgrade(1);
  EXPECT_TRUE(showing("LOfMondy"));
  EXPECT_TRUE(showing("Cash"));
  EXPECT_FALSE(showing("SWantoUpgradeGun"));
  // No dialog was opened, yet the confirm is called, so it must repeat the balance check by
  // itself.
  mm().YesUpdrage();
  EXPECT_EQ(gc().WeaponUpgradeLevel[0], 0);
  EXPECT_EQ(gc().TotalMedals, 500);
}

TEST_F(ShopTest, EveryConfirmPaysOnceUnderADoublePress) {
  startWith(100000, 100000);
  openShop();
  // The offer goes through the real buttons and runs once. The confirm is a direct call, so it can
  // run a second time after its dialog has closed.
  struct Confirm {
    const char* what;
    std::function<void()> offer, confirm;
  };
  // The order matters, since the cases share one shop. Weapon 2 is bought first and stays
  // selected, which is what makes the upgrade button available to the second case.
  const Confirm confirms[] = {
      {"buying a weapon", [&] { press("Weapon 2"); press("Buy"); }, [&] { mm().YesBuyGun(); }},
      {"upgrading it", [&] { press("Upgrade"); }, [&] { mm().YesUpdrage(); }},
      {"buying grenades", [&] { press("Grenades"); press("Buy Pack"); }, [&] { mm().YesBuyOtherItem(); }},
  };
  for (const Confirm& c : confirms) {
    SCOPED_TRACE(c.what);
    c.offer();
    const int coins = gc().coinMoney, medals = gc().TotalMedals;
    // This has to be a copy. The list in the controller changes with the upgrade, and a reference
    // would compare the new levels with themselves.
    const std::vector<int> levels = gc().WeaponUpgradeLevel.values();
    const int grenades = PlayerPrefs::GetInt(prefkey::kTotalGarnade);
    c.confirm();
    const int paidCoins = coins - gc().coinMoney, paidMedals = medals - gc().TotalMedals;
    // The cases pay in different currencies, so the two differences are added and one check serves
    // them all.
    EXPECT_GT(paidCoins + paidMedals, 0) << "the first press pays";
    c.confirm();
    EXPECT_EQ(gc().coinMoney, coins - paidCoins) << "the second press pays nothing";
    EXPECT_EQ(gc().TotalMedals, medals - paidMedals);
    const std::vector<int>& now = gc().WeaponUpgradeLevel.values();
    // The sum of levels may rise by one at most: an upgrade gives 1, the other two cases 0, and an
    // upgrade applied twice would give 2. The grenade check below works the same way, with one
    // pack as its limit.
    EXPECT_LE(std::accumulate(now.begin(), now.end(), 0) - std::accumulate(levels.begin(), levels.end(), 0), 1);
    EXPECT_LE(PlayerPrefs::GetInt(prefkey::kTotalGarnade) - grenades, mm().grenadesPerPack);
  }
}

// ---------------------------------------------------------------- slots

TEST_F(ShopTest, SlotsTakeOwnedWeaponsAndSwapWhenTheOtherSlotIsChosen) {
  // Weapon 2 is owned besides the usual 0 and 1, and the rifle is left out, so it can serve as the
  // weapon that no slot may take.
  startWith(0, 0, [](GameController& g) { g.weapons[kSubmachineGun] = true; });
  openShop();
  // This lists the marks of all four weapons, so a mark left on the previous weapon fails the
  // comparison as surely as a missing one.
  auto marks = [&](const std::vector<Ref<SceneObject>>& list) {
    std::vector<bool> shown;
    for (const auto& m : list) shown.push_back(m->activeSelf());
    return shown;
  };
  EXPECT_EQ(marks(mm().WPrimary), (std::vector<bool>{true, false, false, false}));
  EXPECT_EQ(marks(mm().WSeconary), (std::vector<bool>{false, true, false, false}));

  press("Weapon 2");
  press("Primary");
  EXPECT_EQ(gc().primary, kSubmachineGun);
  EXPECT_EQ(gc().secondary, kShotgun);
  EXPECT_EQ(marks(mm().WPrimary), (std::vector<bool>{false, false, true, false}));
  EXPECT_EQ(object("Primary").getComponent<Image>()->texture, table().Select_Pr_Sec);

  // The primary weapon chosen as secondary: the two swap.
  press("Secondary");
  // Before this press the primary is 2 and the secondary 1. Putting 2 in the second slot sends 1
  // to the first, as otherwise both slots would hold the same weapon.
  EXPECT_EQ(gc().secondary, kSubmachineGun);
  EXPECT_EQ(gc().primary, kShotgun);
  EXPECT_EQ(marks(mm().WPrimary), (std::vector<bool>{false, true, false, false}));
  EXPECT_EQ(marks(mm().WSeconary), (std::vector<bool>{false, false, true, false}));

  // A weapon not owned takes no slot, whatever calls for it.
  mm().SelectGun(kRifle);
  mm().Primary();
  mm().Secondary();
  EXPECT_EQ(gc().primary, kShotgun);
  EXPECT_EQ(gc().secondary, kSubmachineGun);
  const Saved saved = reloadSave();
  EXPECT_EQ(saved.primary, kShotgun);
  EXPECT_EQ(saved.secondary, kSubmachineGun);
}

// ---------------------------------------------------------------- grenades and armour

TEST_F(ShopTest, GrenadesAndArmourBoughtGoIntoWhatTheNextMissionStartsWith) {
  loadMenu();
  const int itemPrice = table().OtherItemPrice[1];
  // This pays for exactly two packs. Grenades and armour cost the same here, so one pack of each
  // brings the medals to 0.
  gc().TotalMedals = 2 * itemPrice;
  // Two grenades are held beforehand, which tells a pack added to the stock from a pack that
  // replaces it.
  PlayerPrefs::SetInt(prefkey::kTotalGarnade, 2);
  openShop();
  // HasKey is asked because reading a missing number gives 0, which would not tell an absent key
  // from a stored 0.
  EXPECT_FALSE(PlayerPrefs::HasKey(prefkey::kUpgradeGrenade));
  press("Grenades");
  EXPECT_EQ(PlayerPrefs::GetInt(prefkey::kUpgradeGrenade), 1) << "item levels start when the page first opens";
  EXPECT_EQ(PlayerPrefs::GetInt(prefkey::kUpgradeArmor), 1);
  EXPECT_EQ(table().TxtGunName->getText(), "GRENADE");
  EXPECT_FALSE(showing("CSliders"));
  EXPECT_TRUE(showing("Grenade Model")) << "the grenade model is on the stage";
  EXPECT_EQ(object("Buy Pack").transform().find("price")->gameObject().getComponent<Text>()->getText(), std::to_string(itemPrice));
  press("Buy Pack");
  ASSERT_TRUE(showing("SWantoUpgradeOtherItem"));
  EXPECT_TRUE(showing("ADS_withoutnet")) << "offline, the free offer says it needs a connection";
  press("Yes");
  EXPECT_EQ(PlayerPrefs::GetInt(prefkey::kTotalGarnade), 2 + mm().grenadesPerPack);
  // The count lives both in the stored preferences and in a static field, and a purchase must
  // update the two together.
  EXPECT_EQ(PlayerPref::TotalGrenade, 2 + mm().grenadesPerPack);
  EXPECT_EQ(gc().TotalMedals, itemPrice);

  press("Armour");
  EXPECT_EQ(table().TxtGunName->getText(), "ARMOR");
  press("Buy Pack");
  press("Yes");
  EXPECT_EQ(PlayerPrefs::GetInt(prefkey::kTotalArmor), mm().armorPerPack);
  EXPECT_EQ(gc().TotalMedals, 0);

  // Out of medals: the not-enough panel says medals, and nothing is added.
  AppLinks::setNetworkReachable(true);
  press("Buy Pack");
  // Items use one panel for any shortage and switch the coin or medal picture inside it. Weapons
  // short of medals open a panel of their own, LOfMedal.
  EXPECT_TRUE(showing("LOfMondy"));
  EXPECT_TRUE(showing("Medal"));
  EXPECT_FALSE(showing("Cash"));
  mm().YesBuyOtherItem();
  EXPECT_EQ(PlayerPrefs::GetInt(prefkey::kTotalArmor), mm().armorPerPack);
  EXPECT_EQ(reloadSave().TotalMedals, 0);
}

// ---------------------------------------------------------------- what the shop shows

TEST_F(ShopTest, EachWeaponShowsItsOwnLockAndPriceAndOneLevelIconShows) {
  // Ownership differs from a first start, with weapon 1 locked and weapon 2 owned, so a lock that
  // merely followed the defaults would be caught.
  startWith(0, 0, [](GameController& g) {
    g.weapons.values() = {true, false, true, false};
    g.WeaponUpgradeLevel.values() = {2, 0, 3, 0};
  });
  openShop();
  for (int j = 0; j < 4; ++j) {
    SCOPED_TRACE("weapon " + std::to_string(j));
    const bool owned = j == kPistol || j == kSubmachineGun;
    EXPECT_EQ(mm().WLock[static_cast<std::size_t>(j)]->activeSelf(), !owned);
    EXPECT_EQ(mm().WPrice[static_cast<std::size_t>(j)]->activeSelf(), !owned);
    EXPECT_EQ(mm().WTextPrice[static_cast<std::size_t>(j)]->getComponent<Text>()->getText(), std::to_string(price(j)));
  }
  // All the visible level icons are collected, so comparing with a single number also proves that
  // the icon of the previously chosen weapon was turned off.
  auto levelsShown = [&] {
    std::vector<int> shown;
    for (int k = 0; k < 5; ++k)
      if (showing("Level " + std::to_string(k))) shown.push_back(k);
    return shown;
  };
  EXPECT_EQ(levelsShown(), std::vector<int>{2});
  // The price shown is that of the next upgrade and is indexed by the current level: a weapon at
  // level 2 shows entry 2, the cost of going to level 3.
  EXPECT_EQ(table().WTxtupgradePrice->getText(), std::to_string(upgradeCost(2)));
  press("Weapon 1");
  EXPECT_EQ(levelsShown(), std::vector<int>{0}) << "a weapon not owned shows no upgrades";
  EXPECT_TRUE(showing("Buy"));
  press("Weapon 2");
  EXPECT_EQ(levelsShown(), std::vector<int>{3});
  EXPECT_FALSE(showing("Buy"));
  EXPECT_EQ(table().WTxtupgradePrice->getText(), std::to_string(upgradeCost(3)));
}

TEST_F(ShopTest, MissingOrShortWeaponBonusesAreMadeForEveryWeapon) {
  // Both saves are damaged in ways the shop has to repair: an empty list, and a list that is too
  // short and holds a null. The 7 in the second is a range bonus that the repair must keep.
  const struct {
    const char* what;
    WeaponPowerArray saved;
  } cases[] = {
      {"no bonuses at all", WeaponPowerArray()},
      {"two of four, one empty", WeaponPowerArray(std::vector<WeaponPowerRef>{
                                     std::make_shared<WeaponPower>(WeaponPower{7, 3}), nullptr})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    restart();
    startWith(1000, 0, [&](GameController& g) { g.weaponp = c.saved; });
    openShop();
    ASSERT_EQ(gc().weaponp.size(), 4u);
    for (const WeaponPowerRef& p : gc().weaponp) EXPECT_TRUE(p);
    // What the save held stays as it was.
    const int keptRange = c.saved.size() > 0 ? 7 : 0;
    EXPECT_EQ(gc().weaponp[0]->Power, keptRange);
    EXPECT_EQ(slider(table().slPower), table().range[0] + keptRange);
    // Weapon 1 is the one whose bonus was null or absent, so upgrading it proves that the entry
    // made for it can be written to.
    press("Weapon 1");
    press("Upgrade");
    press("Yes");
    EXPECT_EQ(gc().WeaponUpgradeLevel[1], 1);
  }
}

TEST_F(ShopTest, AnUpgradeChangesOnlyItsOwnWeaponsBonusWhenTheSaveSharedOne) {
  // One bonus object stands in two places of the list. Writing to it for the pistol would change
  // the shotgun as well, unless each weapon gets an object of its own first.
  auto shared = std::make_shared<WeaponPower>(WeaponPower{0, 0});
  startWith(100000, 0, [&](GameController& g) {
    g.weaponp = WeaponPowerArray(std::vector<WeaponPowerRef>{shared, shared, nullptr, nullptr});
    // The pistol starts at level 2 because its next upgrade stores two steps. From level 0 the
    // stored bonus would be 0, and the check for a gain would fail.
    g.WeaponUpgradeLevel.values() = {2, 0, 0, 0};
  });
  openShop();
  press("Upgrade");
  press("Yes");
  EXPECT_GT(gc().weaponp[0]->Power, 0);
  EXPECT_EQ(gc().weaponp[1]->Power, 0) << "the shotgun kept its own bonus";
}

// ---------------------------------------------------------------- the rest of the menu

TEST_F(ShopTest, TheStatisticsPageShowsTheSavedNumbers) {
  startWith(321, 45, [](GameController& g) {
    g.TotalZombieKilled = 88;
    g.headShots = 17;
    // The time is 62 full minutes, 3720 seconds, plus 5.9 seconds. The fraction is dropped and the
    // minutes run past 60 with no hours, which gives 62:05.
    g.TotalTimePlayed = 3725.9f;
  });
  press("Open Statistics");
  settle();
  EXPECT_EQ(anim().status, "Score");
  EXPECT_EQ(mm().OBScore.TxtKill->getText(), "88");
  EXPECT_EQ(mm().OBScore.TxtHeadshot->getText(), "17");
  EXPECT_EQ(mm().OBScore.TxtTotalTime->getText(), "62:05") << "whole minutes and seconds";
  EXPECT_EQ(mm().OBScore.TxtMedal->getText(), "45");
  EXPECT_EQ(mm().OBScore.TxtCash->getText(), "321");
}

TEST_F(ShopTest, TheFreeGiftPaysOnceADayAndSaysSo) {
  startWith(10, 20);
  press("Free Gift");
  press("Free Gift");
  EXPECT_EQ(gc().coinMoney, 10 + MM_manager::kFreeGiftCoins);
  EXPECT_EQ(gc().TotalMedals, 20 + MM_manager::kFreeGiftMedals);
  EXPECT_NE(mm().TxtFreeGift->getText().find("tomorrow"), std::string::npos);
  EXPECT_EQ(mm().OBMenu.MenueTxtCash->getText(), std::to_string(10 + MM_manager::kFreeGiftCoins));
  EXPECT_EQ(reloadSave().coinMoney, 10 + MM_manager::kFreeGiftCoins);
  // The next day it pays again.
  RewardClock::set([] { return fromCivilTime({2027, 1, 4, 0, 5, 0, 0}); });
  press("Free Gift");
  EXPECT_EQ(gc().coinMoney, 10 + 2 * MM_manager::kFreeGiftCoins);
}

TEST_F(ShopTest, TutorialPurchasesCheckTheBalanceAndGrantTheWeapon) {
  // The first tutorial weapon costs coins and the second medals. One coin short and exactly enough
  // medals test both sides of the limit from a single save.
  startWith(MM_manager::kTutorialPrice - 1, MM_manager::kTutorialPrice, [](GameController& g) {
    g.weapons.values() = {false, false, false, false};
    g.secondary = 3;
  });
  openShop();
  mm().Tutorial_Gun1();
  EXPECT_EQ(gc().coinMoney, MM_manager::kTutorialPrice - 1) << "short of coins: nothing taken";
  EXPECT_FALSE(gc().weapons[0]);
  EXPECT_TRUE(showing("LOfMondy"));
  mm().CloseDialogs();

  mm().Tutorial_Gun2();
  mm().Tutorial_Gun2();
  EXPECT_EQ(gc().TotalMedals, 0) << "paid once";
  EXPECT_TRUE(gc().weapons[1]);
  EXPECT_EQ(gc().secondary, 1) << "it is carried as the secondary weapon, as the buttons show";
  // With twice the price in hand, the second call could afford to pay again, so it is ownership
  // that has to stop it.
  gc().coinMoney = 2 * MM_manager::kTutorialPrice;
  mm().Tutorial_Gun1();
  mm().Tutorial_Gun1();
  EXPECT_EQ(gc().coinMoney, MM_manager::kTutorialPrice);
  EXPECT_TRUE(gc().weapons[0]);
  const Saved saved = reloadSave();
  EXPECT_EQ(saved.weapons, (std::vector<bool>{true, true, false, false}));
  EXPECT_EQ(saved.coinMoney, MM_manager::kTutorialPrice);
  EXPECT_EQ(saved.TotalMedals, 0);
}

// The step divides the difference by three and drops the fraction: 30 gives 10, -5 gives -1 and
// not -2, and 1 gives 0.
TEST(ShopRules, UpgradeStepsTruncateTowardZeroAndCountersTakeTheirTime) {
  EXPECT_EQ(shop::upgradeStep(70, 40), 10);
  EXPECT_EQ(shop::upgradeStep(5, 10), -1);
  EXPECT_EQ(shop::upgradeStep(41, 40), 0);
  // The time depends on the distance and not the direction, and each unit takes less of it as the
  // distance grows: 0.1 s for 5 units, 0.05 s for 12, 0.005 s for 150 and 0.002 s for 1000.
  const struct {
    int from, to;
    float seconds;
  } counters[] = {{0, 150, 0.75f}, {10, 5, 0.5f}, {0, 1000, 2.0f}, {3, 3, 0.0f}, {0, 12, 0.6f}, {200, 0, 1.0f}};
  for (const auto& c : counters)
    EXPECT_NEAR(shop::counterSeconds(c.from, c.to), c.seconds, 1e-5f) << c.from << " to " << c.to;
}

TEST_F(ShopTest, ACounterRunsToItsValueWithItsSoundAndStops) {
  startWith(0, 0);
  openShop();
  // Counting 150 units takes 0.75 s, so the look after about 0.3 s falls in the middle, and the
  // one after about 0.9 s comes past the end.
  mm().animation_number(0, 150, "shopCashAnaimation");
  step();
  EXPECT_TRUE(mm().counting->isPlaying());
  stepSeconds(0.3f);
  const int midway = std::stoi(table().TxtTotalDaller->getText());
  EXPECT_GT(midway, 0);
  EXPECT_LT(midway, 150);
  stepSeconds(0.6f);
  EXPECT_EQ(table().TxtTotalDaller->getText(), "150");
  EXPECT_FALSE(mm().counting->isPlaying());
}

}  // namespace
}  // namespace gs::test
