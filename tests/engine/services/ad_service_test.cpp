// [Services][AdService] The offline ad service: loads that fill or fail on
// the frame loop, shows with their countdown and close, a rewarded ad that
// pays only when watched to its end, the game's say over when ads show, the
// banner strip, and the settings files.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/paths.h"
#include "engine/core/world.h"
#include "engine/services/ad_service.h"
#include "engine/services/house_ad_view.h"
#include "engine/ui/button.h"
#include "tests/support/test_files.h"

namespace gs::test {
namespace {

using namespace ads;

class AdServiceTest : public ::testing::Test {
 protected:
  // The three times differ so that each test can stop between them: loads answer after 0.5 s, an
  // ad can be closed after 2 s, and a rewarded ad pays after 4 s.
  void SetUp() override {
    freshTestDataDir();
    AdSettings s;
    s.loadSeconds = 0.5f;
    s.closeAfterSeconds = 2.0f;
    s.rewardedSeconds = 4.0f;
    s.houseAdList = {{"weapon", "THE SHOTGUN", "Two barrels."}};
    service().setSettings(s);
  }
  AdService& service() { return world.system<AdService>(); }
  void run(float seconds) {
    // Steps in tenths of a second. The small margin absorbs rounding in the running sum, which
    // could otherwise add a step: run(0.4f) makes exactly four.
    for (float t = 0; t < seconds - 1e-4f; t += 0.1f) world.step(0.1f);
  }
  // Records what an ad tells the game, in order.
  void listen(Ad& ad) {
    ad.onLoaded = [this] { heard.push_back("loaded"); };
    ad.onFailedToLoad = [this](const AdError& e) { heard.push_back("failed to load: " + e.message); };
    ad.onOpening = [this] { heard.push_back("opening"); };
    ad.onClosed = [this] { heard.push_back("closed"); };
    ad.onFailedToShow = [this](const AdError& e) { heard.push_back("failed to show: " + e.message); };
    ad.onUserEarnedReward = [this](const AdReward& r) { heard.push_back("reward " + r.type); };
  }
  // Returns an ad that has had 0.6 s to answer, just past the load delay of 0.5 s. Clearing the
  // list drops "loaded", so tests compare only what comes afterwards.
  AdPtr loaded(AdPtr ad) {
    listen(*ad);
    ad->load({});
    run(0.6f);
    heard.clear();
    return ad;
  }

