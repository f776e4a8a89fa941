// The prize tests' shared set-up.
#include "prize_fixture.h"

#include <filesystem>

#include "engine/core/prefs.h"
#include "game/progress/game_data_record.h"
#include "tests/support/test_files.h"

namespace gs::test {

void PrizeTest::SetUp() {
  dir = freshTestDataDir();
  // Reopened after the folder is made, so that no preference of an earlier test stays in memory.
  PlayerPrefs::reopen();
  GameController::instance.reset();
  device.install();
  gc = &world.create("GameController").addComponent<GameController>();
}

void PrizeTest::TearDown() {
  GameController::instance.reset();
  PlayerPrefs::reopen();
  std::error_code ec;
  // The error_code form does not throw if the folder cannot be removed.
  std::filesystem::remove_all(dir, ec);
}

GameData PrizeTest::saved() const {
  serial::Result<GameData> record = GameDataRecord::read(readFileBytes(GameController::saveFilePath()));
  EXPECT_TRUE(record.ok());
  // EXPECT does not stop the test, so a failed read returns an empty record.
  return record.ok() ? std::move(record).value() : GameData{};
}

}  // namespace gs::test
