// The progress tests' shared set-up.
#include "progress_fixture.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/core/log.h"
#include "engine/core/paths.h"
#include "engine/core/prefs.h"
#include "game/progress/player_pref.h"

namespace gs::test {

namespace fs = std::filesystem;

void ProgressTest::SetUp() {
  // Inside the folder the shared test main made (and removes at the end).
  static const std::string root = dataDir();
  static int run = 0;
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  dir = root + "/" + info->name() + "-" + std::to_string(++run);
  fs::remove_all(dir);
  setDataDir(dir);
  PlayerPrefs::reopen();
  GameController::instance.reset();
  PlayerPref::restoreInitialValues();
  failWriteStepForTesting(0);
  listener_ = addLogListener([this](std::string_view line) { lines_.emplace_back(line); });
}

void ProgressTest::TearDown() {
  removeLogListener(listener_);
  failWriteStepForTesting(0);
  GameController::instance.reset();
  PlayerPrefs::reopen();
  std::error_code ec;
  fs::remove_all(dir, ec);
}

GameController& ProgressTest::addController(const char* name) {
  return world.create(name).addComponent<GameController>();
}

bool ProgressTest::logged(std::string_view part) const {
  for (const std::string& line : lines_)
    if (line.find(part) != std::string::npos) return true;
  return false;
}

std::vector<std::string> ProgressTest::filesStartingWith(const std::string& prefix) const {
  std::vector<std::string> out;
  for (const auto& entry : fs::directory_iterator(dir)) {
    std::string name = entry.path().filename().string();
    if (name.rfind(prefix, 0) == 0) out.push_back(entry.path().string());
  }
  return out;
}

std::vector<std::uint8_t> bytesOf(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void writeText(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
}

}  // namespace gs::test
