// The reward tests' shared set-up.
#include "reward_fixture.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/core/log.h"
#include "engine/core/paths.h"

namespace gs::test {

namespace fs = std::filesystem;

void RewardTest::SetUp() {
  // Inside the folder the shared test main made (and removes at the end).
  static const std::string root = dataDir();
  static int run = 0;
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  dir = root + "/" + info->name() + "-" + std::to_string(++run);
  fs::remove_all(dir);
  setDataDir(dir);
  failWriteStepForTesting(0);
  RewardClock::set([this] { return now; });
  listener_ = addLogListener([this](std::string_view line) { lines_.emplace_back(line); });
}

void RewardTest::TearDown() {
  removeLogListener(listener_);
  RewardClock::useSystemClock();
  failWriteStepForTesting(0);
  std::error_code ec;
  fs::remove_all(dir, ec);
}

bool RewardTest::logged(std::string_view line) const {
  for (const std::string& l : lines_)
    if (l == line) return true;
  return false;
}

std::vector<std::string> RewardTest::filesStartingWith(const std::string& prefix) const {
  std::vector<std::string> out;
  for (const auto& entry : fs::directory_iterator(dir)) {
    std::string name = entry.path().filename().string();
    if (name.rfind(prefix, 0) == 0) out.push_back(name);
  }
  return out;
}

std::vector<std::uint8_t> fileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFileText(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
}

}  // namespace gs::test
