// [Menus][Level selection] The shipped "SelectLevel" scene: the fourteen
// mission buttons labelled with the mission table's names, locked and
// unlocked as the save says (a locked one takes no press), the chosen
// mission prepared in PlayerPref and opened behind the loading screen, and
// every number from the scene checked before use.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/paths.h"
#include "engine/core/prefs.h"
#include "engine/core/scene_loader.h"
#include "engine/services/loading_screen.h"
#include "engine/ui/button.h"
#include "game/ads/admob_manager.h"
#include "game/analytics/analytics_service.h"
#include "game/autoplay/screen_button.h"
#include "game/menus/level_selection.h"
#include "game/menus/loading.h"
#include "game/missions/mission_table.h"
#include "game/progress/game_controller.h"
#include "game/progress/player_pref.h"
#include "game/progress/preference_keys.h"
#include "menu_fixture.h"
#include "tests/support/test_files.h"

namespace gs::test {
namespace {

// Plants a save, opens the mission screen and drives it in two ways: by tapping buttons found by
// their visible label, and by calling Loading directly, past the buttons. The outcome is read from
// PlayerPref, the active scene, the loading screen and the log. Opening a mission takes two steps
// in order, LoadLevelTask to prepare it and LoadLevel to open it, and the tests check that either
// is refused when it should be. Mission numbers count from 0 in code and from 1 on screen.
class LevelSelectionTest : public MenuTest {
 protected:
  // As loadMenu does for the main menu: a returning player who answered the
  // consent dialog, and no ad ever fills.
  void openLevelSelection() {
    // An answer that is already stored is left alone. This and the ads file are in place before
    // the scene and its objects are loaded.
    if (!PlayerPrefs::HasKey(prefkey::kGdpr)) PlayerPrefs::SetInt(prefkey::kGdpr, 1);
    writeFileText(dataDir() + "/ads.json", R"({"fillRate": 0})");
    ASSERT_EQ(world.loadSceneNow("SelectLevel"), "");
    // The missions are played in the small test town here.
    if (auto* ads = world.findObjectOfType<AdmobManager>()) ads->missionScene = "MissionTest";
    step();
  }
  const MissionTable& table() { return *MissionTable::load("missions"); }
  // The text a player sees, used both to check buttons and to find them for a tap: mission 0 reads
  // "1. " and then its name from the table.
  std::string labelOf(int n) { return std::to_string(n + 1) + ". " + table().mission(n)->name; }
  Loading& loading() { return *world.findObjectOfType<Loading>(); }
  SceneObject& missionButton(int n) { return object("Mission " + std::to_string(n + 1)); }
  // A lock shows in two ways, the picture and a button that takes no press. Each call also checks
  // that the two agree, so a test that asks about one gets both.
  bool locked(int n) {
    SceneObject& b = missionButton(n);
    const bool lockShown = b.transform().find("Lock")->gameObject().activeSelf();
    EXPECT_EQ(lockShown, !b.getComponent<Button>()->interactable()) << "mission " << n;
    return lockShown;
  }
};

TEST_F(LevelSelectionTest, LocksFollowTheSaveAndALockedMissionTakesNoPress) {
  // The number is the last open mission, not the count of those won: with four won, missions 0 to
  // 4 are open, the fifth being the next to play.
  const struct {
    const char* save;
    int unlockedThrough;  // missions 0..this are open
  } cases[] = {{"first start", 0}, {"four won", 4}, {"all won", 13}};
  for (const auto& c : cases) {
    // Each case starts afresh, so that the screen reads the save planted below and not the state
    // left by the case before.
    restart();
    const int open = c.unlockedThrough;
    plantSave([open](GameController& g) {
      // Writes all the flags, false ones too, so nothing stays open from an earlier case.
      for (int m = 0; m < kMissionCount; ++m) g.levels[static_cast<std::size_t>(m)] = m <= open;
    });
    openLevelSelection();
    for (int n = 0; n < kMissionCount; ++n) {
      EXPECT_EQ(text("Mission " + std::to_string(n + 1)), labelOf(n)) << c.save;
      EXPECT_EQ(locked(n), n > open) << c.save << ", mission " << n;
    }
    Vec2 at;
    EXPECT_TRUE(autoplay::findScreenButton(world, labelOf(open), at)) << c.save << ": the last open one can be pressed";
    // With all won, open is 13 and there is no mission after it to try.
    if (open < kMissionCount - 1) {
      EXPECT_FALSE(tap(labelOf(open + 1))) << c.save << ": the locked button cannot be pressed";
      // Called past the button (a binding of another scene), a locked mission still does not start.
      loading().LoadLevelTask(open + 1);
      loading().LoadLevel(open + 1);
      // Longer than the loading screen needs, since the next test is in its mission after 1.75 s.
      // A mission wrongly started would have changed the scene by now.
      stepSeconds(2.0f);
      EXPECT_EQ(world.activeScene().name(), "SelectLevel") << c.save;
      EXPECT_TRUE(log.contains("is locked")) << c.save;
    }
  }
}

// One tap both prepares and opens the mission. Index 5 is the button labelled "6. ", and all three
// numbers in PlayerPref must hold the index, not the label's number.
TEST_F(LevelSelectionTest, TheChosenMissionIsPreparedAndOpensBehindTheLoadingScreen) {
  plantSave([](GameController& g) {
    for (int m = 0; m <= 5; ++m) g.levels[static_cast<std::size_t>(m)] = true;
  });
  openLevelSelection();
  // Cleared first, so that finding it true below can be put down to the tap.
  PlayerPref::IsComeFromMenu = false;
  ASSERT_TRUE(tap(labelOf(5)));
  const MissionRow& row = *table().mission(5);
  EXPECT_EQ(PlayerPref::LevelNo, 5);
  EXPECT_EQ(PlayerPref::MissionNo, 5);
  EXPECT_EQ(PlayerPref::levelPlay, 5);
  EXPECT_EQ(PlayerPref::MissionTask, row.task);
  EXPECT_EQ(PlayerPref::MissionName, row.name);
  EXPECT_EQ(PlayerPref::TotalEnemyToBeKilled, row.kills);
  EXPECT_TRUE(PlayerPref::IsComeFromMenu);
  EXPECT_TRUE(loading().is_open_scene);

  // The loading screen is sampled twice: at 0.75 s it is part of the way and the old scene is
  // still active, and at 1.75 s the mission's scene has taken over.
  LoadingScreenManager* screen = LoadingScreenManager::instance();
  ASSERT_TRUE(screen);
  EXPECT_TRUE(screen->isLoading());
  EXPECT_TRUE(showing("Loading Screen"));
  stepSeconds(0.75f);
  EXPECT_GT(screen->progress(), 0.3f);
  EXPECT_LT(screen->progress(), 0.9f);
  EXPECT_EQ(world.activeScene().name(), "SelectLevel") << "the loading screen stays up its time";
  stepSeconds(1.0f);
  EXPECT_EQ(world.activeScene().name(), "MissionTest") << "and leads into the mission without a press";
  // The choice has to outlive the change of scene, because the mission reads its number there.
  EXPECT_EQ(PlayerPref::MissionNo, 5);
}

TEST_F(LevelSelectionTest, NumbersOutsideTheTableOrTheSaveChangeNothing) {
  openLevelSelection();
  // Known values that none of the bad numbers would write, so any change shows.
  PlayerPref::MissionNo = 0;
  PlayerPref::MissionName = "before";
  // One below the table, the first number past its end, and one far outside.
  for (int n : {-1, kMissionCount, 99}) {
    loading().LoadLevelTask(n);
    loading().LoadLevel(n);
    step();
    EXPECT_EQ(PlayerPref::MissionNo, 0) << n;
    EXPECT_EQ(PlayerPref::MissionName, "before") << n;
    EXPECT_FALSE(loading().is_open_scene) << n;
  }
  // The log counts from 0: mission 14 is the first that does not exist, while the fourteenth
  // mission is number 13.
  EXPECT_TRUE(log.contains("there is no mission 14"));
  // A mission that was not prepared first does not open either.
  loading().LoadLevel(0);
  step();
  // MissionNo is already 0 here, so a matching number alone does not count as prepared;
  // LoadLevelTask must have accepted the mission.
  EXPECT_FALSE(loading().is_open_scene);
  EXPECT_TRUE(log.contains("was not prepared"));
}

TEST_F(LevelSelectionTest, OpeningItFromTheMenuIsReportedToAnalytics) {
  loadMenu();
  // Waits for the service before the tap, for at most 60 frames; if it never gets ready, the
  // checks on the journal below fail instead of the loop hanging.
  for (int i = 0; i < 60 && !analytics::Service::get().ready(); ++i) step();
  ASSERT_TRUE(tap("PLAY"));
  step(2);
  ASSERT_EQ(world.activeScene().name(), "SelectLevel");
  // Written out first, because the test reads the journal from disk, one event to a line in the
  // order they were reported.
  analytics::Service::get().flush();
  std::ifstream journal(dataDir() + "/" + analytics::kFileName);
  std::vector<std::string> events;
  for (std::string line; std::getline(journal, line);) events.push_back(line);
  // At least three, so that later events do not disturb the test; the first three must be menu,
  // press and screen in that order.
  ASSERT_GE(events.size(), 3u);
  EXPECT_NE(events[0].find(R"("name":"SceneOpened","values":{"sceneName":"MainMenu"})"), std::string::npos) << events[0];
  EXPECT_NE(events[1].find(R"("name":"Playbtn","values":{"startPlay":1})"), std::string::npos) << events[1];
  // The event names the screen "LevelSelection", although the scene itself is called
  // "SelectLevel". The two names are separate and both are checked here.
  EXPECT_NE(events[2].find(R"("name":"SceneOpened","values":{"sceneName":"LevelSelection"})"), std::string::npos)
      << events[2];
}

// Fifteen entries for a save of fourteen flags. B2 to B12 have neither a button nor a lock and B13
// has no lock, so the screen must also cope with missing parts while it goes through the list.
constexpr const char* kFifteenButtons = R"({"objects": [
  {"id": "info", "name": "AllMissionInfo", "components": [{"type": "AllMissionInfo", "table": "missions"}]},
  {"id": "select", "name": "Select", "components": [{"type": "LevelSelection", "OBLevelselection":
    {"LevelSelectionO": ["b0", "b1", "b2", "b3", "b4", "b5", "b6", "b7", "b8", "b9", "b10", "b11", "b12", "b13", "b14"]}}]},
  {"id": "b0", "name": "B0", "components": [{"type": "Button"}], "children": [{"id": "l0", "name": "Lock"}]},
  {"id": "b1", "name": "B1", "components": [{"type": "Button"}], "children": [{"id": "l1", "name": "Lock"}]},
  {"id": "b2", "name": "B2"}, {"id": "b3", "name": "B3"}, {"id": "b4", "name": "B4"}, {"id": "b5", "name": "B5"},
  {"id": "b6", "name": "B6"}, {"id": "b7", "name": "B7"}, {"id": "b8", "name": "B8"}, {"id": "b9", "name": "B9"},
  {"id": "b10", "name": "B10"}, {"id": "b11", "name": "B11"}, {"id": "b12", "name": "B12"},
  {"id": "b13", "name": "B13", "components": [{"type": "Button"}]},
  {"id": "b14", "name": "B14", "components": [{"type": "Button"}], "children": [{"id": "l14", "name": "Lock"}]}
]})";

