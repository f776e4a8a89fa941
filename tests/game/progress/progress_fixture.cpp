// The progress tests' shared set-up.
#include "progress_fixture.h"

#include <filesystem>

#include "engine/core/paths.h"
#include "engine/core/prefs.h"
#include "game/progress/player_pref.h"
#include "tests/support/test_files.h"

namespace gs::test {

namespace fs = std::filesystem;

// The fixture isolates each test: SetUp takes a fresh data folder before it reopens the
// preferences, and both ends clear the live controller and switch off any simulated write failure
// a test left on.
void ProgressTest::SetUp() {
  dir = freshTestDataDir();
  PlayerPrefs::reopen();
  GameController::instance.reset();
  PlayerPref::restoreInitialValues();
  failWriteStepForTesting(0);
}

void ProgressTest::TearDown() {
  failWriteStepForTesting(0);
  GameController::instance.reset();
  PlayerPrefs::reopen();
  // With an error code, remove_all reports a failed clean-up here instead of throwing out of
  // TearDown.
  std::error_code ec;
  fs::remove_all(dir, ec);
}

GameController& ProgressTest::addController(const char* name) {
  return world.create(name).addComponent<GameController>();
}

std::vector<std::string> ProgressTest::filesStartingWith(const std::string& prefix) const {
  std::vector<std::string> out;
  for (const std::string& name : fileNamesStartingWith(dir, prefix)) out.push_back(dir + "/" + name);
  return out;
}


}  // namespace gs::test
