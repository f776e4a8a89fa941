// Shared main of every test executable: a fresh data folder per run, so
// tests never touch the player's saves.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "engine/core/paths.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  std::string dir = (std::filesystem::temp_directory_path() / ("graveshift-test-" + std::to_string(::getpid()))).string();
  std::filesystem::remove_all(dir);
  gs::setDataDir(dir);
  int result = RUN_ALL_TESTS();
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  return result;
}
