// [Progress][SaveFile] The progress file survives what can go wrong: a save
// interrupted at any write step, a damaged file or one of another record, a
// damaged backup. An unreadable file is moved aside, never deleted; a file
// written by an earlier build loads.
#include <gtest/gtest.h>

#include <filesystem>

#include "as_ordinary_user.h"
#include "engine/core/application.h"
#include "engine/core/paths.h"
#include "engine/serial/nrbf_reader.h"
#include "engine/serial/nrbf_writer.h"
#include "game/progress/game_data_record.h"
#include "game/progress/record_file.h"
#include "game/progress/record_library.h"
#include "progress_fixture.h"

namespace gs::test {
namespace {

using SaveSafetyTest = ProgressTest;

// The tests save through one controller, damage or remove files on disk, then clear the live
// instance and add a second controller, which stands for a restart and has to load what is left. A
// GameData.dat file is paired with a backup holding the save before it, and an unreadable file is
// renamed with a damaged- suffix. Coins serve as the marker that tells which save was loaded. This
// helper reads them straight from a file and gives -1 for an unreadable one, because 0 is what a
// fresh start holds.
int coinsIn(const std::string& path) {
  serial::Result<GameData> record = GameDataRecord::read(readFileBytes(path));
  return record.ok() ? record.value().getCoins() : -1;
}

// Steps of one save over an earlier one: the backup, then the file itself,
// each created beside, written, flushed and renamed into place.
constexpr int kWriteSteps = 8;

TEST_F(SaveSafetyTest, ASaveInterruptedAtAnyStepLeavesTheOldProgressLoadable) {
  for (int failing = 1; failing <= kWriteSteps; ++failing) {
    SCOPED_TRACE("failing step " + std::to_string(failing));
    GameController::instance.reset();
    std::filesystem::remove_all(dir);
    setDataDir(dir);
    GameController& gc = addController();
    gc.coinMoney = 100;
    gc.Save();
    clearLog();

    gc.coinMoney = 200;
    failWriteStepForTesting(failing);
    gc.Save();
    failWriteStepForTesting(0);
    EXPECT_TRUE(logged("was not saved")) << "the failure is reported";
    EXPECT_FALSE(fileExists(savePath() + ".tmp")) << "no half-written file is left behind";
    EXPECT_FALSE(fileExists(backupPathOf(savePath()) + ".tmp")) << "nor a half-written backup";
    const int backup = coinsIn(backupPathOf(savePath()));
    EXPECT_TRUE(backup == 0 || backup == 100) << "the backup is the first start's or the whole previous file";

    GameController::instance.reset();
    GameController& restarted = addController("Restarted");
    EXPECT_EQ(restarted.coinMoney, 100);
    EXPECT_FALSE(logged("cannot be read"));

    // The next save goes through.
    restarted.coinMoney = 300;
    restarted.Save();
    EXPECT_EQ(coinsIn(savePath()), 300);
    EXPECT_EQ(coinsIn(backupPathOf(savePath())), 100);
  }
}

// The backup is written as the file is, beside it and renamed into place, so
// that a crash while it is written cannot leave a half-copied backup: the
// old backup file is never opened for writing.
TEST_F(SaveSafetyTest, TheBackupIsReplacedWholeNeverRewrittenInPlace) {
  GameController& gc = addController();
  gc.coinMoney = 100;
  gc.Save();
  gc.coinMoney = 200;
  gc.Save();
  const std::string backup = backupPathOf(savePath());
  ASSERT_EQ(coinsIn(backup), 100);
  // A second name for the backup as it is now: written in place, it would change too.
  const std::string previousBackup = dir + "/previous-backup";
  std::filesystem::create_hard_link(backup, previousBackup);

  gc.coinMoney = 300;
  gc.Save();
  EXPECT_EQ(coinsIn(backup), 200);
  EXPECT_EQ(coinsIn(savePath()), 300);
  EXPECT_EQ(coinsIn(previousBackup), 100) << "the earlier backup file was left whole";
}

TEST_F(SaveSafetyTest, AHalfWrittenFileBesideTheSaveIsIgnored) {
  GameController& gc = addController();
  gc.coinMoney = 150;
  gc.Save();
  // As a crash between writing and renaming would leave it.
  const auto good = readFileBytes(savePath());
  // The leftover is the first half of a valid file, so it begins like a real save and would be a
  // tempting but broken source.
  writeFileBytes(savePath() + ".tmp", std::vector<std::uint8_t>(good.begin(), good.begin() + good.size() / 2));
  GameController::instance.reset();
  EXPECT_EQ(addController("Restarted").coinMoney, 150);
}

// A named way of turning a good save into a bad one. The function is a plain pointer, so the
// lambdas in the table cannot capture and get the good bytes as an argument.
struct DamagedFile {
  const char* name;
  std::vector<std::uint8_t> (*make)(const std::vector<std::uint8_t>& good);
};

const DamagedFile kDamagedFiles[] = {
    {"empty", [](const std::vector<std::uint8_t>&) { return std::vector<std::uint8_t>{}; }},
    {"garbage", [](const std::vector<std::uint8_t>&) {
       std::vector<std::uint8_t> bytes;
       // The pattern is fixed, so each run sees the same bytes: 11, 48, 85 and so on, wrapping at
       // 256, where i = 7 gives 270 and is stored as 14.
       for (int i = 0; i < 600; ++i) bytes.push_back(static_cast<std::uint8_t>(i * 37 + 11));
       return bytes;
     }},
    {"text", [](const std::vector<std::uint8_t>&) {
       std::string text = "{\"coins\": 1000000}";
       return std::vector<std::uint8_t>(text.begin(), text.end());
     }},
    {"cut in half", [](const std::vector<std::uint8_t>& good) {
       return std::vector<std::uint8_t>(good.begin(), good.begin() + good.size() / 2);
     }},
    {"last byte missing", [](const std::vector<std::uint8_t>& good) {
       return std::vector<std::uint8_t>(good.begin(), good.end() - 1);
     }},
    {"a byte flipped in a member name", [](const std::vector<std::uint8_t>& good) {
       std::vector<std::uint8_t> bytes = good;
       std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
       // Flipping this bit turns the p into P, so the name becomes "PrimaryWeapon" with its length
       // unchanged: the file keeps its structure, and only the member name is wrong. The name must
       // be present in the good file, or the index would be out of range.
       bytes[text.find("primaryWeapon")] ^= 0x20;
       return bytes;
     }},
};

TEST_F(SaveSafetyTest, AnUnreadableFileWithNoBackupIsKeptAsideAndTheGameStartsAfresh) {
  GameController& gc = addController();
  gc.coinMoney = 900;
  gc.Save();
  const auto good = readFileBytes(savePath());
  for (const DamagedFile& damage : kDamagedFiles) {
    SCOPED_TRACE(damage.name);
    // The prefix also matches the backup and files set aside in earlier rounds. A remaining backup
    // would be loaded instead of a fresh start, and old files would upset the count of one below.
    for (const std::string& file : filesStartingWith("GameData.dat")) std::filesystem::remove(file);
    const auto damaged = damage.make(good);
    writeFileBytes(savePath(), damaged);
    clearLog();

    GameController::instance.reset();
    GameController& restarted = addController("Restarted");
    EXPECT_EQ(restarted.coinMoney, 0) << "a first start";
    EXPECT_EQ(coinsIn(savePath()), 0) << "and a fresh, valid file";
    std::vector<std::string> aside = filesStartingWith("GameData.dat.damaged-");
    // An ASSERT, because the lines below use the first element.
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(readFileBytes(aside[0]), damaged) << "the unreadable file is kept unchanged";
    EXPECT_TRUE(logged("SAVE: the file " + savePath() + " cannot be read"));
    EXPECT_TRUE(logged("kept it as " + aside[0]));
  }
}

TEST_F(SaveSafetyTest, AnUnreadableFileFallsBackToTheBackupAndPutsItBack) {
  GameController& gc = addController();
  gc.coinMoney = 100;
  gc.Save();
  // The second save moves the 100 into the backup, so the main file and the backup hold different
  // amounts and the result shows which was used.
  gc.coinMoney = 200;
  gc.Save();
  ASSERT_EQ(coinsIn(backupPathOf(savePath())), 100);
  writeFileText(savePath(), "not a save");

  GameController::instance.reset();
  GameController& restarted = addController("Restarted");
  EXPECT_EQ(restarted.coinMoney, 100) << "the previous good progress, not a first start";
  EXPECT_EQ(coinsIn(savePath()), 100) << "the backup is back in place";
  EXPECT_EQ(filesStartingWith("GameData.dat.damaged-").size(), 1u);
  EXPECT_TRUE(logged("SAVE: restored " + savePath() + " from its backup"));

  // The restored file is itself kept as the backup by the next save.
  restarted.coinMoney = 250;
  restarted.Save();
  EXPECT_EQ(coinsIn(backupPathOf(savePath())), 100);
  EXPECT_EQ(coinsIn(savePath()), 250);
}

TEST_F(SaveSafetyTest, AMissingFileWithAGoodBackupIsRestoredRatherThanStartedAfresh) {
  GameController& gc = addController();
  gc.coinMoney = 100;
  gc.Save();
  gc.coinMoney = 200;
  gc.Save();
  // Only the main file goes. With the backup still there, the missing file must not be taken for a
  // first start, which would give 0 coins.
  std::filesystem::remove(savePath());
  GameController::instance.reset();
  EXPECT_EQ(addController("Restarted").coinMoney, 100);
  EXPECT_EQ(coinsIn(savePath()), 100);
}

TEST_F(SaveSafetyTest, WhenTheBackupIsUnreadableTooBothAreKeptAsideAndTheGameStartsAfresh) {
  GameController& gc = addController();
  gc.coinMoney = 100;
  gc.Save();
  // Saving twice is what creates the backup: the first save becomes the backup of the second, so
  // there are two files to damage.
  gc.Save();
  writeFileText(savePath(), "damaged");
  writeFileText(backupPathOf(savePath()), "damaged too");
  GameController::instance.reset();
  EXPECT_EQ(addController("Restarted").coinMoney, 0);
  EXPECT_EQ(coinsIn(savePath()), 0);
  // This prefix does not match the names with .bak in them, so the main file and the backup are
  // counted separately.
  EXPECT_EQ(filesStartingWith("GameData.dat.damaged-").size(), 1u);
  EXPECT_EQ(filesStartingWith("GameData.dat.bak.damaged-").size(), 1u);
  EXPECT_TRUE(logged("SAVE: the backup " + backupPathOf(savePath()) + " cannot be read"));
}

TEST_F(SaveSafetyTest, AnOverlongFileIsKeptAsideUnreadAndTheBackupTaken) {
  GameController& gc = addController();
  gc.coinMoney = 100;
  gc.Save();
  gc.Save();
  // Growing the file leaves the valid record at its start and adds bytes up to one past the limit,
  // so its length is the reason for refusing it.
  std::filesystem::resize_file(savePath(), kMaxRecordFileBytes + 1);
  GameController::instance.reset();
  EXPECT_EQ(addController("Restarted").coinMoney, 100);
  EXPECT_TRUE(logged("too long for a record file"));
  EXPECT_EQ(filesStartingWith("GameData.dat.damaged-").size(), 1u);
}

// A save the game cannot open (no permission, or not a file at all) is not
// damaged: it stays exactly as it is, no first start is written over it, and
// the game stops with status 1 and one line saying why.
TEST_F(SaveSafetyTest, ASaveThatCannotBeOpenedIsLeftAloneAndStopsTheGame) {
  struct Case {
    const char* name;
    void (*makeOutOfReach)(const std::string& path);
    const char* said;
  };
  const Case cases[] = {
      {"no permission", [](const std::string& path) { std::filesystem::permissions(path, std::filesystem::perms::none); },
       "cannot be opened (Permission denied); it is not damaged and is left as it is"},
      {"a folder in its place",
       [](const std::string& path) {
         std::filesystem::remove(path);
         std::filesystem::create_directory(path);
       },
       "is not a file; it is not damaged and is left as it is"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const std::string& file : filesStartingWith("GameData.dat")) std::filesystem::remove_all(file);
    GameController::instance.reset();
    GameController& gc = addController();
    gc.coinMoney = 700;
    gc.Save();
    GameController::instance.reset();
    const auto saved = readFileBytes(savePath());
    c.makeOutOfReach(savePath());
    openToOrdinaryUser(dir);
    clearLog();

    const int failed = asOrdinaryUser([&] {
      Application::clearQuitRequest();
      GameController& restarted = addController("Restarted");
      int failures = 0;
      if (Application::exitStatus() != 1) failures |= 1;
      if (restarted.data || restarted.coinMoney != 0) failures |= 2;  // nor loaded nor a first start
      restarted.Save();
      if (!logged(std::string("SAVE: the file ") + savePath() + " " + c.said)) failures |= 4;
      return failures;
    });
    Application::clearQuitRequest();
    EXPECT_EQ(failed, 0) << "1: the game goes on, 2: a record was made, 4: nothing said why";
    std::filesystem::permissions(savePath(), std::filesystem::perms::owner_all);
    EXPECT_TRUE(filesStartingWith("GameData.dat.damaged-").empty()) << "nothing is moved aside";
    if (std::filesystem::is_regular_file(savePath())) {
      EXPECT_EQ(readFileBytes(savePath()), saved) << "the file is untouched";
    } else {
      EXPECT_TRUE(std::filesystem::is_empty(savePath())) << "the folder is untouched";
    }
  }
}

TEST_F(SaveSafetyTest, AFileOfAnotherRecordIsNotTakenForProgress) {
  GameController& gc = addController();
  gc.coinMoney = 100;
  gc.Save();
  auto bytes = readFileBytes(savePath());
  std::string text(bytes.begin(), bytes.end());
  // Same length, another class: not a progress record.
  text.replace(text.find("GameData"), 8, "GamePlan");
  for (const std::string& file : filesStartingWith("GameData.dat")) std::filesystem::remove(file);
  writeFileText(savePath(), text);
  GameController::instance.reset();
  EXPECT_EQ(addController("Restarted").coinMoney, 0);
  EXPECT_EQ(filesStartingWith("GameData.dat.damaged-").size(), 1u);
}

// A save names the library that wrote it, and every build names its own
// version: a file under another library's name or an earlier build's loads
// when its classes and members match, and the next save names this build.
TEST_F(SaveSafetyTest, AFileWrittenUnderAnotherLibraryNameLoads) {
  for (const char* library : {"NightShift.Records, Version=2.3.0.0, Culture=neutral, PublicKeyToken=null",
                              "GraveShift, Version=0.0.1"}) {
    SCOPED_TRACE(library);
    for (const std::string& file : filesStartingWith("GameData.dat")) std::filesystem::remove(file);
    GameController::instance.reset();
    GameController& gc = addController();
    gc.coinMoney = 4321;
    gc.levels[3] = true;
    gc.Save();
    serial::Result<serial::Graph> written = serial::readAnyNrbf(readFileBytes(savePath()));
    ASSERT_TRUE(written.ok());
    ASSERT_EQ(written.value().library, recordLibrary());
    written.value().library = library;
    writeFileBytes(savePath(), serial::writeNrbf(written.value()).value());
    std::filesystem::remove(backupPathOf(savePath()));
    clearLog();

    GameController::instance.reset();
    GameController& restarted = addController("Restarted");
    EXPECT_EQ(restarted.coinMoney, 4321);
    EXPECT_TRUE(restarted.levels[3]);
    EXPECT_FALSE(logged("cannot be read"));
    EXPECT_TRUE(filesStartingWith("GameData.dat.damaged-").empty());
    restarted.Save();
    EXPECT_EQ(serial::readAnyNrbf(readFileBytes(savePath())).value().library, recordLibrary());
  }
}

}  // namespace
}  // namespace gs::test
