// [Ads][AdmobManager] Every ad moment with the service filling, failing to
// load and failing to show: the way on comes after the ad, or at once, and
// never from a load alone; a failed load is asked for again after a growing
// wait; the rewarded ads pay once, only when watched to their end; the live
// manager is a weak link.
#include <gtest/gtest.h>

#include "ads_fixture.h"
#include "game/progress/game_data_record.h"
#include "tests/support/test_files.h"

namespace gs::test {
namespace {

int savedCoins() {
  serial::Result<GameData> r = GameDataRecord::read(readFileBytes(GameController::saveFilePath()));
  return r.ok() ? r.value().getCoins() : -1;
}

TEST_F(AdsTest, EveryAdMomentGoesOnWhetherTheAdFillsFailsToLoadOrFailsToShow) {
  struct Moment {
    const char* name;
    void (AdmobManager::*show)();
    const char* scene;  // where it goes on to; "" for nowhere
    int slides;         // slides into the reward panel
  };
  const Moment moments[] = {
      {"level selection", &AdmobManager::ShowLevelSelectionInterstitialAd, "SelectLevel", 0},
      {"reward panel", &AdmobManager::ShowRewardIntrestitial, "", 1},
      {"mission", &AdmobManager::LevelPlayIntrestitial, "Environment", 0},
      {"level end", &AdmobManager::ShowLevelFPAD, "", 0},
  };
  struct Service {
    const char* name;
    float fillRate, showFailRate;
    bool shows;
  };
  const Service services[] = {{"fills", 1, 0, true}, {"fails to load", 0, 0, false}, {"fails to show", 1, 1, false}};
  for (const Moment& m : moments) {
    for (const Service& s : services) {
      SCOPED_TRACE(std::string(m.name) + ", " + s.name);
      setFill(s.fillRate, s.showFailRate);
      loading->gameObject().setActive(false);
      world.destroyNow(&loading->gameObject());
      loading = &world.create("Loading").addComponent<LoadingScreenManager>();
      loading->minimumSeconds = 10;
      menu->slides = 0;
      AdmobManager& ads = addManager();
      run(2.0f);
      EXPECT_EQ(wentTo(), "") << "a load alone never moves on";
      EXPECT_EQ(menu->slides, 0);

      (ads.*m.show)();
      run(0.2f);
      if (s.shows) {
        EXPECT_NE(service().showing(), nullptr);
        EXPECT_EQ(wentTo(), "") << "not before the ad has closed";
        watchAndClose(1.0f);
        EXPECT_EQ(service().showing(), nullptr);
      }
      EXPECT_EQ(wentTo(), m.scene);
      EXPECT_EQ(menu->slides, m.slides);
      world.destroyNow(&ads.gameObject());
    }
  }
}

TEST_F(AdsTest, AFailedLoadIsAskedForAgainAfterAGrowingWait) {
  setFill(0);
  addManager();
  auto attempts = [&] {
    int n = 0;
    for (const auto& r : service().requests())
      if (r.unitId == manager->adIntrestitialId) ++n;
    return n;
  };
  EXPECT_EQ(attempts(), 4) << "the four interstitials, once each";
  run(60.0f);
  // Waits of 2, 4, 8 and 16 s after loads of 0.5 s: five tries each in a minute.
  EXPECT_EQ(attempts(), 4 * 5);
  setFill(1);
  run(40.0f);
  EXPECT_TRUE(manager->isShowLevelSelectionIntrestitialLoaded()) << "a later try fills";
  EXPECT_EQ(wentTo(), "");
}

TEST_F(AdsTest, ARewardedAdPaysOnceWhenWatchedAndNothingWhenClosedEarly) {
  AdmobManager& ads = addManager();
  ads.ShowCoinsRewardAd();
  EXPECT_EQ(service().showing(), nullptr) << "the first press starts a load and shows nothing";
  run(0.6f);
  EXPECT_TRUE(logged("Rewarded Ad Loaded successfull "));

  ads.ShowCoinsRewardAd();
  watchAndClose(1.2f);
  EXPECT_EQ(gc->coinMoney, 0) << "closed before its end";

  ads.ShowCoinsRewardAd();
  run(0.6f);
  ads.ShowCoinsRewardAd();
  watchAndClose(3.2f);
  EXPECT_EQ(gc->coinMoney, 100);
  EXPECT_EQ(savedCoins(), 100) << "and saved";
  EXPECT_TRUE(logged("Coins Earned house-rewarded   10"));
  EXPECT_TRUE(logged("Rewarded Ad Closed event received")) << "the paid ad closes before it is replaced";
  EXPECT_FALSE(ads.CoinwardedAd->isLoaded()) << "a fresh, unloaded coin ad waits for the next press";
  run(5.0f);
  EXPECT_EQ(gc->coinMoney, 100) << "paid once";

  ads.ShowMedalRewardAd();
  EXPECT_EQ(service().requests().back().request.keywords, std::vector<std::string>{"a3p"});
  run(0.6f);
  ads.ShowMedalRewardAd();
  watchAndClose(3.2f);
  EXPECT_EQ(gc->TotalMedals, 100);
}

TEST_F(AdsTest, ARewardedAdThatCannotLoadSaysSoForFiveSecondsAndPaysNothing) {
  SceneObject& panel = world.create("Not Ready");
  panel.setActive(false);
  AdmobManager& ads = addManager();
  ads.AdsNotReady.reset(&panel);
  setFill(0);
  ads.ShowCoinsRewardAd();
  run(0.6f);
  EXPECT_TRUE(logged("Rewarded Ad Failed To Load: No fill"));
  EXPECT_TRUE(panel.activeSelf());
  run(5.0f);
  EXPECT_FALSE(panel.activeSelf());
  EXPECT_EQ(gc->coinMoney, 0);
}

TEST_F(AdsTest, TheLiveManagerReadsNullOnceItsSceneIsGone) {
  AdmobManager& first = addManager();
  EXPECT_EQ(AdmobManager::admanager.get(), &first);
  SceneObject& second = world.create("Later Ads");
  AdmobManager& later = second.addComponent<AdmobManager>();
  EXPECT_EQ(AdmobManager::admanager.get(), &first) << "a new one registers only when none is alive";
  world.destroyNow(&first.gameObject());
  EXPECT_EQ(AdmobManager::admanager.get(), nullptr);
  world.destroyNow(&later.gameObject());
  run(2.0f);  // the destroyed managers' ads answer nobody
}

}  // namespace
}  // namespace gs::test
