// The ad tests' shared set-up.
#include "ads_fixture.h"

#include <filesystem>

#include "engine/core/prefs.h"
#include "tests/support/test_files.h"

namespace gs::test {

// Registered under its type so that SetUp can add the probe to a scene object like any other
// component.
GS_REGISTER_COMPONENT(MenuAnimationProbe)

void AdsTest::SetUp() {
  dir = freshTestDataDir();
  PlayerPrefs::reopen();
  // The two static instances outlive a test's world, so they are dropped before this test's
  // controller is added.
  GameController::instance.reset();
  AdmobManager::admanager.reset();
  gc = &world.create("GameController").addComponent<GameController>();
  SceneObject& screens = world.create("Loading");
  loading = &screens.addComponent<LoadingScreenManager>();
  loading->minimumSeconds = 10;  // it only records where it goes
  menu = &world.create("Menu").addComponent<MenuAnimationProbe>();
  ads::AdSettings s;
  s.loadSeconds = 0.5f;
  s.closeAfterSeconds = 1.0f;
  s.rewardedSeconds = 3.0f;
  s.houseAdList = {{"mission", "HOLD THE CHECKPOINT", "The horde is coming."}};
  service().setSettings(s);
}

void AdsTest::TearDown() {
  GameController::instance.reset();
  PlayerPrefs::reopen();
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}

void AdsTest::run(float seconds) {
  // Whole steps of 0.1 s, rounded up: 0.6 takes six steps and 0.25 takes three. The small margin
  // stops float error in t from adding an extra step.
  for (float t = 0; t < seconds - 1e-4f; t += 0.1f) world.step(0.1f);
}

void AdsTest::setFill(float fillRate, float showFailRate) {
  // Starts from the current settings so that the short waits chosen in SetUp stay in force.
  ads::AdSettings s = service().settings();
  s.fillRate = fillRate;
  s.showFailRate = showFailRate;
  service().setSettings(s);
}

AdmobManager& AdsTest::addManager() {
  SceneObject& o = world.create("Ads");
  manager = &o.addComponent<AdmobManager>();
  manager->MainMenueAnim.reset(menu);
  // Just longer than the 0.5 s load time.
  run(0.6f);
  return *manager;
}

void AdsTest::watchAndClose(float seconds) {
  // The caller's time must cover the ad's own wait, for instance 3.2 s for a rewarded ad of 3 s.
  run(seconds);
  service().pressClose();
  run(0.2f);
}

}  // namespace gs::test
