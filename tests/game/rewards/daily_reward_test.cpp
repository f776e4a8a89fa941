// [Rewards][DailyReward] The day streak: the next-day window from 86,400 s
// up to (not including) 172,800 s, the wrap after `max` days, the restart
// after a missed day, and the file that carries it between sessions.
#include <gtest/gtest.h>

#include <optional>

#include "engine/core/paths.h"
#include "game/rewards/daily_reward.h"
#include "game/rewards/reward_records.h"
#include "reward_fixture.h"

namespace gs::test {
namespace {

using DailyRewardTest = RewardTest;

// One DateTime tick, 100 ns, in seconds. It puts a case on the last moment before a limit.
constexpr double kTick = 1e-7;

SaveDaily savedDaily(const std::string& name) {
  // Starts from values no valid file holds, so a load that fills nothing in cannot pass for day 0.
  // The check is an EXPECT because ASSERT does not compile in a function that returns a value.
  SaveDaily record{{-1, serial::DateTimeKind::Unspecified}, -1};
  EXPECT_TRUE(loadRewardFile(name, record));
  return record;
}

TEST_F(DailyRewardTest, AFreshStreakStartsAtDayZeroAndWritesItsFileAtOnce) {
  DailyReward daily("daily", 4);
  EXPECT_EQ(daily.dia, 0);
  EXPECT_EQ(daily.max, 4);
  // The first wait counts from creation, so a new streak pays its first day after 86,400 s and not
  // at once.
  EXPECT_EQ(daily.lastTime, now);
  EXPECT_EQ(savedDaily("daily").dia, 0);
  EXPECT_EQ(savedDaily("daily").time, now);
  EXPECT_FALSE(logged("Yes File Exits True"));
}

TEST_F(DailyRewardTest, FourConsecutiveDaysThenTheFifthWrapsToDayOne) {
  DailyReward daily("daily", 4);
  std::vector<int> paid;
  // The callback gets the day as it was before the step: the first payout reports 0 and leaves dia
  // at 1.
  daily.AddCallBack([&](int day) { paid.push_back(day); });
  std::vector<int> diaAfter;
  for (int day = 1; day <= 5; ++day) {
    advance(86'400);
    // Looked at before the fifth Check(), so that the line found after the loop can only come from
    // the wrap.
    if (day == 5) {
      EXPECT_FALSE(logged("Day Passed"));
    }
    daily.Check();
    diaAfter.push_back(daily.dia);
    EXPECT_EQ(daily.lastTime, now);
  }
  EXPECT_EQ(paid, (std::vector<int>{0, 1, 2, 3, 4}));
  // With max at 4, the fifth payout reports 4 and then goes back to 1, not 0. Day 0 belongs to a
  // fresh streak only.
  EXPECT_EQ(diaAfter, (std::vector<int>{1, 2, 3, 4, 1}));
  EXPECT_TRUE(logged("Day Passed"));
  EXPECT_EQ(savedDaily("daily").dia, 1);
  EXPECT_EQ(savedDaily("daily").time, now);
}

TEST_F(DailyRewardTest, TheNextDayWindowIsHalfOpenAndAMissedDayRestartsTheStreak) {
  struct Case {
    double elapsed;
    std::optional<int> paid;
    int diaAfter;
    bool startsAgainNow = false;  // the last payout lay ahead of the clock
  };
  // Each row starts from a file at day 2. After 129,600 s, a day and a half, day 2 is paid and dia
  // becomes 3. At 172,800 s the streak is broken, so day 1 is paid and dia becomes 2.
  const Case cases[] = {
      {0, std::nullopt, 2},
      {-3'600, std::nullopt, 2, true},
      {-30 * 86'400, std::nullopt, 2, true},
      {86'400 - kTick, std::nullopt, 2},
      {86'400, 2, 3},
      {129'600, 2, 3},
      {172'800 - kTick, 2, 3},
      {172'800, 1, 2},
      {10 * 86'400, 1, 2},
  };
  const serial::DateTime start = now;
  for (const Case& c : cases) {
    SCOPED_TRACE("elapsed " + std::to_string(c.elapsed));
    // Every row puts the clock and the file back, because the row before it moved both.
    now = start;
    ASSERT_TRUE(saveRewardFile("daily", SaveDaily{start, 2}));
    DailyReward daily("daily", 4);
    ASSERT_EQ(daily.dia, 2);
    std::optional<int> paid;
    daily.AddCallBack([&](int day) { paid = day; });
    advance(c.elapsed);
    daily.Check();
    EXPECT_EQ(paid, c.paid);
    EXPECT_EQ(daily.dia, c.diaAfter);
    EXPECT_EQ(savedDaily("daily").dia, c.diaAfter);
    // c.paid counts as true when it holds any day. A clock behind the last payout also rewrites
    // the time, without paying, so the wait starts again from the earlier time.
    EXPECT_EQ(savedDaily("daily").time, c.paid || c.startsAgainNow ? now : start)
        << "written on a payout, or when the clock went back";
  }
}

TEST_F(DailyRewardTest, AClockSetBackNeverPaysAndWaitsOneDayAtMost) {
  ASSERT_TRUE(saveRewardFile("daily", SaveDaily{now, 2}));
  advance(-40 * 86'400);
  DailyReward daily("daily", 4);
  int paid = 0;
  daily.AddCallBack([&](int) { ++paid; });
  // This check pays nothing but moves the stored time back to the present. Without that, the next
  // payout would be 41 days away.
  daily.Check();
  EXPECT_EQ(paid, 0);
  advance(86'400 - 1);
  daily.Check();
  EXPECT_EQ(paid, 0);
  advance(1);
  daily.Check();
  EXPECT_EQ(paid, 1) << "a day after the clock went back, not forty";
  EXPECT_EQ(daily.dia, 3);
}

TEST_F(DailyRewardTest, ALaterSessionReadsTheStreakAndLogsIt) {
  ASSERT_TRUE(saveRewardFile("daily", SaveDaily{now, 3}));
  advance(50);
  DailyReward daily("daily", 4);
  EXPECT_EQ(daily.dia, 3);
  // The time comes from the file and not from the clock, so the 50 s that passed still count
  // towards the next day.
  EXPECT_EQ(daily.lastTime, addSeconds(now, -50));
  EXPECT_TRUE(logged("Yes File Exits True"));
  EXPECT_TRUE(logged("DIA3Last Time 03/14/2026 09:00:00"));
}

TEST_F(DailyRewardTest, AnEmptyNameBecomesRewardAndTheDayCount) {
  DailyReward daily("", 7);
  EXPECT_EQ(daily.path, "Reward7");
  EXPECT_TRUE(fileExists(rewardFilePath("Reward7")));
}

TEST_F(DailyRewardTest, ARemovedCallbackIsNotCalled) {
  DailyReward daily("daily", 4);
  int kept = 0, removed = 0;
  daily.AddCallBack([&](int) { ++kept; });
  // The token picks out one callback; the other one must still run after the removal.
  int token = daily.AddCallBack([&](int) { ++removed; });
  daily.RemoveCallBack(token);
  advance(86'400);
  daily.Check();
  EXPECT_EQ(kept, 1);
  EXPECT_EQ(removed, 0);
}

TEST_F(DailyRewardTest, AnUnreadableFileIsKeptAsideAndTheStreakStartsAfresh) {
  // Not a record at all, so it cannot be read. Its bytes must turn up unchanged in the file kept
  // aside.
  writeFileText(rewardFilePath("daily"), "yesterday");
  DailyReward daily("daily", 4);
  EXPECT_EQ(daily.dia, 0);
  EXPECT_EQ(savedDaily("daily").dia, 0) << "a fresh, valid file";
  // ASSERT, because the next check indexes the first match.
  ASSERT_EQ(filesStartingWith("daily.dat.damaged-").size(), 1u);
  EXPECT_EQ(readFileBytes(dir + "/" + filesStartingWith("daily.dat.damaged-")[0]),
            (std::vector<std::uint8_t>{'y', 'e', 's', 't', 'e', 'r', 'd', 'a', 'y'}));
}

}  // namespace
}  // namespace gs::test
