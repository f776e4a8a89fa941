// AdmobManager: the ads of a menu or mission scene. Four interstitials
// (before level selection, before the reward panel, before a mission, at a
// mission's end) and two rewarded ads (100 coins, 100 medals), on the
// offline ad service (engine/services/ad_service.h), and the consent switch.
//
// An interstitial's continuation (into level selection, the reward panel or
// the mission) runs only once its show was asked for: when it closes, when
// it fails to show, or at once when it was not ready. A load that fails
// leaves the slot empty and is asked for again after a wait that grows with
// each failure. Every request carries the consent as it stands
// (ad_consent.h). A rewarded ad pays when the service says it was watched
// to the end, and its slot gets a new ad once it has closed.
//
// Scene data:
//   {"type": "AdmobManager", "adIntrestitialId": "house-interstitial",
//    "adRewardedAdId": "house-rewarded", "RewardScreen": "rewardPanel",
//    "RewardScreentxt": "rewardText", "AdsNotReady": "notReadyPanel",
//    "AdNotReady": "notReadyText"}
//
// Depends on engine/services (ad service, loading screen), engine/ui,
// game/progress (GameController) and ad_consent.h, ad_policy.h, ad_backoff.h.
#pragma once

#include <string>

#include "engine/core/description.h"
#include "engine/core/event.h"
#include "engine/services/ad_service.h"
#include "game/ads/ad_backoff.h"

namespace gs {

class LoadingScreenManager;
class Text;

class AdmobManager final : public Component {
  GS_COMPONENT(AdmobManager, Component)

 public:
  static void describe(Describe<AdmobManager>& d);

  Ref<LoadingScreenManager> LoadingScreenManager_;
  Ref<Component> MainMenueAnim;  // the main menu's MM_Animation; none in missions
  // The live manager; a weak link, so it reads null once its scene is gone.
  static inline Ref<AdmobManager> admanager;
  Event<> onLevelAdFailedToLoadEvent, onLevelIntretitialAdClosed, onLevelAdFailedToShowEvent;
  static inline Ref<AdmobManager> Instance;
  Event<> onRewardAdFailedToLoadEvent;
  Event<> onRewardIntretitialAdClosed, onRewardAdFailedToShowEvent, OnAdClosedEvent;
  Event<> OnAdFailedToLoadEvent;
  Event<> OnAdFailedToShowEvent;
  Ref<Text> RewardScreentxt;
  Ref<Text> AdNotReady;
  Ref<SceneObject> RewardScreen;
  Ref<SceneObject> AdsNotReady;
  std::string adRewardedAdId = "house-rewarded";
  std::string adIntrestitialId = "house-interstitial";
  ads::AdPtr MedalsrewardedAd, CoinwardedAd;
  ads::AdPtr _LevelSelectionInterstitialAd, _OpenRewardInterstitialAd, _OpenLevelInterstitialAd,
      _LevelFPInterstitialAd;
  int npavalue = 1;  // the consent's "npa" as of the last request
  std::string v;
  // The scene a chosen mission opens in, after the pre-mission ad (tests play the small test town).
  std::string missionScene = "Environment";

  // Shows.
  void ShowLevelSelectionInterstitialAd();
  bool isShowLevelSelectionIntrestitialLoaded() const;
  void ShowRewardIntrestitial();
  void LevelPlayIntrestitial();
  void ShowLevelFPAD();
  void ShowCoinsRewardAd();
  void ShowMedalRewardAd();
  void LoadCoinAd();
  void LoadMedalAd();
  void ReQuestCoinsAd();
  void ReQuestMedalsAd();
  void ClearVideoCache();
  // Consent.
  void OnValueChanged(bool val);
  void AcceptConsenty();
  // Interstitial continuations.
  void calu();
  void rewardAdCalled();
  void LevelOpenAd();
  // Rewarded ads' callbacks.
  void OnRewardedAdLoaded();
  void OnRewardedAdFailedToLoad(std::string error);
  void OnRewardedAdOpening();
  void RewardedAdFailedToShow(std::string error);
  void OnRewardedAdClosed();
  void CoinsEarned(std::string sender, double amount);
  void MedalsEarned(std::string sender, double amount);
  // The reward panel for 5 s, or (without an amount) the not-ready panel.
  Routine RewardText(std::string GoalText, int amount);
  Routine RewardText(std::string GoalText);

  void onCreated() override;
  void onStart() override;
  void onDestroyed() override;

  // The six ads, in the order they are made.
  enum class Slot { LevelSelection, OpenReward, OpenLevel, LevelEnd, Count };

 private:
  struct SlotState {
    bool continueAfterShow = false;  // a show was asked for
    AdBackoff backoff;
    RoutineHandle retry;
  };
  ads::AdPtr& slot(Slot s);
  void RequestInterstitial(Slot s);
  void requestAgain(Slot s);
  void showInterstitial(Slot s);
  void continueAfter(Slot s);
  Routine retryAfter(Slot s, float seconds);
  Routine showNextFrame(Slot s);
  ads::AdPtr makeRewarded(bool coins);
  void loadRewarded(bool coins);
  void showRewarded(bool coins);
  void loadScene(const char* name);

  SlotState slots_[static_cast<int>(Slot::Count)];
  bool coinAdSpent_ = false;
  RoutineHandle rewardPanel_;
};

}  // namespace gs
