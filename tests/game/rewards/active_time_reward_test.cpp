// [Rewards][ActiveTimeReward] Seconds of play counted only while running,
// the payout arithmetic in both modes, and the count carried in its file.
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "engine/core/description.h"
#include "engine/core/paths.h"
#include "engine/core/world.h"
#include "game/rewards/active_time_reward.h"
#include "game/rewards/reward_records.h"
#include "reward_fixture.h"

namespace gs::test {

// Owns a timer and runs its counting routine, as a reward panel does.
class TimerHost : public Component {
  // The matching registration stands at the end of the file.
  GS_COMPONENT(TimerHost, Component)

 public:
  std::unique_ptr<ActiveTimeReward> timer;
  // Start comes first because it reads the saved count and sets the run flag; the routine then
  // counts from that state.
  void begin() {
    timer->Start();
    startRoutine(timer->Run());
  }
};

namespace {

using ActiveTimeRewardTest = RewardTest;

SaveRewardActive savedActive(const std::string& name) {
  // The record starts at -1 in both members, which no normal count or step has, so a load that
  // fills in nothing cannot pass as a real 0.
  SaveRewardActive record{-1, -1};
  EXPECT_TRUE(loadRewardFile(name, record));
  return record;
}

void playSeconds(World& world, double seconds) {
  // Adding 0.5 rounds to the nearest frame, so a product just under a whole number does not lose
  // one: 12.5 s gives 750 frames.
  const int frames = static_cast<int>(seconds * 60.0 + 0.5);
  for (int i = 0; i < frames; ++i) world.step(1.0f / 60.0f);
}

TEST_F(ActiveTimeRewardTest, FiveSecondsPayEveryFiveCountedSecondsOnlyWhileRunning) {
  World world;
  TimerHost& host = world.create("Panel").addComponent<TimerHost>();
  host.timer = std::make_unique<ActiveTimeReward>("active", 5, 0);
  int paid = 0;
  host.timer->AddCallBack([&](int) { ++paid; });

  playSeconds(world, 3.5);
  EXPECT_EQ(host.timer->timePass, 0) << "nothing counts before Start";
  host.begin();
  playSeconds(world, 12.5);
  // Of the 12.5 s, 12 whole seconds are counted. The 5th and the 10th pay and set the count back
  // to 0, which leaves 2.
  EXPECT_EQ(paid, 2);
  EXPECT_EQ(host.timer->timePass, 2);
  EXPECT_EQ(savedActive("active").timePass, 2) << "the count is written every second";

  // Paused play does not count.
  world.setTimeScale(0);
  playSeconds(world, 10);
  EXPECT_EQ(host.timer->timePass, 2);
  world.setTimeScale(1);

  playSeconds(world, 0.5);
  host.timer->Stop();
  // The half second brings play to about the 13 s mark, where float rounding may decide whether
  // one more second counts, so the value at Stop is taken as the reference.
  const int stoppedAt = host.timer->timePass;
  playSeconds(world, 10);
  EXPECT_EQ(host.timer->timePass, stoppedAt) << "a second that ends after Stop is not counted";
  EXPECT_EQ(paid, 2);
  EXPECT_EQ(savedActive("active").timePass, stoppedAt);
}

TEST_F(ActiveTimeRewardTest, TheCountCarriesOverToTheNextSession) {
  {
    ActiveTimeReward first("active", 5);
    first.timePass = 3;
    first.index = 2;
    // Stop writes both fields to the file, and the second timer's constructor reads them from
    // there.
    first.Stop();
  }
  ActiveTimeReward second("active", 5);
  EXPECT_EQ(second.timePass, 3);
  EXPECT_EQ(second.index, 2);
  // A changed value in memory shows that Start takes the count from the file: 1 becomes 3 again.
  second.timePass = 1;
  second.Start();
  EXPECT_EQ(second.timePass, 3) << "Start reads the file again";
  EXPECT_TRUE(second.run);
}

TEST_F(ActiveTimeRewardTest, CheckPaysByModeAndAlwaysWritesTheFile) {
  struct Case {
    const char* name;
    bool isSeq;
    bool reset;
    int index, timePass;
    std::optional<int> paid;
    int indexAfter, timePassAfter;
  };
  // With a period of 5 the index is passed on unchanged and the count returns to 0, even from 9.
  // With steps 3 and 5 the index moves on before paying: step 0 at 3 s pays 1, and step 1 at 5 s
  // would become 2, which wraps to 0 with reset and stays 2 without. An index outside the list
  // pays nothing.
  const Case cases[] = {
      {"period not reached", false, false, 7, 4, std::nullopt, 7, 4},
      {"period reached, index passed through", false, false, 7, 5, 7, 7, 0},
      {"period passed", false, false, 0, 9, 0, 0, 0},
      {"step 0 not reached", true, true, 0, 2, std::nullopt, 0, 2},
      {"step 0 reached pays the next step", true, true, 0, 3, 1, 1, 0},
      {"last step wraps before paying", true, true, 1, 5, 0, 0, 0},
      {"last step without reset", true, false, 1, 5, 2, 2, 0},
      {"past the end without reset", true, false, 2, 100, std::nullopt, 2, 100},
      {"a foreign negative step", true, true, -1, 100, std::nullopt, -1, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<ActiveTimeReward> timer =
        c.isSeq ? std::make_unique<ActiveTimeReward>("check", std::vector<int>{3, 5}, c.reset)
                : std::make_unique<ActiveTimeReward>("check", 5);
    // Every case uses the same file, so the constructor may have loaded the previous case's
    // result; both fields are set here to replace it.
    timer->index = c.index;
    timer->timePass = c.timePass;
    // Empty means the callback never ran, which has to be told apart from a payout of 0.
    std::optional<int> paid;
    timer->AddCallBack([&](int index) { paid = index; });
    timer->Check();
    EXPECT_EQ(paid, c.paid);
    EXPECT_EQ(timer->index, c.indexAfter);
    EXPECT_EQ(timer->timePass, c.timePassAfter);
    SaveRewardActive saved = savedActive("check");
    EXPECT_EQ(saved.index, c.indexAfter);
    EXPECT_EQ(saved.timePass, c.timePassAfter);
  }
}

TEST_F(ActiveTimeRewardTest, AnEmptyNameBecomesTimerewardAndThePeriod) {
  EXPECT_EQ(ActiveTimeReward("", 5).path, "timereward5");
  // The three numbers are seconds, minutes and hours, and the name uses their total: one hour
  // gives 3600.
  EXPECT_EQ(ActiveTimeReward("", 0, 0, 1).path, "timereward3600");
  EXPECT_EQ(ActiveTimeReward("", std::vector<int>{3, 5}, true).path, "timereward[3,5]");
  EXPECT_TRUE(fileExists(rewardFilePath("timereward5")));
}

TEST_F(ActiveTimeRewardTest, AnUnreadableFileFallsBackToItsBackup) {
  {
    ActiveTimeReward timer("active", 5);
    timer.Save(4, 1);
    // The second save pushes the count of 4 into the backup, so 4 after the damage below shows
    // that the backup was read.
    timer.Save(2, 1);
  }
  writeFileText(rewardFilePath("active"), "");
  ActiveTimeReward timer("active", 5);
  EXPECT_EQ(timer.timePass, 4) << "the previous good count";
  EXPECT_EQ(savedActive("active").timePass, 4);
  EXPECT_EQ(filesStartingWith("active.dat.damaged-").size(), 1u);
}

}  // namespace
}  // namespace gs::test

using gs::test::TimerHost;
// The registration is made outside the gs::test namespace, so the using line above has to bring
// the name in.
GS_REGISTER_COMPONENT(TimerHost)
