// [Missions][Table] The game's mission table: fourteen missions that can all
// be won, asking for more kills and putting more zombies out as the game
// goes on; and a table that is wrong is refused with the mission and the key
// at fault named.
#include <gtest/gtest.h>

#include "engine/core/scene_loader.h"
#include "game/missions/mission_start.h"
#include "game/missions/mission_table.h"
#include "game/progress/player_pref.h"
#include "mission_fixture.h"

namespace gs::test {
namespace {

// Checks the table the game really plays, so a change to the mission data can fail here without
// any change in code.
TEST(MissionTable, TheGamesTableHasFourteenWinnableMissionsThatGrowHarder) {
  std::string why;
  MissionTablePtr table = MissionTable::load("missions", &why);
  ASSERT_TRUE(table) << why;
  ASSERT_EQ(table->size(), kMissionCount);
  for (int n = 0; n < table->size(); ++n) {
    const MissionRow& row = *table->mission(n);
    SCOPED_TRACE("mission " + std::to_string(n));
    // Equality is enough: a mission may ask for every zombie it puts out, but not for one more.
    EXPECT_GE(row.zombies(), row.kills);
    EXPECT_EQ(row.killsOnly, n % 2 == 0) << "the even missions are won by kills alone";
    // Mission 0 has no predecessor to compare with. From mission 1 on, both numbers must rise
    // strictly, so two neighbouring missions with equal kills fail.
    if (n == 0) continue;
    const MissionRow& before = *table->mission(n - 1);
    EXPECT_GT(row.kills, before.kills);
    EXPECT_GT(row.zombies(), before.zombies());
  }
  // Rows run from 0 to 13, and an index just outside either end gives null rather than a
  // neighbouring row.
  EXPECT_EQ(table->mission(kMissionCount), nullptr);
  EXPECT_EQ(table->mission(-1), nullptr);
}

// Two kills against two zombies is just winnable, so raising the kills alone is enough to break a
// row.
Json validRow() {
  return Json::parse(R"({"name": "N", "date": "D", "location": "L", "task": "T", "kills": 2,
    "district": "Shops", "start": "Start_Shops", "patrol": "Patrol_Shops",
    "spawns": [{"area": "Spawn_Shops_0", "zombies": 2}], "variants": ["zombie_walker"]})");
}

TEST(MissionTable, AWrongTableIsRefusedNamingTheMissionAndTheKey) {
  // Each case pairs one fault with a part of the message it must cause. For the unwinnable one, 9
  // kills set against the valid row's 2 zombies give the numbers quoted in the text.
  const struct {
    const char* name;
    std::function<void(Json&)> spoil;
    const char* message;
  } cases[] = {
      {"one mission short", [](Json& t) { t["missions"].erase(13); }, "lists 13 missions; the game has 14"},
      {"unwinnable", [](Json& t) { t["missions"][4]["kills"] = 9; }, "mission 4: puts 2 zombies on the streets but asks for 9"},
      {"no kills", [](Json& t) { t["missions"][0]["kills"] = 0; }, "mission 0: \"kills\" is 0"},
      {"misspelt key", [](Json& t) { t["missions"][2]["kils"] = 3; }, "mission 2: unknown member \"kils\""},
      {"no start", [](Json& t) { t["missions"][7].erase("start"); }, "mission 7: needs a \"start\" text"},
      {"unknown zombie", [](Json& t) { t["missions"][1]["variants"] = {"zombie_giant"}; },
       "mission 1: \"variants\": there is no zombie template \"zombie_giant\""},
      {"empty spawn", [](Json& t) { t["missions"][3]["spawns"][0]["zombies"] = 0; }, "mission 3: member \"spawns\""},
      {"kills as text", [](Json& t) { t["missions"][5]["kills"] = "ten"; }, "mission 5: member \"kills\""},
  };
  for (const auto& c : cases) {
    Json table = {{"missions", Json::array()}};
    // The table is built anew for each case, so one case's fault cannot reach the next. It has 14
    // rows before the spoiling, and erasing index 13 leaves 13.
    for (int i = 0; i < kMissionCount; ++i) table["missions"].push_back(validRow());
    c.spoil(table);
    std::string why;
    EXPECT_FALSE(MissionTable::fromJson(table, "spoilt", "spoilt.json", &why)) << c.name;
    EXPECT_NE(why.find(c.message), std::string::npos) << c.name << ": " << why;
    // Searching backwards from position 0 can match at the very start alone, so this tests that
    // the message begins with the file's name.
    EXPECT_EQ(why.rfind("spoilt.json: ", 0), 0u) << c.name << ": the file is named";
  }
}

TEST_F(MissionTest, ChoosingAMissionFillsTheRunAsLevelSelectionDoes) {
  // An empty text means the choice was accepted; a refusal comes back as its reason.
  ASSERT_EQ(chooseMission(6), "");
  EXPECT_EQ(PlayerPref::MissionNo, 6);
  EXPECT_EQ(PlayerPref::LevelNo, 6);
  EXPECT_EQ(PlayerPref::MissionName, "Park After Dark");
  EXPECT_EQ(PlayerPref::TotalEnemyToBeKilled, 22);
  EXPECT_TRUE(PlayerPref::IsComeFromMenu);
  EXPECT_NE(chooseMission(14).find("there is no mission 14"), std::string::npos);
  // The refusal has to come before anything is written, so the values of mission 6 are still in
  // place.
  EXPECT_EQ(PlayerPref::MissionNo, 6) << "a refused choice changes nothing";
}

TEST_F(MissionTest, ASceneNamingABrokenTableDoesNotLoad) {
  std::string err = SceneLoader::loadSceneJson(
      world, Json::parse(R"({"objects": [{"id": "t", "name": "AllMissionInfo",
        "components": [{"type": "AllMissionInfo", "table": "no_such_table"}]}]})"), "broken.json");
  // The error has two halves, checked apart: where the fault is, by file, object and field, and
  // what is wrong there.
  EXPECT_NE(err.find("broken.json: object \"AllMissionInfo\", field \"AllMissionInfo.table\""), std::string::npos) << err;
  EXPECT_NE(err.find("there is no mission table \"no_such_table\""), std::string::npos) << err;
}

}  // namespace
}  // namespace gs::test
