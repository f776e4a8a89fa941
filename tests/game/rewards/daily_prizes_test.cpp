// [Rewards][DailyPrize] The week's prizes in order and the new week after
// the seventh; the calendar's claim once per calendar day on the world
// clock, across midnight and a clock set back or forward; the streak and
// its reset; the timed prizes paid into the balance their unit names.
#include <gtest/gtest.h>

#include <ostream>

#include "engine/core/prefs.h"
#include "engine/services/daily_rewards.h"
#include "game/progress/preference_keys.h"
#include "game/rewards/daily_prizes.h"
#include "game/rewards/integration_daily_rewards.h"
#include "prize_fixture.h"

namespace gs::test {
namespace {

using FakeClock = FakeDeviceClock;

// Groups the three values a prize can change, so that one comparison checks them together and
// shows that a coin prize left the medals alone. GoogleTest prints a mismatch through operator<<.
struct Balances {
  int coins, medals, counter;
  bool operator==(const Balances&) const = default;
  friend std::ostream& operator<<(std::ostream& out, const Balances& b) {
    return out << b.coins << " coins, " << b.medals << " medals, counter " << b.counter;
  }
};

// Reads the live controller. In the saved record the medals are read with getPlayerXP(), as the
// test below does.
Balances balancesOf(const GameController& gc) { return {gc.coinMoney, gc.TotalMedals, gc.RewardCounter}; }

using DailyPrizeTest = PrizeTest;

TEST_F(DailyPrizeTest, TheWeekPaysItsSevenPrizesInOrderThenStartsAgain) {
  // Running totals after each payment. The steps are 150 coins, 45 medals, 300 coins, 100 medals,
  // 285, 200 and 500 coins. The eighth payment gives 150 coins again and sets the counter to 1,
  // not 8.
  const Balances after[] = {
      {150, 0, 1},   {150, 45, 2},  {450, 45, 3},  {450, 145, 4}, {735, 145, 5},
      {935, 145, 6}, {1435, 145, 7}, {1585, 145, 1}, {1585, 190, 2},
  };
  for (const Balances& expected : after) {
    payDailyPrize(*gc);
    EXPECT_EQ(balancesOf(*gc), expected);
    // Read back from the file inside the loop, so each payment has to be on disk before the next
    // one is made.
    const GameData record = saved();
    EXPECT_EQ((Balances{record.getCoins(), record.getPlayerXP(), record.GetRewardCounter()}), expected)
        << "saved at once";
  }
}

TEST_F(DailyPrizeTest, ACounterOutsideTheWeekPaysTheFirstPrize) {
  // 7 is an ordinary value, the one left by the seventh prize; the others never come from paying
  // in order. All four must act like 0: pay 150 and leave the counter at 1.
  for (int counter : {7, 8, 99, -1}) {
    SCOPED_TRACE(counter);
    // Cleared on each pass so that the 150 below is this payment alone.
    gc->coinMoney = 0;
    gc->RewardCounter = counter;
    EXPECT_EQ(payDailyPrize(*gc).amount, 150);
    EXPECT_EQ(gc->coinMoney, 150);
    EXPECT_EQ(gc->RewardCounter, 1);
  }
}

// The calendar with the game's side bound to its claim, as a scene binds it.
class CalendarTest : public PrizeTest {
 protected:
  // The base set-up comes first, because the calendar needs the fresh preferences, the installed
  // device clock and the controller it makes.
  void SetUp() override {
    PrizeTest::SetUp();
    makeCalendar();
  }
  void makeCalendar() {
    SceneObject& o = world.create("Daily Rewards");
    calendar = &o.addComponent<DailyRewards>();
    integration = &o.addComponent<IntegrationDailyRewards>();
    // The listener is bound by method name, so this text has to match the name
    // IntegrationDailyRewards answers to. It is bound before the step that gives both components
    // their first frame.
    calendar->onClaimPrize.addCall({integration, "OnClaimPrizeDailyRewards", {}});
    step();
  }
  // A new session of the game on the same device.
  void restartGame() {
    // Only the calendar's object is replaced. The controller and its balances live on, so what the
    // new calendar knows of earlier claims has to come from stored state.
    world.destroyNow(&calendar->gameObject());
    device.install();
    makeCalendar();
  }
  // Sets the device to this local time of the day after `days` days.
  void passUntilLocal(int hour, int minute, int second) {
    const std::int64_t local = WorldClock::now().ticks;
    // Integer division drops the time of day and leaves the last midnight.
    const std::int64_t dayStart = local / FakeClock::kDay * FakeClock::kDay;
    std::int64_t target = dayStart + ((hour * 60 + minute) * 60 + second) * FakeClock::kSecond;
    // A time already reached today means tomorrow, and so does the present moment: at 09:00:00 a
    // call with 9, 0, 0 passes a full 24 hours. The amount passed is therefore always above zero.
    if (target <= local) target += FakeClock::kDay;
    device.pass(target - local);
  }

