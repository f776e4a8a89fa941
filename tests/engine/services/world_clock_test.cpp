// [Services][WorldClock] The clock prizes wait on: it follows the device's
// running time, not its clock, carries on across game sessions, never goes
// back across a restart of the device, and measures spans in universal time.
#include <gtest/gtest.h>


#include "engine/core/prefs.h"
#include "engine/services/world_clock.h"
#include "tests/support/fake_device_clock.h"
#include "tests/support/test_files.h"

namespace gs::test {
namespace {

// Drives WorldClock through a fake device whose running time and wall clock move separately. Tests
// shift deviceUtc to play a player changing the clock, call pass() to let time run, and call
// startGame() or restartDevice() for a new session or a device restart. Readings are compared with
// one taken at the start, so results are exact tick differences.
constexpr std::int64_t kSecond = FakeDeviceClock::kSecond;
constexpr std::int64_t kHour = FakeDeviceClock::kHour;
constexpr std::int64_t kDay = FakeDeviceClock::kDay;

class WorldClockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    freshTestDataDir();
    PlayerPrefs::reopen();
    device.install();
  }
  void TearDown() override { PlayerPrefs::reopen(); }
  // Leaves the stored prefs alone, so the next reading has to deal with what the last session
  // kept.
  void startGame() { device.install(); }

  FakeDeviceClock device;
  // A reference, so writing to it moves the fake device's own clock.
  std::int64_t& deviceUtc = device.deviceUtc;
};

TEST_F(WorldClockTest, ChangingTheDeviceClockWhileTheGameRunsMovesNothing) {
  const std::int64_t start = WorldClock::nowUtcTicks();
  EXPECT_EQ(start, deviceUtc);
  for (std::int64_t change : {3 * kDay, -40 * kDay}) {
    SCOPED_TRACE(change);
    deviceUtc += change;
    device.pass(10 * kSecond);
    // start is taken once, so the passes add up: 10 s after the first change, 20 s after the
    // second.
    EXPECT_EQ(WorldClock::nowUtcTicks() - start, (change > 0 ? 10 : 20) * kSecond);
  }
}

TEST_F(WorldClockTest, ALaterSessionOnTheSameDeviceRunCarriesOnWithTheRunningTime) {
  const std::int64_t start = WorldClock::nowUtcTicks();
  device.pass(kHour);
  deviceUtc -= 5 * kDay;
  startGame();
  EXPECT_EQ(WorldClock::nowUtcTicks(), start + kHour);
  // Now a net 7 days ahead, with no running time passed, so the reading must not move.
  deviceUtc += 12 * kDay;
  startGame();
  EXPECT_EQ(WorldClock::nowUtcTicks(), start + kHour);
}

TEST_F(WorldClockTest, AfterARestartItTakesTheDeviceClockButNeverGoesBack) {
  const std::int64_t start = WorldClock::nowUtcTicks();
  device.pass(2 * kHour);
  // This reading is also the floor that the clock may not drop below after the restart.
  EXPECT_EQ(WorldClock::nowUtcTicks(), start + 2 * kHour);

  device.restartDevice();
  deviceUtc -= 3 * kDay;
  startGame();
  EXPECT_EQ(WorldClock::nowUtcTicks(), start + 2 * kHour) << "it stands at its last reading";
  device.pass(kHour);
  EXPECT_EQ(WorldClock::nowUtcTicks(), start + 3 * kHour) << "and runs on from there";

  device.restartDevice();
  // The last reading was start + 3 h, so the clock jumps forward 45 hours.
  deviceUtc = start + 2 * kDay;
  startGame();
  EXPECT_EQ(WorldClock::nowUtcTicks(), start + 2 * kDay) << "a clock ahead is time that passed";
}

TEST_F(WorldClockTest, ADamagedStoredReadingStartsFromTheDeviceClock) {
  PlayerPrefs::SetString(WorldClock::kStoreKey, "run-0|soon|yesterday");
  startGame();
  EXPECT_EQ(WorldClock::nowUtcTicks(), deviceUtc);
}

TEST_F(WorldClockTest, SpansAreUniversalAcrossADaylightSavingChange) {
  // Summer time starts at 01:00 universal on 29 March: local 02:00 becomes 03:00.
  device.summerFrom = serial::fromCivilTime({2026, 3, 29, 1, 0, 0, 0}).ticks;
  const serial::DateTime before = WorldClock::now();
  EXPECT_EQ(before.kind, serial::DateTimeKind::Local);
  EXPECT_EQ(before.ticks, deviceUtc + kHour);
  device.pass(kDay);
  const serial::DateTime after = WorldClock::now();
  EXPECT_EQ(after.ticks - before.ticks, kDay + kHour) << "the local clock moved 25 hours";
  // Subtracting the local ticks directly would give 90,000 seconds.
  EXPECT_DOUBLE_EQ(WorldClock::secondsBetween(after, before), 86'400.0) << "a day passed";
  EXPECT_EQ(WorldClock::utcTicksOf(after), WorldClock::nowUtcTicks());
  EXPECT_EQ(WorldClock::utcTicksOf(before), WorldClock::nowUtcTicks() - kDay);
  // 25 local hours cross a single midnight only if the first reading is before 23:00 local.
  EXPECT_EQ(WorldClock::localDayNumber(after) - WorldClock::localDayNumber(before), 1);
}

}  // namespace
}  // namespace gs::test
