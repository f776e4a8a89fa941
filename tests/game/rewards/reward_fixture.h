// Shared set-up of the reward-timer tests: a fresh data folder per test, a
// clock the test moves by hand, and the log lines written during the test.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/serial/record_graph.h"
#include "game/rewards/reward_clock.h"

namespace gs::test {

class RewardTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Moves the test clock on (or back, for a negative amount).
  void advance(double seconds) { now = addSeconds(now, seconds); }
  bool logged(std::string_view line) const;
  void clearLog() { lines_.clear(); }
  std::vector<std::string> filesStartingWith(const std::string& prefix) const;

  std::string dir;
  // 2026-03-14 09:00:00 local time.
  serial::DateTime now = fromCivilTime({2026, 3, 14, 9, 0, 0, 0});

 private:
  std::vector<std::string> lines_;
  int listener_ = 0;
};

std::vector<std::uint8_t> fileBytes(const std::string& path);
void writeFileText(const std::string& path, const std::string& text);

}  // namespace gs::test
