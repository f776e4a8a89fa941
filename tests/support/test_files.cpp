// Files for tests: see test_files.h.
#include "test_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/core/paths.h"

namespace gs::test {

namespace fs = std::filesystem;

// Gives each call its own empty folder and makes it the game's data folder; the other functions
// list, read and write whole files by path. The run's folder is kept from the first call on,
// because setDataDir changes what dataDir returns and later folders would otherwise nest inside
// earlier ones.
std::string freshTestDataDir() {
  // The run's folder, as the shared main set it before the first test.
  static const std::string root = dataDir();
  static int calls = 0;
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  // The count runs on across tests: a first call in a test named Load gives Load-1, a second
  // Load-2.
  std::string dir = root + "/" + (info ? info->name() : "outside-test") + "-" + std::to_string(++calls);
  fs::remove_all(dir);
  fs::create_directories(dir);
  setDataDir(dir);
  return dir;
}

std::vector<std::string> fileNamesStartingWith(const std::string& dir, const std::string& prefix) {
  std::vector<std::string> out;
  for (const auto& entry : fs::directory_iterator(dir)) {
    std::string name = entry.path().filename().string();
    if (name.rfind(prefix, 0) == 0) out.push_back(name);
  }
  // Directory iteration has no set order, so sorting keeps comparisons in tests stable.
  std::sort(out.begin(), out.end());
  return out;
}

std::vector<std::uint8_t> readFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFileBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void writeFileText(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
}

}  // namespace gs::test
