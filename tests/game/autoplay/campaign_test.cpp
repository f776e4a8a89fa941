// [Autoplay][Campaign] The whole game through its screens, the part that
// fits a test run: from a first start (consent dialog, the daily prize, the
// free gift, the shop) through level selection and mission 0, won by the
// bot in the small test town, back by the menu to claim tasks and buy a
// weapon, until mission 1 starts; with every component of the game, as
// --campaign plays it. And the summary's table and JSON.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

#include "app/game_setup.h"
#include "engine/core/paths.h"
#include "engine/core/prefs.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/render/screen.h"
#include "engine/services/ui_animation.h"
#include "game/autoplay/campaign/campaign_driver.h"
#include "game/menus/free_gift.h"
#include "game/menus/mm_manager.h"
#include "game/missions/gp_flags.h"
#include "game/missions/quest_flags.h"
#include "game/player/character_manager.h"
#include "game/progress/game_controller.h"
#include "game/progress/player_pref.h"
#include "tests/support/fake_device_clock.h"
#include "tests/support/log_capture.h"
#include "tests/support/shipped_settings.h"
#include "tests/support/test_files.h"

namespace gs::test {
namespace {

void resetRunState() {
  GameController::instance.reset();
  PlayerPref::restoreInitialValues();
  GP_manager::isGameStarted = false;
  GP_manager::playerDied = false;
  GP_manager::timer = 0.0f;
  QuestFlags::ZombieKilledMission = false;
  MM_manager::Gun_Num = 0;
  UIAnimation::setAutoAnimation(true);
}

class CampaignTest : public ::testing::Test {
 protected:
  void SetUp() override {
    freshTestDataDir();
    PlayerPrefs::reopen();
    resetRunState();
    clock.install();
    Random::seed(3);
    Screen::setSize(1280, 720);
    world = std::make_unique<World>(shippedProjectSettings());
    keepInterfaceTouchesFromThePad(*world);
    ASSERT_EQ(world->loadSceneNow("MainMenu"), "");
    SceneObject& o = world->create("Campaign");
    o.keepAcrossScenes();
    driver = &o.addComponent<CampaignDriver>();
    driver->missionScene = "MissionTest";
  }
  void TearDown() override {
    Input::current().releaseAll();
    world.reset();
    resetRunState();
    PlayerPrefs::reopen();
  }
  // Frames of 1/60 s, the device's clock passing with them.
  bool stepUntil(const std::function<bool()>& done, float seconds) {
    for (float t = 0; t < seconds; t += kFrame) {
      world->step(kFrame);
      clock.passSeconds(kFrame);
      if (done()) return true;
    }
    return false;
  }
  GP_manager* missionRun() const { return world->findObjectOfType<GP_manager>(); }

