// Shared set-up of the ad tests: a fresh data folder and preference store,
// the live GameController, the ad service with short waits, a loading
// screen that only records where it was asked to go, a probe standing in
// for the main menu's animation, and the scene's AdmobManager.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/core/world.h"
#include "engine/services/ad_service.h"
#include "engine/services/loading_screen.h"
#include "game/ads/admob_manager.h"
#include "game/progress/game_controller.h"
#include "tests/support/log_capture.h"

namespace gs::test {

// Counts the main menu's slide into the reward panel.
class MenuAnimationProbe final : public Component {
  GS_COMPONENT(MenuAnimationProbe, Component)

 public:
  static void describe(Describe<MenuAnimationProbe>& d) { d.op("MenueToReWard", &MenuAnimationProbe::MenueToReWard); }
  void MenueToReWard() { ++slides; }
  int slides = 0;
};

class AdsTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  ads::AdService& service() { return world.system<ads::AdService>(); }
  // Real seconds of frames at 1/10 s.
  void run(float seconds);
  void setFill(float fillRate, float showFailRate = 0);
  // Makes the scene's ad manager and lets its first loads answer.
  AdmobManager& addManager();
  // Where the loading screen was asked to go ("" for nowhere).
  std::string wentTo() const { return loading->isLoading() ? loading->target() : ""; }
  // Closes the ad on screen once it can be closed.
  void watchAndClose(float seconds);
  bool logged(std::string_view line) const { return log_.hasLine(line); }

  std::string dir;
  World world{ProjectSettings::project()};
  GameController* gc = nullptr;
  LoadingScreenManager* loading = nullptr;
  MenuAnimationProbe* menu = nullptr;
  AdmobManager* manager = nullptr;

 private:
  LogCapture log_;
};

}  // namespace gs::test
