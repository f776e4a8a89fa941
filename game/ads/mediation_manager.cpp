// MediationManager: the banner, one interstitial and one rewarded video.
#include "game/ads/mediation_manager.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/ads/ad_consent.h"
#include "game/ads/ad_policy.h"
#include "game/progress/game_controller.h"

namespace gs {

// Keeps one manager alive across scenes and runs its ads through the ad service. Once the service
// is ready, onStart requests the banner, the interstitial and the rewarded video. Each of these
// requests replaces the ad object, attaches callbacks and then loads, and the callbacks keep the
// cycle going: a failed load goes through retry and retryAfter back to the same request, and
// closing a full-screen ad requests the next one. The medium rectangle is outside this cycle and
// is loaded only when RequestNativeBanner is called.
GS_REGISTER_COMPONENT(MediationManager)

namespace {
// Coins credited per earned reward, whatever amount the service reports; that amount is only
// logged.
constexpr int kRewardedPayout = 100;
}

void MediationManager::describe(Describe<MediationManager>& d) {
  using M = MediationManager;
  d.field("app_Id", &M::app_Id)
      .field("banner_Id", &M::banner_Id)
      .field("nativeBanner_Id", &M::nativeBanner_Id)
      .field("interstitial_Id", &M::interstitial_Id)
      .field("rewardedVideo_Id", &M::rewardedVideo_Id)
      .op("RequestBanner", &M::RequestBanner)
      .op("RequestNativeBanner", &M::RequestNativeBanner)
      .op("RequestInterstitial", &M::RequestInterstitial)
      .op("RequestAdmobRewarded", &M::RequestAdmobRewarded)
      .op("ShowTopBanner", &M::ShowTopBanner)
      .op("HideTopBanner", &M::HideTopBanner)
      .op("ShowNativeBanner", &M::ShowNativeBanner)
      .op("HideNativeBanner", &M::HideNativeBanner)
      .op("ShowAdmobInterstial", &M::ShowAdmobInterstial)
      .op("ShowAdmobRewardedVideo", &M::ShowAdmobRewardedVideo);
}

void MediationManager::onCreated() {
  // The first manager claims Instance. A later one, for example from a scene that carries its own,
  // finds it taken and destroys its whole object, not just this component.
  if (!Instance) {
    Instance.reset(this);
    gameObject().keepAcrossScenes();
    installAdPolicy(world());
    log("again");
  } else {
    log("not again");
    world().destroy(&gameObject());
  }
}

void MediationManager::onStart() {
  // A surplus manager must not start a second set of ads, even if its destruction has not taken
  // effect yet.
  if (Instance != this) return;
  // Pausing the app behind a full-screen ad concerns iOS only.
  Ref<MediationManager> self(this);
  // The answer may come after this object has gone, so the callback holds a Ref and checks it
  // instead of capturing this. The request methods do the same.
  ads::AdService::get().initialize([self] {
    if (MediationManager* m = self.get()) {
      m->RequestBanner();
      m->RequestInterstitial();
      m->RequestAdmobRewarded();
      // Has to follow RequestBanner, which leaves a first banner hidden.
      m->ShowTopBanner();
    }
  });
}

void MediationManager::onDestroyed() {
  // Without this check the end of a surplus manager would clear the Instance that belongs to the
  // surviving one.
  if (Instance != this) return;
  for (ads::AdPtr* ad : {&bannerView, &nativebannerView, &interstitial, &rewardedAd})
    if (*ad) (*ad)->destroy();
  Instance.reset();
}

// Waits in real time, so the delay does not depend on the game clock, then repeats the request of
// the given kind.
Routine MediationManager::retryAfter(Retry which, float seconds) {
  co_await wait_real_seconds(seconds);
  switch (which) {
    case kBanner: RequestBanner(); ShowTopBanner(); break;
    case kInterstitial: RequestInterstitial(); break;
    default: RequestAdmobRewarded(); break;
  }
}

// Stopping the earlier routine first leaves at most one waiting retry per kind. The wait comes
// from that kind's own backoff, so a failing banner does not delay the rewarded video.
void MediationManager::retry(Retry which) {
  stopRoutine(retry_[which]);
  retry_[which] = startRoutine(retryAfter(which, backoff_[which].failed()));
}

void MediationManager::RequestBanner() {
  // Has to be read before the old banner is destroyed on the next line, after which the test could
  // no longer succeed.
  const bool wasShown = bannerView && !bannerView->destroyed();
  if (bannerView) bannerView->destroy();
  bannerView = ads::AdService::get().createBanner(banner_Id, ads::AdFormat::Banner);
  Ref<MediationManager> self(this);
  bannerView->onLoaded = [self] {
    log("HandleAdLoaded event received");
    if (MediationManager* m = self.get()) m->backoff_[kBanner].succeeded();
  };
  bannerView->onFailedToLoad = [self](const ads::AdError& e) {
    log("HandleFailedToReceiveAd event received with message: " + e.message);
    if (MediationManager* m = self.get()) m->retry(kBanner);
  };
  bannerView->onOpening = [] { log("HandleAdOpened event received"); };
  bannerView->onClosed = [] { log("HandleAdClosed event received"); };
  // Loading starts only after the callbacks are attached, so even an immediate answer reaches
  // them.
  bannerView->load(consentRequest());
  bannerView->hide();
  if (wasShown) bannerView->show();
  log("Show Top Banner");
}

// No callbacks are attached, so a failed load is not retried. The banner stays hidden until
// ShowNativeBanner.
void MediationManager::RequestNativeBanner() {
  if (nativebannerView) nativebannerView->destroy();
  nativebannerView = ads::AdService::get().createBanner(nativeBanner_Id, ads::AdFormat::MediumRectangle);
  nativebannerView->load(consentRequest());
  nativebannerView->hide();
}

void MediationManager::RequestInterstitial() {
  if (interstitial) interstitial->destroy();
  interstitial = ads::AdService::get().createInterstitial(interstitial_Id);
  Ref<MediationManager> self(this);
  interstitial->onLoaded = [self] {
    log("HandleAdLoaded event received");
    if (MediationManager* m = self.get()) m->backoff_[kInterstitial].succeeded();
  };
  interstitial->onOpening = [] { log("HandleAdOpened event received"); };
  interstitial->onFailedToLoad = [self](const ads::AdError& e) {
    log("HandleFailedToReceiveAd event received with message: " + e.message);
    if (MediationManager* m = self.get()) m->retry(kInterstitial);
  };
  // Closing one interstitial starts loading the next, so that it can be ready before the next
  // show.
  interstitial->onClosed = [self] {
    log("HandleAdClosed event received");
    if (MediationManager* m = self.get()) m->RequestInterstitial();
  };
  interstitial->load(consentRequest());
}

void MediationManager::RequestAdmobRewarded() {
  if (rewardedAd) rewardedAd->destroy();
  rewardedAd = ads::AdService::get().createRewarded(rewardedVideo_Id);
  Ref<MediationManager> self(this);
  rewardedAd->onLoaded = [self] {
    log("HandleRewardedAdLoaded event received");
    if (MediationManager* m = self.get()) m->backoff_[kRewarded].succeeded();
  };
  rewardedAd->onFailedToLoad = [self](const ads::AdError& e) {
    log("HandleRewardedAdFailedToLoad event received with message: " + e.message);
    if (MediationManager* m = self.get()) m->retry(kRewarded);
  };
  rewardedAd->onOpening = [] { log("HandleRewardedAdOpening event received"); };
  rewardedAd->onFailedToShow = [](const ads::AdError& e) {
    log("HandleRewardedAdFailedToShow event received with message: " + e.message);
  };
  rewardedAd->onUserEarnedReward = [](const ads::AdReward& r) {
    logs("HandleUserEarnedReward event received for ", r.amount, " ", r.type);
    // Paid when the service reports an earned reward, not on closing, so a video closed without
    // one pays nothing. A balance of 250 becomes 350 and is saved at once; without a
    // GameController nothing is credited.
    if (GameController* gc = GameController::instance.get()) {
      gc->coinMoney += kRewardedPayout;
      gc->Save();
    }
  };
  rewardedAd->onClosed = [self] {
    log("HandleRewardedAdClosed event received");
    if (MediationManager* m = self.get()) m->RequestAdmobRewarded();
  };
  rewardedAd->load(consentRequest());
}

// Does nothing until the first RequestBanner has created a banner.
void MediationManager::ShowTopBanner() {
  if (bannerView) bannerView->show();
}
void MediationManager::HideTopBanner() {
  if (bannerView) bannerView->hide();
}
void MediationManager::ShowNativeBanner() {
  if (nativebannerView) nativebannerView->show();
}
void MediationManager::HideNativeBanner() {
  if (nativebannerView) nativebannerView->hide();
}

// A loaded ad is shown and one still loading is left alone. In the remaining cases a new request
// starts at once, without waiting for the backoff, and nothing is shown by this call.
void MediationManager::ShowAdmobInterstial() {
  if (interstitial && interstitial->isLoaded()) interstitial->show();
  else if (!interstitial || !interstitial->isLoading()) RequestInterstitial();
}

// Follows the same three cases as the interstitial. The caller gets no result; the coins arrive
// through onUserEarnedReward.
void MediationManager::ShowAdmobRewardedVideo() {
  if (rewardedAd && rewardedAd->isLoaded()) rewardedAd->show();
  else if (!rewardedAd || !rewardedAd->isLoading()) RequestAdmobRewarded();
}

}  // namespace gs