  static constexpr float kFrame = 1.0f / 60.0f;
  FakeDeviceClock clock;
  LogCapture log;
  std::unique_ptr<World> world;
  CampaignDriver* driver = nullptr;
};

TEST_F(CampaignTest, FromTheFirstStartThroughTheFirstWinUntilTheNextMissionStarts) {
  const float limit = 900.0f;
  ASSERT_TRUE(stepUntil(
      [&] {
        GP_manager* gp = missionRun();
        return gp && PlayerPref::MissionNo == 1 && !gp->resultShown();
      },
      limit))
      << "after " << limit << " s the driver was at mission " << driver->currentMission() << " in "
      << world->activeScene().name();
  EXPECT_EQ(world->activeScene().name(), "MissionTest") << "missions are played where level selection sends them";
  stepUntil([] { return false; }, 1.0f);  // the driver hands the mission to the bot

  // The first start's screens were answered and their prizes taken.
  EXPECT_EQ(PlayerPrefs::GetInt("gdpr"), 1) << "the consent dialog answered";
  EXPECT_TRUE(log.contains("Daily prize: 150 coins"));
  EXPECT_FALSE(FreeGift::availableToday());

  // Mission 0 won once, as the summary and the save tell.
  const CampaignSummary& summary = driver->summary();
  ASSERT_FALSE(summary.missions.empty());
  const MissionResult& first = summary.missions.front();
  EXPECT_EQ(first.mission, 0);
  EXPECT_EQ(first.name, "Night Shift");
  EXPECT_TRUE(first.won);
  EXPECT_EQ(first.attempts, first.deaths + 1) << "every attempt but the won one ended in a death";
  EXPECT_GE(first.kills, 10);
  EXPECT_EQ(first.coins, first.kills * 2 + 12) << "a win pays 12 coins and 2 a kill";
  EXPECT_GE(first.medals, 10);
  EXPECT_LE(first.medals, 49);
  EXPECT_GT(first.gameSeconds, 10.0);
  ASSERT_EQ(summary.missions.size(), 2u);
  EXPECT_EQ(summary.missions[1].attempts, 1) << "mission 1 has begun";
  EXPECT_FALSE(summary.missions[1].won);

  // The gift's medals bought the assault rifle and the first win's coins
  // the submachine gun, carried as the two weapons.
  GameController* gc = GameController::instance.get();
  ASSERT_TRUE(gc);
  EXPECT_TRUE(gc->levels[1]);
  EXPECT_FALSE(gc->levels[2]);
  for (int w = 0; w < 4; ++w) EXPECT_TRUE(gc->weapons[static_cast<std::size_t>(w)]) << "weapon " << w;
  EXPECT_EQ(gc->primary, 2) << "the newest weapon in hand";
  EXPECT_EQ(gc->secondary, 3) << "the rifle it replaced, better than the shotgun";
  EXPECT_TRUE(log.contains("CAMPAIGN: frame")) << "it pressed through the screens";
  for (const std::string& line : log.lines()) {
    EXPECT_EQ(line.find("going on without it"), std::string::npos) << line;
    EXPECT_EQ(line.find("shows no open button"), std::string::npos) << line;
  }
}

TEST_F(CampaignTest, AMissionLostToTheZombiesIsPlayedAgain) {
  ASSERT_TRUE(stepUntil([&] { return missionRun() && GP_manager::isGameStarted; }, 120)) << "mission 0 under way";
  const ObjectId firstRun = missionRun()->gameObject().id();
  auto* player = world->findObjectOfType<CharacterManager>();
  ASSERT_TRUE(player);
  player->TakeDamage(10000, true, false);
  ASSERT_TRUE(stepUntil(
      [&] {
        GP_manager* gp = missionRun();
        return gp && gp->gameObject().id() != firstRun && GP_manager::isGameStarted;
      },
      60))
      << "the game-over screen led into the same mission again";
  stepUntil([] { return false; }, 1.0f);
  EXPECT_EQ(PlayerPref::MissionNo, 0);
  EXPECT_TRUE(log.contains("pressed \"PLAY AGAIN\""));
  const MissionResult& row = driver->summary().missions.at(0);
  EXPECT_EQ(row.attempts, 2);
  EXPECT_EQ(row.deaths, 1);
  EXPECT_FALSE(row.won);
  EXPECT_FALSE(GameController::instance->levels[1]) << "a lost mission opens nothing";
}

// A replay runs the driver again beside the recorded input with the feed
// muted: its presses must reach nothing, or the replay would prove nothing.
TEST_F(CampaignTest, WithTheFeedMutedTheDriversPressesReachNothing) {
  Input::current().setFeedMuted(true);
  stepUntil([] { return false; }, 12.0f);
  EXPECT_GT(driver->taps(), 3) << "it went on pressing";
  EXPECT_FALSE(PlayerPrefs::HasKey("gdpr")) << "the consent dialog is unanswered";
  EXPECT_EQ(world->activeScene().name(), "MainMenu");
  EXPECT_FALSE(log.contains("Daily prize"));
  Input::current().setFeedMuted(false);
}

TEST(CampaignSummaryTest, RowsInMissionOrderWithTheirTotals) {
  CampaignSummary s;
  MissionResult& later = s.mission(2, "Closing Time");
  later.attempts = 2;
  later.deaths = 1;
  later.kills = 20;
  later.gameSeconds = 95.4;
  MissionResult& first = s.mission(0, "Night Shift");
  first = {0, "Night Shift", true, 1, 0, 44.6, 11, 2, 34, 30};
  EXPECT_EQ(&s.mission(0, "ignored"), &s.missions.front()) << "one row a mission";
  s.frames = 1234;
  ASSERT_EQ(s.missions.size(), 2u);
  EXPECT_EQ(s.missions[0].mission, 0);
  EXPECT_EQ(s.missions[1].mission, 2);
  EXPECT_EQ(s.won(), 1);

  const MissionResult t = s.totals();
  EXPECT_FALSE(t.won) << "not every mission won";
  EXPECT_EQ(t.attempts, 3);
  EXPECT_EQ(t.deaths, 1);
  EXPECT_EQ(t.kills, 31);
  EXPECT_EQ(t.coins, 34);
  EXPECT_DOUBLE_EQ(t.gameSeconds, 140.0);

  const std::string table = s.table();
  EXPECT_NE(table.find("| 0 | Night Shift | won | 1 | 0:45 | 11 | 2 | 0 | 34 | 30 |"), std::string::npos) << table;
  EXPECT_NE(table.find("| 2 | Closing Time | not won | 2 | 1:35 | 20 | 0 | 1 | 0 | 0 |"), std::string::npos) << table;
  EXPECT_NE(table.find("| **Total** | 1 won | 3 | 2:20 | 31 |"), std::string::npos) << table;
  EXPECT_NE(table.find("1234 frames."), std::string::npos);

  const nlohmann::ordered_json j = s.json();
  ASSERT_EQ(j["missions"].size(), 2u);
  EXPECT_EQ(j["missions"][1]["name"], "Closing Time");
  EXPECT_EQ(j["missions"][1]["deaths"], 1);
  EXPECT_EQ(j["totals"]["missionsWon"], 1);
  EXPECT_EQ(j["totals"]["kills"], 31);
  EXPECT_EQ(j["frames"], 1234);
  EXPECT_FALSE(j["totals"].contains("mission")) << "the totals are no mission";
}

}  // namespace
}  // namespace gs::test
