// [Rewards][TimeReward] Wall-clock waits: strictly more than the period pays,
// sequence mode steps through its periods, and the file is written safely.
#include <gtest/gtest.h>

#include <optional>

#include "engine/core/paths.h"
#include "game/rewards/reward_records.h"
#include "game/rewards/time_reward.h"
#include "reward_fixture.h"

namespace gs::test {
namespace {

using TimeRewardTest = RewardTest;

// One tenth of a microsecond, in the seconds that advance() takes: the smallest step used here to
// push a wait just past its period.
constexpr double kTick = 1e-7;

SaveDateTime savedTime(const std::string& name) {
  // Both fields start at -1, which matches no time or step expected below, so a record the load
  // leaves unfilled also fails the caller's comparison.
  SaveDateTime record{{-1, serial::DateTimeKind::Unspecified}, -1};
  EXPECT_TRUE(loadRewardFile(name, record));
  return record;
}

TEST_F(TimeRewardTest, TwelveHoursPayOnlyOnceMoreThan43200SecondsHavePassed) {
  TimeReward timer("time", 0, 0, 12);
  EXPECT_EQ(timer.timeSeconds, 43'200);
  std::vector<int> paid;
  timer.AddCallBack([&](int index) { paid.push_back(index); });
  // The constructor has already stored this moment, which is why the file can be compared with it
  // before the first payout.
  const serial::DateTime start = now;

  advance(43'200);
  timer.Check();
  EXPECT_TRUE(paid.empty()) << "exactly the period is not more than it";
  EXPECT_EQ(savedTime("time").time, start);

  advance(kTick);
  timer.Check();
  EXPECT_EQ(paid, std::vector<int>{0});
  EXPECT_EQ(timer.lastTime, now);
  EXPECT_EQ(savedTime("time").time, now);

  advance(43'200);
  timer.Check();
  EXPECT_EQ(paid.size(), 1u) << "the wait starts again from the payout";
}

TEST_F(TimeRewardTest, PeriodsAddSecondsMinutesAndHours) {
  EXPECT_EQ(TimeReward("a", 5).timeSeconds, 5);
  EXPECT_EQ(TimeReward("b", 5, 2).timeSeconds, 125);
  EXPECT_EQ(TimeReward("c", 5, 2, 1).timeSeconds, 3'725);
  // An empty name makes the path from the period: 30 s and 1 min give 90. A sequence puts its list
  // of steps there instead.
  EXPECT_EQ(TimeReward("", 30, 1).path, "timereward90");
  EXPECT_EQ(TimeReward("", std::vector<int>{5, 10}, false).path, "timereward[5,10]");
  EXPECT_TRUE(fileExists(rewardFilePath("timereward90")));
}

TEST_F(TimeRewardTest, SequenceModePaysEachStepInTurnAndWrapsOnlyWithReset) {
  for (bool reset : {true, false}) {
    SCOPED_TRACE(reset ? "reset" : "no reset");
    // Each pass has its own name, so the second timer does not load the file the first one left.
    TimeReward timer(reset ? "wrap" : "stop", std::vector<int>{10, 20}, reset);
    std::vector<int> paid;
    timer.AddCallBack([&](int index) { paid.push_back(index); });

    advance(10);
    timer.Check();
    EXPECT_TRUE(paid.empty());
    // 10.5 s is past the first step of 10 s. The payout restarts the wait, so the next 20 s only
    // equal the second step and one more second is needed.
    advance(0.5);
    timer.Check();
    EXPECT_EQ(paid, std::vector<int>{0});
    EXPECT_EQ(timer.index, 1);
    advance(20);
    timer.Check();
    EXPECT_EQ(paid.size(), 1u);
    advance(1);
    timer.Check();
    EXPECT_EQ(paid, (std::vector<int>{0, 1}));
    EXPECT_EQ(timer.index, reset ? 0 : 2);
    EXPECT_EQ(savedTime(timer.path).index, timer.index);

    // Past its last step a sequence without reset pays nothing more.
    advance(1'000);
    // 1,000 s cover many periods, yet one Check pays at most once: with reset the total goes from
    // 2 to 3.
    timer.Check();
    EXPECT_EQ(paid.size(), reset ? 3u : 2u);
  }
}

TEST_F(TimeRewardTest, APayoutOutsideSequenceModeStoresStepZeroButKeepsTheStepInMemory) {
  ASSERT_TRUE(saveRewardFile("time", SaveDateTime{now, 3}));
  TimeReward timer("time", 60);
  ASSERT_EQ(timer.index, 3);
  std::optional<int> paid;
  timer.AddCallBack([&](int index) { paid = index; });
  advance(61);
  timer.Check();
  EXPECT_EQ(paid, 3);
  EXPECT_EQ(timer.index, 3);
  // Memory and file now differ: this timer stays at step 3, while the file it saved holds step 0.
  EXPECT_EQ(savedTime("time").index, 0);
}

TEST_F(TimeRewardTest, AClockSetBackNeverPaysAndWaitsOnePeriodAtMost) {
  TimeReward timer("time", 0, 0, 12);
  int paid = 0;
  timer.AddCallBack([&](int) { ++paid; });
  // Ten days back. Had the old start been kept, the payout would be ten days and twelve hours
  // away; Check stores the present instead, so 43,201 s are enough.
  advance(-10 * 86'400);
  timer.Check();
  EXPECT_EQ(paid, 0);
  EXPECT_EQ(savedTime("time").time, now) << "the wait starts again from the clock's present";
  advance(43'200 + 1);
  timer.Check();
  EXPECT_EQ(paid, 1) << "twelve hours after the clock went back, not ten days";
}

TEST_F(TimeRewardTest, ALaterSessionContinuesTheWait) {
  { TimeReward first("time", 100); }
  advance(60);
  TimeReward second("time", 100);
  int paid = 0;
  second.AddCallBack([&](int) { ++paid; });
  // 60 + 41 = 101 s exceed the period of 100; the 41 s of this session alone would not pay.
  advance(41);
  second.Check();
  EXPECT_EQ(paid, 1) << "the 60 s of the earlier session count";
}

TEST_F(TimeRewardTest, AnInterruptedSaveKeepsTheLastGoodTime) {
  for (int failing = 1; failing <= 5; ++failing) {
    SCOPED_TRACE("failing step " + std::to_string(failing));
    const serial::DateTime start = now;
    ASSERT_TRUE(saveRewardFile("time", SaveDateTime{start, 0}));
    TimeReward timer("time", 10);
    advance(11);
    // Armed only after the seeding save and the constructor, so the failure hits the payout's
    // save. It must be cleared before the next pass seeds the file again. A step that failed to
    // interrupt the save would show up as a changed time.
    failWriteStepForTesting(failing);
    timer.Check();
    failWriteStepForTesting(0);
    EXPECT_EQ(savedTime("time").time, start) << "the old file is intact";
    EXPECT_TRUE(TimeReward("time", 10).lastTime == start);
  }
}

}  // namespace
}  // namespace gs::test
