// The reward tests' shared set-up.
#include "reward_fixture.h"

#include <filesystem>

#include "engine/core/paths.h"
#include "tests/support/test_files.h"

namespace gs::test {

namespace fs = std::filesystem;

// Brackets each test with a clock and write fault that outlive the fixture, setting them first and
// resetting them afterwards.
void RewardTest::SetUp() {
  dir = freshTestDataDir();
  failWriteStepForTesting(0);
  RewardClock::set([this] { return now; });
}

void RewardTest::TearDown() {
  // The clock's lambda captures this fixture, so it must be replaced before the fixture dies.
  RewardClock::useSystemClock();
  failWriteStepForTesting(0);
  std::error_code ec;
  fs::remove_all(dir, ec);
}


}  // namespace gs::test
