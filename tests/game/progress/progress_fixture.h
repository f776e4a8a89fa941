// Shared set-up of the progress tests: a fresh data folder and preference
// store per test, no live controller, PlayerPref at its initial values, and
// the log lines written during the test.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "game/progress/game_controller.h"

namespace gs::test {

class ProgressTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A controller on a new object of the test's world, set up at once.
  GameController& addController(const char* name = "GameController");
  // Steps one frame of 1/60 s.
  void step() { world.step(1.0f / 60.0f); }

  bool logged(std::string_view part) const;
  std::vector<std::string> loggedLines() const { return lines_; }
  void clearLog() { lines_.clear(); }

  std::string savePath() const { return GameController::saveFilePath(); }
  // Files of the data folder whose names start with `prefix`.
  std::vector<std::string> filesStartingWith(const std::string& prefix) const;

  std::string dir;
  World world{ProjectSettings::project()};

 private:
  std::vector<std::string> lines_;
  int listener_ = 0;
};

std::vector<std::uint8_t> bytesOf(const std::string& path);
void writeBytes(const std::string& path, const std::vector<std::uint8_t>& bytes);
void writeText(const std::string& path, const std::string& text);

}  // namespace gs::test
