// Shared set-up of the progress tests: a fresh data folder and preference
// store per test, no live controller, PlayerPref at its initial values, and
// the log lines written during the test.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/world.h"
#include "game/progress/game_controller.h"
#include "tests/support/log_capture.h"
#include "tests/support/test_files.h"

namespace gs::test {

class ProgressTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A controller on a new object of the test's world, set up at once.
  GameController& addController(const char* name = "GameController");
  // Steps one frame of 1/60 s.
  void step() { world.step(1.0f / 60.0f); }

  bool logged(std::string_view part) const { return log_.contains(part); }
  std::vector<std::string> loggedLines() const { return log_.lines(); }
  void clearLog() { log_.clear(); }

  std::string savePath() const { return GameController::saveFilePath(); }
  // Files of the data folder whose names start with `prefix`.
  std::vector<std::string> filesStartingWith(const std::string& prefix) const;

  std::string dir;
  World world{ProjectSettings::project()};

 private:
  LogCapture log_;
};

}  // namespace gs::test
