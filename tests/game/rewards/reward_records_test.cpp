// [Rewards][RecordFiles] Timer files written by earlier builds, under the
// library names those builds used, load into the timers unchanged; a timer
// file that cannot be opened is left alone.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/application.h"
#include "engine/serial/nrbf_reader.h"
#include "engine/serial/nrbf_writer.h"
#include "game/progress/record_library.h"
#include "game/rewards/active_time_reward.h"
#include "game/rewards/daily_reward.h"
#include "game/rewards/reward_records.h"
#include "game/rewards/time_reward.h"
#include "reward_fixture.h"
#include "tests/game/progress/as_ordinary_user.h"

namespace gs::test {
namespace {

using RewardRecordsTest = RewardTest;

// The same record under another library name, as that build wrote it.
std::vector<std::uint8_t> underLibrary(const serial::Result<std::vector<std::uint8_t>>& bytes,
                                       const std::string& library) {
  serial::Graph graph = serial::readAnyNrbf(bytes.value()).value();
  EXPECT_EQ(graph.library, recordLibrary());
  graph.library = library;
  return serial::writeNrbf(graph).value();
}

TEST_F(RewardRecordsTest, TimerFilesWrittenUnderAnotherLibraryNameLoad) {
  const serial::DateTime then = addSeconds(now, -3'600);
  for (const std::string library : {"NightShift.Records, Version=2.3.0.0, Culture=neutral, PublicKeyToken=null",
                                    "GraveShift, Version=0.0.1"}) {
    SCOPED_TRACE(library);
    writeFileBytes(rewardFilePath("active"), underLibrary(writeRecord(SaveRewardActive{17, 2}), library));
    writeFileBytes(rewardFilePath("time"), underLibrary(writeRecord(SaveDateTime{then, 1}), library));
    writeFileBytes(rewardFilePath("daily"), underLibrary(writeRecord(SaveDaily{then, 3}), library));

    ActiveTimeReward active("active", 5);
    EXPECT_EQ(active.timePass, 17);
    EXPECT_EQ(active.index, 2);
    TimeReward time("time", 0, 0, 12);
    EXPECT_EQ(time.lastTime, then);
    EXPECT_EQ(time.index, 1);
    DailyReward daily("daily", 4);
    EXPECT_EQ(daily.lastTime, then);
    EXPECT_EQ(daily.dia, 3);
    EXPECT_TRUE(filesStartingWith("active.dat.damaged-").empty());
    EXPECT_TRUE(filesStartingWith("time.dat.damaged-").empty());
    EXPECT_TRUE(filesStartingWith("daily.dat.damaged-").empty());
  }
}

// A timer file the game cannot open is not damaged: the timer neither moves
// it aside nor writes a fresh one over it, pays nothing it has not counted,
// and the game stops.
TEST_F(RewardRecordsTest, ATimerFileThatCannotBeOpenedIsLeftAloneAndStopsTheGame) {
  const std::string path = rewardFilePath("time");
  { TimeReward first("time", 0, 0, 12); }
  const auto saved = readFileBytes(path);
  std::filesystem::permissions(path, std::filesystem::perms::none);
  openToOrdinaryUser(dir);

  const int failed = asOrdinaryUser([&] {
    Application::clearQuitRequest();
    TimeReward timer("time", 0, 0, 12);
    int paid = 0;
    timer.AddCallBack([&](int) { ++paid; });
    timer.Check();
    return (Application::exitStatus() == 1 ? 0 : 1) | (paid == 0 ? 0 : 2);
  });
  Application::clearQuitRequest();
  EXPECT_EQ(failed, 0) << "1: the game goes on, 2: the timer paid at once";
  std::filesystem::permissions(path, std::filesystem::perms::owner_all);
  EXPECT_EQ(readFileBytes(path), saved);
  EXPECT_TRUE(filesStartingWith("time.dat.damaged-").empty());
}

}  // namespace
}  // namespace gs::test
