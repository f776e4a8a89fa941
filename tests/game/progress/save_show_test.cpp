// [Progress][SaveShow] The save command's view of the four record files, and
// its refusal of damaged and foreign files.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <limits>

#include "game/progress/game_controller.h"
#include "game/progress/game_data_record.h"
#include "game/progress/record_file.h"
#include "game/progress/save_show.h"
#include "game/rewards/reward_records.h"
#include "progress_fixture.h"

namespace gs::test {
namespace {

using SaveShowTest = ProgressTest;

// The game's record files, as the executable names them.
const std::array<const serial::RecordSchema*, 4>& recordFiles() {
  // Function-local static, so the schema functions run on the first call and not during static
  // initialisation, and the returned reference stays valid for the rest of the run.
  static const std::array<const serial::RecordSchema*, 4> kinds = {
      &gameDataSchema(), &saveRewardActiveSchema(), &saveDateTimeSchema(), &saveDailySchema()};
  return kinds;
}

// ordered_json keeps its members in the order they were inserted, so comparing this list checks
// the order as well as the names. A plain nlohmann::json would sort the keys and hide a wrong
// order.
std::vector<std::string> keysOf(const nlohmann::ordered_json& j) {
  std::vector<std::string> keys;
  for (const auto& [key, value] : j.items()) keys.push_back(key);
  return keys;
}

TEST_F(SaveShowTest, TheProgressFileShowsEveryMemberInFileOrder) {
  GameController& gc = addController();
  gc.coinMoney = 321;
  // 0.1f has no exact binary form. Widened to double it would print as 0.10000000149011612, so the
  // "0.1" expected below shows that the text is made from the float itself.
  gc.TotalTimePlayed = 0.1f;
  // One filled entry and one null reference, because the two must come out differently: an object
  // with its members, and a JSON null that keeps its place in the array.
  gc.weaponp = WeaponPowerArray({std::make_shared<WeaponPower>(WeaponPower{4, 6}), nullptr});
  gc.Save();
  auto json = recordFileJson(readFileBytes(savePath()), recordFiles());
  ASSERT_TRUE(json.ok()) << json.error().text();
  const auto& j = json.value();
  // The expected names come from the layout itself, so a new member needs no change here. The
  // literal checks below pin the values of a few members.
  std::vector<std::string> expected;
  for (const auto& m : gameDataLayout().members) expected.push_back(m.name);
  EXPECT_EQ(keysOf(j), expected);
  EXPECT_EQ(j["_coins"], 321);
  EXPECT_EQ(j["isGameStartedFirstTime"], false);
  EXPECT_EQ(j["TotalTimePlayed"].dump(), "0.1") << "floats as their shortest exact text";
  // The test sets no weapons, so these four flags are what the controller saves by itself.
  EXPECT_EQ(j["weapons"].dump(), "[true,true,false,false]");
  EXPECT_EQ(j["wp"].dump(), "[{\"Power\":4,\"damage\":6},null]");

  // The printed text is JSON that reads back as the same document.
  const std::string text = recordFileText(j);
  // The last argument turns exceptions off: text that does not parse gives a discarded value,
  // which fails the comparison and prints the text instead of throwing.
  EXPECT_EQ(nlohmann::ordered_json::parse(text, nullptr, false), j) << text;
  // Pins the layout of the printed text, a short array on one line with a space after each comma.
  // The dump() checks above see only the compact form.
  EXPECT_NE(text.find("\"weapons\": [true, true, false, false]"), std::string::npos) << text;
}

TEST_F(SaveShowTest, TheTimerFilesShowTheirMembers) {
  // Ticks are 100 ns steps from the start of year 1. This count is 739,236 whole days plus 9,600
  // s, which gives 2024-12-17 at 02:40:00.
  const serial::DateTime time{638'700'000'000'000'000, serial::DateTimeKind::Local};
  struct Case {
    const char* name;
    // The whole Result is kept, so a failed write is reported inside the loop under its case name
    // instead of breaking the set-up of the table.
    serial::Result<std::vector<std::uint8_t>> bytes;
    std::string expected;
  };
  Case cases[] = {
      {"active", writeRecord(SaveRewardActive{42, 3}), R"({"timePass":42,"index":3})"},
      {"time", writeRecord(SaveDateTime{time, 1}),
       R"({"time":{"text":"2024-12-17T02:40:00.0000000","kind":"Local","ticks":638700000000000000},"index":1})"},
      {"daily", writeRecord(SaveDaily{{time.ticks, serial::DateTimeKind::Utc}, 4}),
       R"({"time":{"text":"2024-12-17T02:40:00.0000000Z","kind":"Utc","ticks":638700000000000000},"dia":4})"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(c.bytes.ok());
    auto json = recordFileJson(c.bytes.value(), recordFiles());
    ASSERT_TRUE(json.ok()) << json.error().text();
    // The compact text is compared whole, so a changed key name, key order or number format fails
    // here. Of the two times, only the Utc one ends in Z.
    EXPECT_EQ(json.value().dump(), c.expected);
    EXPECT_EQ(nlohmann::ordered_json::parse(recordFileText(json.value()), nullptr, false), json.value());
  }
}

// JSON has no NaN or infinity: such a float shows as its name in a string,
// the document stays valid JSON, and a note says so.
TEST_F(SaveShowTest, FloatsThatAreNotNumbersShowAsTextsWithANote) {
  GameData d;
  d.setBgV(std::numeric_limits<float>::quiet_NaN());
  d.setSfxV(std::numeric_limits<float>::infinity());
  d.setMasterVolume(-std::numeric_limits<float>::infinity());
  // A finite float among the others, to show that it stays a JSON number and adds no note. 2.5 is
  // exact in binary, so the comparison below needs no tolerance.
  d.SetTotalTimePlayed(2.5f);
  std::vector<std::string> notes;
  auto json = recordFileJson(GameDataRecord::write(d).value(), recordFiles(), &notes);
  ASSERT_TRUE(json.ok()) << json.error().text();
  EXPECT_EQ(json.value()["_BgV"], "NaN");
  EXPECT_EQ(json.value()["_SfxV"], "Infinity");
  EXPECT_EQ(json.value()["_masterVolume"], "-Infinity");
  EXPECT_EQ(json.value()["TotalTimePlayed"], 2.5);

  const std::string text = recordFileText(json.value());
  const auto reparsed = nlohmann::ordered_json::parse(text, nullptr, false);
  EXPECT_FALSE(reparsed.is_discarded()) << text;
  EXPECT_EQ(reparsed, json.value());
  // Four floats were set and three of them are not finite, so three notes are due. ASSERT stops
  // the test before a shorter list is indexed, and the notes are expected in the order _BgV,
  // _SfxV, _masterVolume.
  ASSERT_EQ(notes.size(), 3u);
  EXPECT_NE(notes[0].find("_BgV holds NaN"), std::string::npos) << notes[0];
  EXPECT_NE(notes[1].find("_SfxV holds Infinity"), std::string::npos) << notes[1];
  EXPECT_NE(notes[2].find("_masterVolume holds -Infinity"), std::string::npos) << notes[2];
}

TEST_F(SaveShowTest, DamagedAndForeignFilesAreRefusedWithOneClearReason) {
  auto good = GameDataRecord::write(GameData{}).value();
  std::string foreignText(good.begin(), good.end());
  // Both names have eight characters, so every other byte keeps its offset and only the class name
  // differs. If the name were not found, replace() would throw std::out_of_range and the test
  // would fail at once.
  foreignText.replace(foreignText.find("GameData"), 8, "GamePlan");
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
    const char* reason;
  };
  const Case cases[] = {
      {"empty", {}, "not a readable record file"},
      {"text", {'h', 'e', 'l', 'l', 'o'}, "not a readable record file"},
      {"truncated", std::vector<std::uint8_t>(good.begin(), good.end() - 3), "not a readable record file"},
      {"another class", std::vector<std::uint8_t>(foreignText.begin(), foreignText.end()),
       "not one of Grave Shift's record files (it holds a GamePlan)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto json = recordFileJson(c.bytes, recordFiles());
    // Has to stop this test on a wrong success, because error() is read right after it.
    ASSERT_FALSE(json.ok());
    EXPECT_NE(json.error().text().find(c.reason), std::string::npos) << json.error().text();
    EXPECT_EQ(json.error().text().find('\n'), std::string::npos) << "one line";
  }
}

TEST_F(SaveShowTest, TheCommandReturnsOneForAMissingOrDamagedFileAndZeroForAGoodOne) {
  // There is no Save() call here: the first expectation relies on the controller having left a
  // good file at savePath() by itself.
  addController();
  EXPECT_EQ(runSaveShow(savePath(), recordFiles()), 0);
  EXPECT_EQ(runSaveShow(dir + "/nothing-here.dat", recordFiles()), 1);
  writeFileText(dir + "/bad.dat", "garbage");
  EXPECT_EQ(runSaveShow(dir + "/bad.dat", recordFiles()), 1);
  EXPECT_EQ(runSaveShow(dir, recordFiles()), 1) << "a folder is not a file";
  // Far longer than any record: refused without being read.
  std::filesystem::resize_file(savePath(), kMaxRecordFileBytes + 1);
  // One byte over the limit is enough. This case comes last because resizing spoils the good file
  // that the first expectation needs.
  EXPECT_EQ(runSaveShow(savePath(), recordFiles()), 1);
}

}  // namespace
}  // namespace gs::test