  World world;
  std::vector<std::string> heard;
};

TEST_F(AdServiceTest, ALoadAnswersOnTheFrameLoopAfterItsDelay) {
  struct Case {
    const char* name;
    float fillRate;
    bool houseAds;
    const char* answer;
  };
  // Fill rates of exactly 1 and 0 leave nothing to chance.
  const Case cases[] = {{"fills", 1, true, "loaded"},
                        {"no fill", 0, true, "failed to load: No fill"},
                        {"house ads off", 1, false, "failed to load: House ads are off"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Copies the current settings so that the 0.5 s delay from SetUp stays in force. The checks
    // after 0.4 s and 0.6 s lie on either side of it.
    AdSettings s = service().settings();
    s.fillRate = c.fillRate;
    s.houseAds = c.houseAds;
    service().setSettings(s);
    heard.clear();
    AdPtr ad = service().createInterstitial("unit");
    listen(*ad);
    ad->load({{"a3p"}, {{"npa", "1"}}});
    EXPECT_TRUE(heard.empty()) << "never inside the call";
    run(0.4f);
    EXPECT_TRUE(heard.empty()) << "not before its delay";
    run(0.2f);
    EXPECT_EQ(heard, std::vector<std::string>{c.answer});
    EXPECT_EQ(ad->isLoaded(), c.fillRate > 0 && c.houseAds);
    // The request is recorded whatever the answer, since this is checked for the loads that fail
    // as well.
    EXPECT_EQ(service().requests().back().request.extras.at("npa"), "1");
    EXPECT_EQ(service().requests().back().request.keywords, std::vector<std::string>{"a3p"});
  }
}

TEST_F(AdServiceTest, AShownAdClosesOnlyAfterItsCountdownEvenWhileTheGameIsPaused) {
  AdPtr ad = loaded(service().createInterstitial("unit"));
  // With game time stopped, the countdown can finish only if it runs on unscaled time.
  world.setTimeScale(0);
  ad->show();
  ASSERT_NE(service().panel(), nullptr);
  EXPECT_TRUE(service().panel()->activeInHierarchy());
  world.step(0.1f);
  EXPECT_EQ(heard, std::vector<std::string>{"opening"});
  HouseAdView* view = service().panel()->getComponent<HouseAdView>();
  EXPECT_FALSE(view->closeButton->gameObject().activeSelf()) << "no close button during the countdown";
  // Comes 0.1 s into a countdown of 2 s and must be ignored: the ad is still showing a second
  // later.
  service().pressClose();
  run(1.0f);
  EXPECT_NE(service().showing(), nullptr);
  // Brings the total to 2.1 s, just past the countdown.
  run(1.0f);
  EXPECT_TRUE(view->closeButton->gameObject().activeSelf());
  // The ad stops showing at once, but "closed" and the removal of the panel are checked only after
  // another frame. The view belongs to that panel, so it must not be used after the next step.
  view->closeButton->press();
  EXPECT_EQ(service().showing(), nullptr);
  world.step(0.1f);
  EXPECT_EQ(heard, (std::vector<std::string>{"opening", "closed"}));
  EXPECT_EQ(service().panel(), nullptr);
  EXPECT_FALSE(ad->isLoaded()) << "an ad shows once";
  ad->show();
  world.step(0.1f);
  EXPECT_EQ(heard.back(), "failed to show: The ad is not loaded");
}

TEST_F(AdServiceTest, ARewardedAdPaysOnlyWhenWatchedToItsEnd) {
  for (bool watched : {false, true}) {
    SCOPED_TRACE(watched ? "watched" : "closed early");
    AdPtr ad = loaded(service().createRewarded("unit"));
    ad->show();
    // 2.2 s is long enough to allow closing but short of the 4 s that earn the reward; 4.2 s is
    // past both.
    run(watched ? 4.2f : 2.2f);
    service().pressClose();
    run(1.0f);
    if (watched)
      EXPECT_EQ(heard, (std::vector<std::string>{"opening", "reward coins", "closed"}));
    else
      EXPECT_EQ(heard, (std::vector<std::string>{"opening", "closed"}));
  }
}

TEST_F(AdServiceTest, TheGameDecidesWhenAdsMayShow) {
  bool allowed = false;
  // Both callbacks read the variable by reference, so changing it below takes effect at the next
  // show without setting the policy again.
  service().setPolicy([&] { return allowed; }, [&] { return allowed; });
  AdPtr ad = loaded(service().createInterstitial("unit"));
  ad->show();
  EXPECT_EQ(service().panel(), nullptr);
  world.step(0.1f);
  EXPECT_EQ(heard, std::vector<std::string>{"failed to show: Ads are not shown now"});
  EXPECT_TRUE(ad->isLoaded()) << "a refused show keeps the ad";

  AdPtr banner = loaded(service().createBanner("banner"));
  banner->show();
  // The strip may not exist yet or may exist switched off; either counts as not shown.
  EXPECT_TRUE(service().bannerStrip() == nullptr || !service().bannerStrip()->activeSelf());
  allowed = true;
  banner->show();
  ASSERT_NE(service().bannerStrip(), nullptr);
  EXPECT_TRUE(service().bannerStrip()->activeSelf());
  banner->hide();
  EXPECT_FALSE(service().bannerStrip()->activeSelf());
  // Brings the strip back first. It was already off after hide, so without this the check after
  // destroy would prove nothing.
  banner->show();
  banner->destroy();
  EXPECT_FALSE(service().bannerStrip()->activeSelf()) << "a destroyed banner leaves the screen";
}

TEST_F(AdServiceTest, AnAdGoneBeforeItsTurnHearsNothingAndOneReplacedInItsCallbackIsSafe) {
  AdPtr first = service().createInterstitial("unit");
  listen(*first);
  first->load({});
  first->destroy();
  AdPtr second = service().createInterstitial("unit");
  listen(*second);
  second->load({});
  // Gives up the test's handle without calling destroy, the other way an ad can go while its load
  // is pending. Running 1 s takes both well past the 0.5 s delay.
  second.reset();
  run(1.0f);
  EXPECT_TRUE(heard.empty());

  AdPtr slot = service().createInterstitial("unit");
  int replaced = 0;
  slot->onLoaded = [&] {
    // The slot is given a new ad while the old one's callback runs.
    slot = service().createInterstitial("unit");
    // Runs after the slot has let go of the ad that owns this callback. The ad has to stay alive
    // until the callback returns, or the captured reference used here would already be gone. The
    // new ad is never loaded, so the count stops at 1.
    ++replaced;
  };
  slot->load({});
  run(1.0f);
  EXPECT_EQ(replaced, 1);
}

TEST_F(AdServiceTest, TheServiceStartsOnTheFrameLoop) {
  bool started = false;
  service().initialize([&] { started = true; });
  // The callback must not run inside initialize, only on a later frame.
  EXPECT_FALSE(started);
  world.step(0.1f);
  EXPECT_TRUE(started);
  EXPECT_TRUE(service().initialized());
}

TEST_F(AdServiceTest, TheDataFoldersSettingsGoOverTheGamesAndABadOneIsNamed) {
  AdSettings s;
  // load returns an empty string on success and otherwise the message. No ads.json has been
  // written to the data folder yet, so these values are the game's own.
  ASSERT_EQ(AdSettings::load(s), "");
  EXPECT_TRUE(s.houseAds);
  EXPECT_FALSE(s.houseAdList.empty()) << "the game ships its house ads";
  writeFileText(dataDir() + "/ads.json", R"({"fillRate": 0, "houseAds": false})");
  ASSERT_EQ(AdSettings::load(s), "");
  EXPECT_EQ(s.fillRate, 0.0f);
  EXPECT_FALSE(s.houseAds);
  writeFileText(dataDir() + "/ads.json", R"({"fillRate": 2})");
  EXPECT_NE(AdSettings::load(s).find("\"fillRate\" is 2"), std::string::npos);
  // Setting names are case-sensitive, and an unknown one is an error rather than being skipped, so
  // a misspelt setting is noticed.
  writeFileText(dataDir() + "/ads.json", R"({"fillrate": 0})");
  EXPECT_NE(AdSettings::load(s).find("unknown setting \"fillrate\""), std::string::npos);
}

}  // namespace
}  // namespace gs::test