  // Both point into an object the world owns, and restartGame() replaces them, so a copy taken
  // before a restart must not be used after it.
  DailyRewards* calendar = nullptr;
  IntegrationDailyRewards* integration = nullptr;
};

TEST_F(CalendarTest, AClaimPaysOncePerCalendarDayAndMidnightOpensTheNext) {
  EXPECT_TRUE(calendar->canClaim());
  calendar->Claim();
  calendar->Claim();
  EXPECT_EQ(balancesOf(*gc), (Balances{150, 0, 1})) << "a second claim on the same day pays nothing";
  EXPECT_EQ(calendar->nextDay(), 1);

  // The last second of the day of the first claim. The two seconds passed below lead to 00:00:01,
  // which shows that the date counts and not 24 hours since the claim.
  passUntilLocal(23, 59, 59);
  calendar->Claim();
  EXPECT_EQ(gc->RewardCounter, 1) << "still the same day";
  device.pass(2 * FakeClock::kSecond);
  EXPECT_TRUE(calendar->canClaim()) << "a new calendar day, two seconds later";
  calendar->Claim();
  EXPECT_EQ(balancesOf(*gc), (Balances{150, 45, 2}));
  EXPECT_EQ(calendar->streak(), 2);

  restartGame();
  EXPECT_FALSE(calendar->canClaim()) << "today's claim holds in a later session";
}

TEST_F(CalendarTest, SettingTheDeviceClockForwardOrBackPaysNothing) {
  calendar->Claim();
  // Each change is followed by a restart, so the check covers the state a new session reads and
  // not only what the running calendar remembers.
  for (std::int64_t change : {3 * FakeClock::kDay, -3 * FakeClock::kDay, 30 * FakeClock::kDay}) {
    SCOPED_TRACE(change);
    device.setClockBy(change);
    restartGame();
    calendar->Claim();
    EXPECT_EQ(gc->RewardCounter, 1);
  }
  // The target is worked out from WorldClock and reached by time really passing, so this is five
  // seconds into the day after the claim, whatever the device clock was set to.
  passUntilLocal(0, 0, 5);
  calendar->Claim();
  EXPECT_EQ(gc->RewardCounter, 2) << "the next day comes on time all the same";
}

TEST_F(CalendarTest, AClockSetBackWhileTheDeviceWasOffWaitsForTheNextDayAtMost) {
  calendar->Claim();
  // The device restarts before its clock is changed, so the running time since the claim cannot
  // show the change. The calendar may then hold the prize back, but only until the next midnight.
  device.restartDevice();
  device.setClockBy(-10 * FakeClock::kDay);
  restartGame();
  calendar->Claim();
  EXPECT_EQ(gc->RewardCounter, 1);
  passUntilLocal(0, 0, 1);
  calendar->Claim();
  EXPECT_EQ(gc->RewardCounter, 2);
}

TEST_F(CalendarTest, AMissedDayEndsTheStreakAndTheWeekStartsAgain) {
  // Each pass ends at 09:00 on the day after its claim. This relies on the test clock starting at
  // 09:00 or later; from an earlier hour the first pass would stay on the same day and the second
  // claim would pay nothing.
  for (int day = 0; day < 3; ++day) {
    calendar->Claim();
    passUntilLocal(9, 0, 0);
  }
  EXPECT_EQ(balancesOf(*gc), (Balances{450, 45, 3}));
  EXPECT_EQ(calendar->streak(), 3);
  // The loop already stopped on the day after the third claim, so this second move leaves one
  // whole day without a claim.
  passUntilLocal(9, 0, 0);
  // The missed day is noticed when the calendar starts, before any claim, so the counter is back
  // at 0 already here.
  restartGame();
  EXPECT_EQ(gc->RewardCounter, 0) << "the reset control ran";
  EXPECT_EQ(saved().GetRewardCounter(), 0) << "and saved";
  calendar->Claim();
  EXPECT_EQ(balancesOf(*gc), (Balances{600, 45, 1})) << "150 coins again";
  EXPECT_EQ(calendar->streak(), 1);
}

TEST_F(CalendarTest, TheResetControlStartsTheWeekAgainAndLetsTodayBeClaimed) {
  calendar->Claim();
  passUntilLocal(9, 0, 0);
  calendar->Claim();
  // Called on a day that is already claimed. The claim after it pays the first prize again on that
  // same day: 150 + 150 coins, with the 45 medals kept.
  calendar->Reset();
  EXPECT_EQ(gc->RewardCounter, 0);
  EXPECT_EQ(saved().GetRewardCounter(), 0);
  EXPECT_EQ(calendar->streak(), 0);
  calendar->Claim();
  EXPECT_EQ(balancesOf(*gc), (Balances{300, 45, 1}));
}

TEST_F(CalendarTest, WithoutAGameControllerNothingIsPaid) {
  // Leaves gc dangling, so nothing below may use it. The shared instance is cleared as well, so
  // that the claim finds no controller.
  world.destroyNow(&gc->gameObject());
  GameController::instance.reset();
  calendar->Claim();
  EXPECT_TRUE(logged("IntegrationDailyRewards: no GameController in this scene, so the daily prize is not paid"));
}

class TimedPrizeTest : public PrizeTest {
 protected:
  void SetUp() override {
    PrizeTest::SetUp();
    SceneObject& o = world.create("Timed Rewards");
    timed = &o.addComponent<TimedRewards>();
    // Set before the first step, which starts the wait. The units are spelled in different cases
    // on purpose, as both must find their balance.
    timed->waitSeconds = 3'600;
    timed->rewards = {{"coins", 100}, {"Medals", 20}};
    o.addComponent<IntegrationTimedRewards>();
    step();
  }
  TimedRewards* timed = nullptr;
};

TEST_F(TimedPrizeTest, APrizeComesAfterItsWaitIntoTheBalanceItsUnitNames) {
  timed->Claim();
  EXPECT_EQ(gc->coinMoney, 0) << "the first wait starts when the prizes are first seen";
  // 3,599 s and then 1 s more put the check on both sides of the limit: the prize is due at
  // exactly 3,600 s.
  device.passSeconds(3'599);
  timed->Claim();
  EXPECT_EQ(gc->coinMoney, 0);
  device.passSeconds(1);
  timed->Claim();
  EXPECT_EQ(gc->coinMoney, 100);
  EXPECT_EQ(saved().getCoins(), 100);
  EXPECT_TRUE(logged("coins"));
  EXPECT_TRUE(logged("100"));
  EXPECT_EQ(PlayerPrefs::GetInt(prefkey::kMyRewardKey), 100);

  device.setClockBy(FakeClock::kDay);
  timed->Claim();
  EXPECT_EQ(gc->TotalMedals, 0) << "a clock set forward does not shorten the wait";
  device.passSeconds(3'600);
  timed->Claim();
  EXPECT_EQ(gc->TotalMedals, 20);
  // This preference adds up the amounts whatever their unit: 100 coins and 20 medals make 120.
  EXPECT_EQ(PlayerPrefs::GetInt(prefkey::kMyRewardKey), 120);
  device.passSeconds(3'600);
  timed->Claim();
  EXPECT_EQ(gc->coinMoney, 200) << "the prizes come round again";
}

TEST_F(TimedPrizeTest, AUnitWithoutABalanceIsNamedAtStart) {
  SceneObject& o = world.create("More Timed Rewards");
  // Kept inactive while it is filled in, so the component does not start with an empty prize list.
  o.setActive(false);
  TimedRewards& other = o.addComponent<TimedRewards>();
  other.rewards = {{"XP", 300}};
  // Removes the fixture's timed prizes, so the "XP" prize is the only one left in the world for
  // the integration to find.
  world.destroyNow(&timed->gameObject());
  o.setActive(true);
  o.addComponent<IntegrationTimedRewards>();
  EXPECT_TRUE(logged("IntegrationTimedRewards: a timed prize in \"XP\" has no balance to go to; name its unit "
                     "\"coins\" or \"medals\""));
}

// Case does not matter and the singular is accepted. An unknown unit gives nullopt and not a
// default balance, which lets the caller report it.
TEST(PrizeUnits, NameTheirBalance) {
  EXPECT_EQ(balanceOfUnit("coins"), PrizeBalance::Coins);
  EXPECT_EQ(balanceOfUnit("Coin"), PrizeBalance::Coins);
  EXPECT_EQ(balanceOfUnit("MEDALS"), PrizeBalance::Medals);
  EXPECT_EQ(balanceOfUnit("XP"), std::nullopt);
  EXPECT_EQ(balanceOfUnit(""), std::nullopt);
}

}  // namespace
}  // namespace gs::test
