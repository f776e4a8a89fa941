// Shared set-up of the reward-timer tests: a fresh data folder per test, a
// clock the test moves by hand, and the log lines written during the test.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/serial/record_graph.h"
#include "game/rewards/reward_clock.h"
#include "tests/support/log_capture.h"
#include "tests/support/test_files.h"

namespace gs::test {

class RewardTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Moves the test clock on (or back, for a negative amount).
  void advance(double seconds) { now = addSeconds(now, seconds); }
  bool logged(std::string_view line) const { return log_.hasLine(line); }
  void clearLog() { log_.clear(); }
  std::vector<std::string> filesStartingWith(const std::string& prefix) const {
    return fileNamesStartingWith(dir, prefix);
  }

  std::string dir;
  // 2026-03-14 09:00:00 local time.
  serial::DateTime now = fromCivilTime({2026, 3, 14, 9, 0, 0, 0});

 private:
  LogCapture log_;
};

}  // namespace gs::test
