// Shared main of every test executable: a fresh data folder per run, so
// tests never touch the player's saves.
//
// A test that skips itself (GTEST_SKIP: no display for the window tests, no
// game executable in the build) has not shown that anything works, so a run
// with skips fails unless GS_ALLOW_SKIPS=1 is set; then it ends with the exit
// code CTest reads as "skipped" (kSkippedExitCode, SKIP_RETURN_CODE of every
// suite), so the skip still shows in the summary.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <unistd.h>

#include "engine/core/paths.h"

namespace {

constexpr int kSkippedExitCode = 77;

bool skipsAllowed() {
  const char* allow = std::getenv("GS_ALLOW_SKIPS");
  return allow && std::string_view(allow) == "1";
}

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  std::string dir = (std::filesystem::temp_directory_path() / ("graveshift-test-" + std::to_string(::getpid()))).string();
  std::filesystem::remove_all(dir);
  gs::setDataDir(dir);
  int result = RUN_ALL_TESTS();
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  int skipped = testing::UnitTest::GetInstance()->skipped_test_count();
  if (result != 0 || skipped == 0) return result;
  if (skipsAllowed()) return kSkippedExitCode;
  std::fprintf(stderr,
               "%d skipped test%s (the reasons are above): a skip is not a pass. "
               "Set GS_ALLOW_SKIPS=1 to let a run with skips pass.\n",
               skipped, skipped == 1 ? "" : "s");
  return 1;
}
