// Shared set-up of the prize tests: a fresh data folder and preference
// store, a live GameController in the test's world, a device clock the test
// moves by hand, and what the save file holds.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/core/world.h"
#include "game/progress/game_controller.h"
#include "game/progress/game_data.h"
#include "tests/support/fake_device_clock.h"
#include "tests/support/log_capture.h"

namespace gs::test {

class PrizeTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  void step() { world.step(1.0f / 60.0f); }
  // The record in the save file as it is now.
  GameData saved() const;
  bool logged(std::string_view line) const { return log_.hasLine(line); }

  std::string dir;
  World world{ProjectSettings::project()};
  FakeDeviceClock device;
  GameController* gc = nullptr;

 private:
  LogCapture log_;
};

}  // namespace gs::test
