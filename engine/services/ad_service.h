// The advertising service, offline: the shape of a mobile ad SDK with
// mediation (start, load, show, close, reward, failure callbacks), whose ads
// are the game's own house ads (its weapons, missions and tasks) drawn as
// full-screen panels with a close button after a short countdown; a
// rewarded one pays only when watched to its end. The banner is a strip
// centred at the foot of the screen, clear of the screens' buttons.
//
// Loads are asynchronous: each fills or fails after `loadSeconds` of real
// time, by `fillRate`. Every callback is delivered on the frame loop, in
// the service's turn after the frame's updates, never inside the call that
// caused it; an ad destroyed before its turn hears nothing more, and one
// replaced inside its own callback lives until that callback returns.
// The game decides when full-screen ads and the banner may show (never
// during play): a show refused fails to show, a banner refused stays hidden.
//
// Settings: content/settings/ads.json, then the data folder's ads.json
// over it (a tester's switch: {"fillRate": 0} makes every load fail,
// {"houseAds": false} turns the house ads off).
//
// Depends on engine/core (world, prefs, paths, random), engine/ui.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/random.h"
#include "engine/core/world.h"

namespace gs {

class SceneObject;

namespace ads {

struct AdRequest {
  std::vector<std::string> keywords;
  std::map<std::string, std::string> extras;  // "npa": "1" asks for non-personalised ads
};

struct AdError {
  std::string message;
};

// The SDK's own reward of a rewarded ad (the game decides what it pays).
struct AdReward {
  std::string type;
  double amount = 0;
};

enum class AdFormat { Interstitial, Rewarded, Banner, MediumRectangle };

// A house ad: what the panel says.
struct HouseAd {
  std::string kind;      // "weapon", "mission" or "task"
  std::string headline;  // "THE SHOTGUN"
  std::string body;      // "Two barrels. One street. Buy it in the shop."
};

struct AdSettings {
  bool houseAds = true;           // false: nothing fills
  float fillRate = 1.0f;          // share of loads that fill [Limit: 0..1]
  float loadSeconds = 1.0f;       // real seconds a load takes [Limit: 0..30]
  float showFailRate = 0.0f;      // share of shows that fail [Limit: 0..1]
  float closeAfterSeconds = 3.0f; // before a full-screen ad can be closed [Limit: 0..30]
  float rewardedSeconds = 8.0f;   // a rewarded ad's length [Limit: > 0]
  std::string rewardType = "coins";
  double rewardAmount = 10;       // the SDK's reward, reported to the game
  std::vector<HouseAd> houseAdList;

  // content/settings/ads.json under the data folder's ads.json; "" or what
  // is wrong (the settings then stay as they were read up to the fault).
  static std::string load(AdSettings& out);
};

class Ad;
using AdPtr = std::shared_ptr<Ad>;

class Ad : public std::enable_shared_from_this<Ad> {
 public:
  Ad(AdFormat format, std::string unitId) : format_(format), unitId_(std::move(unitId)) {}

  std::function<void()> onLoaded;
  std::function<void(const AdError&)> onFailedToLoad;
  std::function<void()> onOpening;
  std::function<void()> onClosed;
  std::function<void(const AdError&)> onFailedToShow;
  std::function<void(const AdReward&)> onUserEarnedReward;

  AdFormat format() const { return format_; }
  const std::string& unitId() const { return unitId_; }
  void load(const AdRequest& request);
  bool isLoaded() const { return loaded_; }
  bool isLoading() const { return loading_; }
  // Full-screen ads: shows the loaded ad. Banners: shows the strip.
  void show();
  // Banners: hides the strip (it stays loaded).
  void hide();
  // No callback of this ad is delivered after this.
  void destroy();
  bool destroyed() const { return destroyed_; }
  // The house ad it fills with, once loaded.
  const HouseAd& creative() const { return creative_; }

 private:
  friend class AdService;
  AdFormat format_;
  std::string unitId_;
  bool loaded_ = false;
  bool loading_ = false;
  bool destroyed_ = false;
  bool shownWanted_ = false;  // banners: shown unless the game refuses
  HouseAd creative_;
};

class AdService final : public WorldSystem {
 public:
  explicit AdService(World& world);
  ~AdService() override;

  // The service of the current world (made on first use).
  static AdService& get();

  AdPtr createInterstitial(std::string unitId);
  AdPtr createRewarded(std::string unitId);
  AdPtr createBanner(std::string unitId, AdFormat size = AdFormat::Banner);

  // Starts the service; `done` runs on the frame loop once it has.
  void initialize(std::function<void()> done);
  bool initialized() const { return initialized_; }
  void setPartnerConsent(bool accepted, std::string messageVersion);
  struct PartnerConsent {
    bool accepted = false;
    std::string messageVersion;
  };
  std::optional<PartnerConsent> partnerConsent() const { return partnerConsent_; }

  void setSettings(AdSettings settings) { settings_ = std::move(settings); }
  const AdSettings& settings() const { return settings_; }
  // Whether a full-screen ad, or the banner, may show now.
  void setPolicy(std::function<bool()> fullScreenAllowed, std::function<bool()> bannerAllowed);

  // Every request made, in order (for tests and the log of a run).
  struct RequestRecord {
    std::string unitId;
    AdFormat format;
    AdRequest request;
  };
  const std::vector<RequestRecord>& requests() const { return requests_; }

  // The full-screen ad on screen, if any, and its panel.
  Ad* showing() const { return showing_.get(); }
  SceneObject* panel() const { return panel_.get(); }
  // Seconds until the shown ad can be closed (0 once it can).
  float closeCountdown() const;
  // Presses the panel's close button (as the player does, once it shows).
  void pressClose();
  SceneObject* bannerStrip() const { return bannerStrip_.get(); }

  void animate(float frameSeconds) override;
  // The game may let the banner show in one scene and not in the next.
  void sceneLoaded(const Scene&) override { refreshBanner(); }

 private:
  friend class Ad;
  struct Pending {
    std::weak_ptr<Ad> ad;
    double dueAt;  // real seconds of the service's clock
    std::function<void(Ad&)> deliver;
  };
  void schedule(const AdPtr& ad, double delay, std::function<void(Ad&)> deliver);
  void load(Ad& ad, const AdRequest& request);
  void show(Ad& ad);
  void close();
  void refreshBanner();
  const HouseAd& nextCreative();

  World& world_;
  AdSettings settings_;
  RandomSource random_{0xad5};
  double clock_ = 0;
  bool initialized_ = false;
  std::optional<PartnerConsent> partnerConsent_;
  std::function<bool()> fullScreenAllowed_, bannerAllowed_;
  std::vector<Pending> pending_;
  std::vector<std::function<void()>> startCalls_;
  std::vector<RequestRecord> requests_;
  std::vector<std::weak_ptr<Ad>> banners_;
  AdPtr showing_;
  double shownAt_ = 0;
  bool rewardPaid_ = false;
  Ref<SceneObject> panel_;
  Ref<SceneObject> bannerStrip_;
  std::size_t nextCreative_ = 0;
};

}  // namespace ads
}  // namespace gs