TEST_F(LevelSelectionTest, AButtonBeyondTheSavesFourteenStaysLocked) {
  plantSave([](GameController& g) {
    for (int m = 0; m < kMissionCount; ++m) g.levels[static_cast<std::size_t>(m)] = true;
  });
  // Every mission won: only a button past the save's flags is locked.
  world.create("GameController").addComponent<GameController>();  // reads the save
  // Loaded after the GameController above, so the flags are already read when the screen sets its
  // locks.
  ASSERT_EQ(SceneLoader::loadSceneJson(world, Json::parse(kFifteenButtons), "fifteen.json"), "");
  step();
  // Looks up the Lock child without a check, so it suits B0, B1 and B14; B13 has none and is
  // judged by its button instead.
  auto lockShown = [&](const char* name) { return world.find(name)->transform().find("Lock")->gameObject().activeSelf(); };
  EXPECT_FALSE(lockShown("B1"));
  EXPECT_TRUE(lockShown("B14"));
  EXPECT_FALSE(world.find("B14")->getComponent<Button>()->interactable());
  // B13 is the last button with a flag in the save. Open here and locked one further on, it pins
  // the limit between 13 and 14.
  EXPECT_TRUE(world.find("B13")->getComponent<Button>()->interactable());
  EXPECT_TRUE(log.contains("button 14 (\"B14\") is beyond the 14 missions the save keeps"));
}

}  // namespace
}  // namespace gs::test
