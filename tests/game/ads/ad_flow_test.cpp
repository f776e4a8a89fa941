// [Ads][Flow] The whole way with every component of the game: from the main
// menu through a mission and back, by tapping the screen's buttons as the
// bot does. Offline, with the ad service failing every load (the data
// folder's ads.json), no ad stands in the way; with it filling, house ads
// show at their moments (level selection, the daily reward, the level end)
// and close, the banner stays off the mission, and the daily prize is
// claimed once.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "app/game_setup.h"
#include "engine/core/paths.h"
#include "engine/core/prefs.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/screen.h"
#include "engine/services/ad_service.h"
#include "engine/services/daily_rewards.h"
#include "engine/services/house_ad_view.h"
#include "game/ai/ai_zombie_state_machine.h"
#include "game/autoplay/screen_button.h"
#include "game/missions/gp_flags.h"
#include "game/ads/admob_manager.h"
#include "game/missions/mission_table.h"
#include "game/progress/game_controller.h"
#include "game/progress/player_pref.h"
#include "tests/support/shipped_settings.h"
#include "tests/support/test_files.h"

namespace gs::test {
namespace {

class AdFlowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = freshTestDataDir();
    PlayerPrefs::reopen();
    GameController::instance.reset();
    PlayerPref::restoreInitialValues();
    Screen::setSize(1280, 720);
  }
  void TearDown() override {
    world.reset();
    GameController::instance.reset();
    PlayerPrefs::reopen();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  void start() {
    world = std::make_unique<World>(shippedProjectSettings());
    // The bot's taps reach the interface as the game's own wiring hands them.
    keepInterfaceTouchesFromThePad(*world);
    ASSERT_EQ(world->loadSceneNow("MainMenu"), "");
  }
  ads::AdService& service() { return world->system<ads::AdService>(); }
  // Frames of 1/30 s; every frame also notes whether an ad was on screen.
  bool stepUntil(const std::function<bool()>& done, float seconds) {
    for (float t = 0; t < seconds; t += 1.0f / 30) {
      world->step(1.0f / 30);
      adSeen = adSeen || service().showing();
      if (done()) return true;
    }
    return false;
  }
  void run(float seconds) {
    stepUntil([] { return false; }, seconds);
  }
  // A finger on the button the screen shows with this label, as the bot taps.
  bool tap(const std::string& label) {
    Vec2 at;
    if (!autoplay::findScreenButton(*world, label, at)) return false;
    Input::current().touchDown(1, at);
    world->step(1.0f / 30);
    Input::current().touchUp(1, at);
    world->step(1.0f / 30);
    return true;
  }
  bool inScene(const char* name) { return world->activeScene().name() == name; }
  // The missions are played in the small test town, which carries the
  // mission run (the big town does not yet).
  void playInTheTestTown() {
    if (AdmobManager* ads = world->findObjectOfType<AdmobManager>()) ads->missionScene = "MissionTest";
  }
  std::string firstMissionButton() {
    MissionTablePtr table = MissionTable::load("missions", nullptr);
    return table ? "1. " + table->mission(0)->name : "";
  }
  // Plays mission 0 to its win: the zombies are put down by the test, not shot.
  void winMission() {
    ASSERT_TRUE(stepUntil([] { return GP_manager::isGameStarted; }, 40)) << "the briefing ends";
    for (int kills = 0; kills < PlayerPref::TotalEnemyToBeKilled; ++kills) {
      AIZombieStateMachine* living = nullptr;
      for (AIZombieStateMachine* z : world->findObjectsOfType<AIZombieStateMachine>())
        if (z->health() > 0) living = z;
      ASSERT_TRUE(living);
      // A head shot: it falls and, with no health left, dies.
      for (const Ref<Rigidbody>& part : living->bodyParts())
        if (Rigidbody* body = part.get(); body && body->gameObject().compareTag("Head")) {
          living->TakeDamage(body->position(), {0, 0, -1}, 1000, body, 0);
          break;
        }
      run(0.1f);
    }
    ASSERT_TRUE(stepUntil(
        [&] {
          GP_manager* gp = world->findObjectOfType<GP_manager>();
          return gp && gp->resultShown();
        },
        10));
  }

  std::string dir;
  std::unique_ptr<World> world;
  bool adSeen = false;
};

TEST_F(AdFlowTest, OfflineNoAdStandsInTheWayFromTheMenuThroughAMissionAndBack) {
  writeFileText(dataDir() + "/ads.json", R"({"fillRate": 0})");
  start();
  run(1.0f);
  ASSERT_TRUE(tap("NO, NOT PERSONALISED")) << "the consent dialog asks first";
  EXPECT_EQ(PlayerPrefs::GetInt("gdpr"), 1);
  ASSERT_TRUE(tap("PLAY"));
  ASSERT_TRUE(stepUntil([&] { return inScene("SelectLevel"); }, 2)) << "level selection at once";
  playInTheTestTown();
  ASSERT_TRUE(stepUntil([&] { return tap(firstMissionButton()); }, 2));
  ASSERT_TRUE(stepUntil([&] { return inScene("MissionTest"); }, 5));
  winMission();
  run(1.0f);
  ASSERT_TRUE(tap("MISSIONS")) << "nothing covers the result screen";
  ASSERT_TRUE(stepUntil([&] { return inScene("SelectLevel"); }, 5));
  EXPECT_FALSE(adSeen);
  EXPECT_TRUE(service().bannerStrip() == nullptr || !service().bannerStrip()->activeSelf()) << "nothing to show";
}

TEST_F(AdFlowTest, FillingHouseAdsShowAtTheirMomentsAndClose) {
  start();
  run(1.5f);
  ASSERT_TRUE(tap("YES, PERSONALISED"));
  ASSERT_NE(service().bannerStrip(), nullptr);
  EXPECT_TRUE(service().bannerStrip()->activeSelf()) << "the banner on the menu";

  // The daily reward: its ad, then the calendar beneath it.
  ASSERT_TRUE(tap("DAILY REWARD"));
  EXPECT_NE(service().showing(), nullptr);
  EXPECT_FALSE(tap("CLAIM")) << "the ad covers the calendar";
  ASSERT_TRUE(stepUntil([&] { return tap(ads::kCloseLabel); }, 4)) << "closable after its countdown";
  EXPECT_EQ(service().showing(), nullptr);
  run(0.1f);
  GameController* gc = GameController::instance.get();
  DailyRewards* calendar = DailyRewards::instance();
  ASSERT_TRUE(calendar);
  EXPECT_TRUE(calendar->panel->activeInHierarchy());
  EXPECT_TRUE(calendar->canClaim());
  ASSERT_TRUE(tap("CLAIM"));
  EXPECT_EQ(gc->coinMoney, 150);
  EXPECT_FALSE(tap("CLAIM")) << "once a day";
  EXPECT_EQ(gc->coinMoney, 150);
  ASSERT_TRUE(tap("CLOSE"));
  // The reward panel the menu slid in goes back the way it came.
  run(0.5f);
  ASSERT_TRUE(tap("BACK"));

  // Level selection after its ad.
  run(1.5f);
  ASSERT_TRUE(tap("PLAY"));
  EXPECT_NE(service().showing(), nullptr);
  run(1.0f);
  EXPECT_TRUE(inScene("MainMenu")) << "not before the ad closes";
  ASSERT_TRUE(stepUntil([&] { return tap(ads::kCloseLabel); }, 4));
  ASSERT_TRUE(stepUntil([&] { return inScene("SelectLevel"); }, 2));

  playInTheTestTown();
  ASSERT_TRUE(stepUntil(
      [&] {
        AdmobManager* ads = world->findObjectOfType<AdmobManager>();
        return ads && ads->_OpenLevelInterstitialAd && ads->_OpenLevelInterstitialAd->isLoaded();
      },
      5))
      << "level selection loads the pre-mission ad";
  ASSERT_TRUE(stepUntil([&] { return tap(firstMissionButton()); }, 2));
  // The mission after its ad, behind the loading screen.
  ASSERT_TRUE(stepUntil([&] { return tap(ads::kCloseLabel); }, 4)) << "the pre-mission ad";
  ASSERT_TRUE(stepUntil([&] { return inScene("MissionTest"); }, 5));
  run(0.5f);
  EXPECT_FALSE(service().bannerStrip()->activeSelf()) << "no banner during the mission";
  adSeen = false;
  winMission();
  EXPECT_FALSE(adSeen) << "nothing during play";
  ASSERT_TRUE(stepUntil([&] { return service().showing() != nullptr; }, 2)) << "the level-end ad";
  ASSERT_TRUE(stepUntil([&] { return tap(ads::kCloseLabel); }, 5));
  EXPECT_EQ(service().showing(), nullptr);
  run(0.1f);
  ASSERT_TRUE(tap("MISSIONS")) << "the result screen is there again";
  ASSERT_TRUE(stepUntil([&] { return inScene("SelectLevel"); }, 5));
}

}  // namespace
}  // namespace gs::test
