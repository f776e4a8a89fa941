// MediationManager: the one long-lived ad component. Once the ad service has
// started it loads the top banner, one interstitial and one rewarded video
// and shows the top banner (which the service keeps off mission scenes).
// A failed load is asked for again after a growing wait; the rewarded video
// pays 100 coins when watched to its end; the medium-rectangle banner has
// its own unit; every request carries the player's consent.
//
// Scene data:
//   {"type": "MediationManager", "banner_Id": "house-banner",
//    "nativeBanner_Id": "house-medium", "interstitial_Id": "house-interstitial",
//    "rewardedVideo_Id": "house-rewarded"}
//
// Depends on engine/services (ad service), game/progress (GameController)
// and ad_consent.h, ad_policy.h, ad_backoff.h.
#pragma once

#include <string>

#include "engine/core/description.h"
#include "engine/services/ad_service.h"
#include "game/ads/ad_backoff.h"

namespace gs {

class MediationManager final : public Component {
  GS_COMPONENT(MediationManager, Component)

 public:
  static void describe(Describe<MediationManager>& d);

  std::string app_Id;  // not read
  std::string banner_Id = "house-banner";
  std::string nativeBanner_Id = "house-medium";
  std::string interstitial_Id = "house-interstitial";
  std::string rewardedVideo_Id = "house-rewarded";
  static inline Ref<MediationManager> Instance;
  ads::AdPtr bannerView, nativebannerView, interstitial, rewardedAd;

  void RequestBanner();
  void RequestNativeBanner();
  void RequestInterstitial();
  void RequestAdmobRewarded();
  void ShowTopBanner();
  void HideTopBanner();
  void ShowNativeBanner();
  void HideNativeBanner();
  void ShowAdmobInterstial();
  void ShowAdmobRewardedVideo();

  void onCreated() override;
  void onStart() override;
  void onDestroyed() override;

 private:
  enum Retry { kBanner, kInterstitial, kRewarded, kRetries };
  Routine retryAfter(Retry which, float seconds);
  void retry(Retry which);
  AdBackoff backoff_[kRetries];
  RoutineHandle retry_[kRetries];
};

}  // namespace gs
