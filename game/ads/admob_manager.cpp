// AdmobManager: interstitials at the game's moments, rewarded ads, consent.
#include "game/ads/admob_manager.h"

#include "engine/core/log.h"
#include "engine/core/prefs.h"
#include "engine/core/world.h"
#include "engine/services/loading_screen.h"
#include "engine/ui/text.h"
#include "game/ads/ad_consent.h"
#include "game/ads/ad_policy.h"
#include "game/progress/game_controller.h"
#include "game/progress/preference_keys.h"

namespace gs {

// Drives interstitial and rewarded ads through callbacks on the ad service. An interstitial slot
// goes from request to load to show and back to a fresh request, while its SlotState carries the
// pending continuation, the backoff and the retry routine between those steps. Rewarded ads are
// created up front but load only when a button asks for one; a payout raises a GameController
// total and opens a timed panel. The callbacks hold a Ref to the component and check it, because
// an ad can report after the component is gone.
GS_REGISTER_COMPONENT(AdmobManager)

namespace {
// Both the credited sum and the panel text use this constant, so they cannot differ.
constexpr int kRewardedPayout = 100;
constexpr float kPanelSeconds = 5.0f;
constexpr const char* kNotReadyText = "Video Ad Is Not Ready Yet...";
constexpr const char* kPartnerConsentVersion = "1.0.0";
}  // namespace

void AdmobManager::describe(Describe<AdmobManager>& d) {
  using A = AdmobManager;
  // Scene data refers to these strings, so they must stay as they are even if a member is renamed.
  d.field("LoadingScreenManager_", &A::LoadingScreenManager_)
      .field("MainMenueAnim", &A::MainMenueAnim)
      .field("onLevelAdFailedToLoadEvent", &A::onLevelAdFailedToLoadEvent)
      .field("onLevelIntretitialAdClosed", &A::onLevelIntretitialAdClosed)
      .field("onLevelAdFailedToShowEvent", &A::onLevelAdFailedToShowEvent)
      .field("onRewardAdFailedToLoadEvent", &A::onRewardAdFailedToLoadEvent)
      .field("onRewardIntretitialAdClosed", &A::onRewardIntretitialAdClosed)
      .field("onRewardAdFailedToShowEvent", &A::onRewardAdFailedToShowEvent)
      .field("OnAdClosedEvent", &A::OnAdClosedEvent)
      .field("OnAdFailedToLoadEvent", &A::OnAdFailedToLoadEvent)
      .field("OnAdFailedToShowEvent", &A::OnAdFailedToShowEvent)
      .field("RewardScreentxt", &A::RewardScreentxt)
      .field("AdNotReady", &A::AdNotReady)
      .field("RewardScreen", &A::RewardScreen)
      .field("AdsNotReady", &A::AdsNotReady)
      .field("adRewardedAdId", &A::adRewardedAdId)
      .field("adIntrestitialId", &A::adIntrestitialId)
      .field("npavalue", &A::npavalue)
      .field("v", &A::v)
      .field("missionScene", &A::missionScene)
      .op("ShowLevelSelectionInterstitialAd", &A::ShowLevelSelectionInterstitialAd)
      .op("ShowRewardIntrestitial", &A::ShowRewardIntrestitial)
      .op("LevelPlayIntrestitial", &A::LevelPlayIntrestitial)
      .op("ShowLevelFPAD", &A::ShowLevelFPAD)
      .op("ShowCoinsRewardAd", &A::ShowCoinsRewardAd)
      .op("ShowMedalRewardAd", &A::ShowMedalRewardAd)
      .op("LoadCoinAd", &A::LoadCoinAd)
      .op("LoadMedalAd", &A::LoadMedalAd)
      .op("ReQuestCoinsAd", &A::ReQuestCoinsAd)
      .op("ReQuestMedalsAd", &A::ReQuestMedalsAd)
      .op("ClearVideoCache", &A::ClearVideoCache)
      .op("OnValueChanged", &A::OnValueChanged)
      .op("AcceptConsenty", &A::AcceptConsenty)
      .op("calu", &A::calu)
      .op("rewardAdCalled", &A::rewardAdCalled)
      .op("LevelOpenAd", &A::LevelOpenAd)
      .op("OnRewardedAdLoaded", &A::OnRewardedAdLoaded)
      .op("OnRewardedAdFailedToLoad", &A::OnRewardedAdFailedToLoad)
      .op("OnRewardedAdOpening", &A::OnRewardedAdOpening)
      .op("RewardedAdFailedToShow", &A::RewardedAdFailedToShow)
      .op("OnRewardedAdClosed", &A::OnRewardedAdClosed);
}

// ---------------------------------------------------------------- start

void AdmobManager::onCreated() {
  // The first manager claims the link and a later one leaves it alone; onDestroyed therefore
  // clears it only when it points to the component being destroyed.
  if (!admanager) admanager.reset(this);
  installAdPolicy(world());
}

void AdmobManager::onStart() {
  // 1. The scene's loading screen and main-menu animation.
  if (!LoadingScreenManager_) LoadingScreenManager_.reset(world().findObjectOfType<LoadingScreenManager>());
  // The type is looked up by name, so no menu header is needed. Where the type or an active object
  // carrying it is absent, the link stays empty and rewardAdCalled does nothing.
  if (!MainMenueAnim)
    if (const ComponentType* anim = ComponentType::find("MM_Animation"))
      world().forEachObject([&](SceneObject& o) {
        // An object without the component leaves the link empty, so the search goes on; after the
        // first match the guard skips the rest.
        if (!MainMenueAnim && o.activeInHierarchy()) MainMenueAnim.reset(o.getComponent(*anim));
      });
  // 2. The consent as it stands.
  npavalue = npaOf(adConsent());
  // 3. The service.
  ads::AdService& service = ads::AdService::get();
  service.initialize({});
  // 4. The mediation partner's consent.
  const bool partnerAccepted = PlayerPrefs::GetInt(prefkey::kVungle) == 1;
  if (partnerAccepted) log("Vungle Accepted");
  // Set before the first requests go out below. A stored partner answer of 1 does not count alone:
  // with personalised ads refused, false is sent.
  service.setPartnerConsent(partnerAccepted && adConsent() == AdConsent::Personalised, kPartnerConsentVersion);
  // 5. The interstitials, then the rewarded ads.
  for (Slot s : {Slot::LevelSelection, Slot::OpenReward, Slot::OpenLevel, Slot::LevelEnd}) RequestInterstitial(s);
  // These two calls only create the rewarded ads; loading waits for loadRewarded.
  ReQuestCoinsAd();
  ReQuestMedalsAd();
}

void AdmobManager::onDestroyed() {
  // A slot can be null here, for example after ClearVideoCache, hence the check before destroy.
  for (ads::AdPtr* ad : {&_LevelSelectionInterstitialAd, &_OpenRewardInterstitialAd, &_OpenLevelInterstitialAd,
                         &_LevelFPInterstitialAd, &CoinwardedAd, &MedalsrewardedAd})
    if (*ad) (*ad)->destroy();
  if (admanager == this) admanager.reset();
}

// ---------------------------------------------------------------- interstitials

ads::AdPtr& AdmobManager::slot(Slot s) {
  // Returns a reference to the member, so RequestInterstitial can put a new ad in the slot through
  // it. LevelEnd takes the default branch.
  switch (s) {
    case Slot::LevelSelection: return _LevelSelectionInterstitialAd;
    case Slot::OpenReward: return _OpenRewardInterstitialAd;
    case Slot::OpenLevel: return _OpenLevelInterstitialAd;
    default: return _LevelFPInterstitialAd;
  }
}

void AdmobManager::RequestInterstitial(Slot s) {
  SlotState& state = slots_[static_cast<int>(s)];
  // Cancels a retry that is still waiting; otherwise it would fire later and destroy the ad
  // requested now.
  stopRoutine(state.retry);
  ads::AdPtr& ad = slot(s);
  if (ad) ad->destroy();
  ad = ads::AdService::get().createInterstitial(adIntrestitialId);
  Ref<AdmobManager> self(this);
  // A successful load resets the wait, so the next failure starts again from the shortest one.
  ad->onLoaded = [self, s] {
    if (AdmobManager* m = self.get()) m->slots_[static_cast<int>(s)].backoff.succeeded();
  };
  ad->onFailedToLoad = [self, s](const ads::AdError& e) {
    AdmobManager* m = self.get();
    if (!m) return;
    // An empty slot, asked for again later; nothing moves on.
    SlotState& st = m->slots_[static_cast<int>(s)];
    // With the default backoff, failures in a row wait 2, 4, 8, 16, 32 and 64 s, then 120 s each
    // time, because the doubled 128 is capped.
    st.retry = m->startRoutine(m->retryAfter(s, st.backoff.failed()));
  };
  ad->onClosed = [self, s] {
    if (AdmobManager* m = self.get()) {
      m->continueAfter(s);
      m->RequestInterstitial(s);
    }
  };
  // A failed show takes the same path as a close, so the player still moves on and the slot is
  // filled again.
  ad->onFailedToShow = [self, s](const ads::AdError&) {
    if (AdmobManager* m = self.get()) {
      m->continueAfter(s);
      m->RequestInterstitial(s);
    }
  };
  npavalue = npaOf(adConsent());
  // Loading comes last, so the callbacks are in place whenever the result arrives. The request
  // reads the consent from the store itself; npavalue only records it.
  ad->load(consentRequest());
}

Routine AdmobManager::retryAfter(Slot s, float seconds) {
  co_await wait_real_seconds(seconds);
  RequestInterstitial(s);
}

void AdmobManager::requestAgain(Slot s) {
  const ads::AdPtr& ad = slot(s);
  // A load in progress is left alone, since a new request would destroy that ad and start over. A
  // slot waiting out its backoff is requested at once, which also cancels the wait.
  if (!ad || !ad->isLoading()) RequestInterstitial(s);
}

void AdmobManager::continueAfter(Slot s) {
  SlotState& state = slots_[static_cast<int>(s)];
  if (!state.continueAfterShow) return;
  // Cleared before moving on, so one show leads to one continuation even if a second callback
  // follows.
  state.continueAfterShow = false;
  switch (s) {
    case Slot::LevelSelection: calu(); break;
    case Slot::OpenReward: rewardAdCalled(); break;
    case Slot::OpenLevel: LevelOpenAd(); break;
    // LevelEnd has no continuation: its ad lies over the result screen, and the player stays
    // there.
    default: break;
  }
}

void AdmobManager::showInterstitial(Slot s) {
  ads::AdPtr& ad = slot(s);
  if (ad && ad->isLoaded()) {
    // Set before show(), so a failure reported from inside that call still finds the flag and
    // moves the player on.
    slots_[static_cast<int>(s)].continueAfterShow = true;
    ad->show();
    return;
  }
  // Not ready: the way on is not held up for it.
  switch (s) {
    case Slot::LevelSelection:
      OnAdFailedToLoadEvent.invoke();
      requestAgain(s);
      calu();
      break;
    case Slot::OpenReward:
      onRewardAdFailedToLoadEvent.invoke();
      requestAgain(s);
      rewardAdCalled();
      break;
    case Slot::OpenLevel:
      LevelOpenAd();
      requestAgain(s);
      break;
    default: requestAgain(s); break;
  }
}

void AdmobManager::ShowLevelSelectionInterstitialAd() { showInterstitial(Slot::LevelSelection); }

bool AdmobManager::isShowLevelSelectionIntrestitialLoaded() const {
  return _LevelSelectionInterstitialAd && _LevelSelectionInterstitialAd->isLoaded();
}

void AdmobManager::ShowRewardIntrestitial() { showInterstitial(Slot::OpenReward); }

void AdmobManager::LevelPlayIntrestitial() { showInterstitial(Slot::OpenLevel); }

void AdmobManager::ShowLevelFPAD() {
  // Asked for as the result screen goes up: it shows over that screen, in
  // the next frame, once the mission is over.
  if (_LevelFPInterstitialAd && _LevelFPInterstitialAd->isLoaded()) startRoutine(showNextFrame(Slot::LevelEnd));
  else requestAgain(Slot::LevelEnd);
}

Routine AdmobManager::showNextFrame(Slot s) {
  co_await next_frame();
  // The slot is checked again after the wait, so an ad lost in the meantime leads to a new request
  // instead of a show.
  showInterstitial(s);
}

void AdmobManager::loadScene(const char* name) {
  // Restores normal speed, so a scene entered from a paused or slowed one does not inherit its
  // time scale.
  world().setTimeScale(1.0f);
  // The loading screen is tried first; without one, or when it returns false, the world loads the
  // scene directly.
  if (LoadingScreenManager* screen = LoadingScreenManager_.get(); screen && screen->LoadScene(name)) return;
  world().loadScene(name);
}

void AdmobManager::calu() { loadScene("SelectLevel"); }

void AdmobManager::rewardAdCalled() {
  if (Component* anim = MainMenueAnim.get()) callOperation(*anim, "MenueToReWard");
}

void AdmobManager::LevelOpenAd() { loadScene(missionScene.c_str()); }

// ---------------------------------------------------------------- rewarded ads

ads::AdPtr AdmobManager::makeRewarded(bool coins) {
  ads::AdPtr ad = ads::AdService::get().createRewarded(adRewardedAdId);
  Ref<AdmobManager> self(this);
  // Copied for the reward callback, so the log names the unit this ad was made with even if the
  // field changes later.
  const std::string unit = adRewardedAdId;
  ad->onLoaded = [self] {
    if (AdmobManager* m = self.get()) m->OnRewardedAdLoaded();
  };
  ad->onFailedToLoad = [self](const ads::AdError& e) {
    if (AdmobManager* m = self.get()) m->OnRewardedAdFailedToLoad(e.message);
  };
  ad->onOpening = [self] {
    if (AdmobManager* m = self.get()) m->OnRewardedAdOpening();
  };
  ad->onFailedToShow = [self](const ads::AdError& e) {
    if (AdmobManager* m = self.get()) m->RewardedAdFailedToShow(e.message);
  };
  // Both rewarded ads share one unit id, so the captured `coins` flag, not the id, decides which
  // currency is paid.
  ad->onUserEarnedReward = [self, coins, unit](const ads::AdReward& r) {
    if (AdmobManager* m = self.get()) coins ? m->CoinsEarned(unit, r.amount) : m->MedalsEarned(unit, r.amount);
  };
  ad->onClosed = [self, coins] {
    AdmobManager* m = self.get();
    if (!m) return;
    m->OnRewardedAdClosed();
    // A paid coin ad is replaced once it has closed, not inside its reward.
    if (coins && m->coinAdSpent_) {
      // CoinsEarned sets this flag, so a coin ad closed without a payout keeps its slot as it is.
      // The replacement is not loaded until a button asks for it.
      m->coinAdSpent_ = false;
      m->ReQuestCoinsAd();
    }
  };
  return ad;
}

void AdmobManager::ReQuestCoinsAd() {
  if (CoinwardedAd) CoinwardedAd->destroy();
  CoinwardedAd = makeRewarded(true);
}

void AdmobManager::ReQuestMedalsAd() {
  if (MedalsrewardedAd) MedalsrewardedAd->destroy();
  MedalsrewardedAd = makeRewarded(false);
}

void AdmobManager::loadRewarded(bool coins) {
  ads::AdPtr& ad = coins ? CoinwardedAd : MedalsrewardedAd;
  // A press while it loads waits for that load.
  if (ad && ad->isLoading()) return;
  // Replaces the ad even if one is already loaded. `ad` refers to the member, so it names the new
  // ad from here on.
  coins ? ReQuestCoinsAd() : ReQuestMedalsAd();
  npavalue = npaOf(adConsent());
  ad->load(coins ? consentRequest() : consentRequest({"a3p"}));
}

void AdmobManager::LoadCoinAd() { loadRewarded(true); }
void AdmobManager::LoadMedalAd() { loadRewarded(false); }

void AdmobManager::showRewarded(bool coins) {
  ads::AdPtr& ad = coins ? CoinwardedAd : MedalsrewardedAd;
  // A press on an ad that is not loaded only starts the load; showing it takes another press once
  // it has arrived.
  if (ad && ad->isLoaded()) ad->show();
  else loadRewarded(coins);
}

void AdmobManager::ShowCoinsRewardAd() { showRewarded(true); }
void AdmobManager::ShowMedalRewardAd() { showRewarded(false); }

void AdmobManager::ClearVideoCache() {
  for (ads::AdPtr* ad : {&CoinwardedAd, &MedalsrewardedAd}) {
    if (*ad) (*ad)->destroy();
    // A null slot is valid: the next show or load request creates a new ad for it.
    ad->reset();
  }
}

void AdmobManager::OnRewardedAdLoaded() { log("Rewarded Ad Loaded successfull "); }

void AdmobManager::OnRewardedAdFailedToLoad(std::string error) {
  log("Rewarded Ad Failed To Load: " + error);
  // Stops the earlier timer, which would otherwise run out first and hide the panel before its new
  // five seconds are over.
  stopRoutine(rewardPanel_);
  // Without an amount this picks the overload that opens the not-ready panel.
  rewardPanel_ = startRoutine(RewardText(kNotReadyText));
}

void AdmobManager::OnRewardedAdOpening() { log("Handle Rewarded Ad Opening: "); }

void AdmobManager::RewardedAdFailedToShow(std::string error) { log("Rewarded Ad Failed To Show : " + error); }

void AdmobManager::OnRewardedAdClosed() { log("Rewarded Ad Closed event received"); }

void AdmobManager::CoinsEarned(std::string sender, double amount) {
  logs("Coins Earned ", sender, "   ", amount);
  if (GameController* gc = GameController::instance.get()) {
    // The credit is the fixed payout, and the amount the service reports is only logged: 250 coins
    // become 350 whatever it says.
    gc->coinMoney += kRewardedPayout;
    gc->Save();
  }
  coinAdSpent_ = true;
  stopRoutine(rewardPanel_);
  rewardPanel_ = startRoutine(RewardText("Coins", kRewardedPayout));
}

void AdmobManager::MedalsEarned(std::string sender, double amount) {
  logs("Medals Earned ", sender, "   ", amount);
  if (GameController* gc = GameController::instance.get()) {
    gc->TotalMedals += kRewardedPayout;
    gc->Save();
  }
  stopRoutine(rewardPanel_);
  rewardPanel_ = startRoutine(RewardText("Medals", kRewardedPayout));
}

// The text is taken by value, so the routine owns its copy and does not depend on the caller's
// string.
Routine AdmobManager::RewardText(std::string GoalText, int amount) {
  if (Text* t = RewardScreentxt.get()) t->setText("You Got " + GoalText + " " + std::to_string(amount));
  if (SceneObject* p = RewardScreen.get()) p->setActive(true);
  co_await wait_real_seconds(kPanelSeconds);
  // The reference is resolved again after the wait, because the panel may have been destroyed in
  // the meantime.
  if (SceneObject* p = RewardScreen.get()) p->setActive(false);
}

Routine AdmobManager::RewardText(std::string GoalText) {
  if (Text* t = AdNotReady.get()) t->setText(GoalText + " ");
  if (SceneObject* p = AdsNotReady.get()) p->setActive(true);
  co_await wait_real_seconds(kPanelSeconds);
  if (SceneObject* p = AdsNotReady.get()) p->setActive(false);
}

// ---------------------------------------------------------------- consent

void AdmobManager::OnValueChanged(bool val) {
  log(val ? "GDPR Accepted" : "GDPR Rejected");
  answerAdConsent(val);
  // answerAdConsent has already stored both keys and told the partner, so only this recorded copy
  // is left to refresh.
  npavalue = npaOf(adConsent());
}

void AdmobManager::AcceptConsenty() {
  PlayerPrefs::SetInt(prefkey::kVungle, 1);
  PlayerPrefs::Save();
  ads::AdService::get().setPartnerConsent(true, kPartnerConsentVersion);
}

}  // namespace gs
