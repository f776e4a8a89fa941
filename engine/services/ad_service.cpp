// The offline ad service: loads, shows and callbacks on the frame loop.
#include "engine/services/ad_service.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/core/paths.h"
#include "engine/services/house_ad_view.h"

namespace gs::ads {

namespace {

// Reads the ad settings from JSON, then runs ads on one clock that advances once a frame. An Ad
// keeps its own flags and forwards load and show to the world's AdService, which queues each
// outcome through schedule instead of calling back at once. animate moves the clock, updates or
// ends the full-screen ad, then delivers what has come due, so an event queued earlier in the same
// pass still goes out in it. One full-screen ad at a time holds showing_, from show until close or
// the loss of its panel, while banners share a single strip that refreshBanner works out afresh.
std::string readNumber(const nlohmann::json& j, const char* key, float lo, float hi, float& out) {
  auto it = j.find(key);
  if (it == j.end()) return "";
  if (!it->is_number()) return std::string("\"") + key + "\" must be a number";
  const float v = it->get<float>();
  // Negated so that a NaN, which fails both comparisons, is refused too. On this path out keeps
  // its earlier value.
  if (!(v >= lo && v <= hi))
    return std::string("\"") + key + "\" is " + std::to_string(v) + "; it must lie in " + std::to_string(lo) +
           ".." + std::to_string(hi);
  out = v;
  return "";
}

std::string readSettingsFile(const std::string& path, AdSettings& s) {
  std::optional<std::string> text = readFile(path);
  // A file that cannot be read is no error: the settings keep their values, so either file may be
  // absent.
  if (!text) return "";
  nlohmann::json j = nlohmann::json::parse(*text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) return path + ": not a JSON object";
  for (auto it = j.begin(); it != j.end(); ++it) {
    // A key outside this list is reported, which catches misspellings. "note" is accepted but not
    // read, leaving room for a remark in the file.
    static const char* const known[] = {"houseAds", "fillRate", "loadSeconds", "showFailRate", "closeAfterSeconds",
                                        "rewardedSeconds", "rewardType", "rewardAmount", "houseAdList", "note"};
    if (std::find_if(std::begin(known), std::end(known), [&](const char* k) { return it.key() == k; }) ==
        std::end(known))
      return path + ": unknown setting \"" + it.key() + "\"";
  }
  if (auto it = j.find("houseAds"); it != j.end()) {
    if (!it->is_boolean()) return path + ": \"houseAds\" must be true or false";
    s.houseAds = it->get<bool>();
  }
  float amount = static_cast<float>(s.rewardAmount);
  // The braced list makes all six calls before the loop looks at a result, so with a fillRate of 2
  // the error is returned but a valid loadSeconds beside it is already stored. rewardAmount waits
  // in a local float until the loop has passed.
  for (std::string err : {readNumber(j, "fillRate", 0, 1, s.fillRate), readNumber(j, "loadSeconds", 0, 30, s.loadSeconds),
                          readNumber(j, "showFailRate", 0, 1, s.showFailRate),
                          readNumber(j, "closeAfterSeconds", 0, 30, s.closeAfterSeconds),
                          readNumber(j, "rewardedSeconds", 0.1f, 120, s.rewardedSeconds),
                          readNumber(j, "rewardAmount", 0, 1e6f, amount)})
    if (!err.empty()) return path + ": " + err;
  s.rewardAmount = amount;
  if (auto it = j.find("rewardType"); it != j.end()) {
    if (!it->is_string()) return path + ": \"rewardType\" must be a text";
    s.rewardType = it->get<std::string>();
  }
  if (auto it = j.find("houseAdList"); it != j.end()) {
    if (!it->is_array()) return path + ": \"houseAdList\" must be a list";
    // Entries gather in a separate list, so one bad entry leaves the old list whole. A good list
    // replaces the earlier one; it does not add to it.
    std::vector<HouseAd> list;
    for (const auto& a : *it) {
      if (!a.is_object() || !a.value("headline", nlohmann::json()).is_string() ||
          !a.value("body", nlohmann::json()).is_string() || !a.value("kind", nlohmann::json()).is_string())
        return path + ": each house ad needs a \"kind\", a \"headline\" and a \"body\" text";
      list.push_back({a["kind"].get<std::string>(), a["headline"].get<std::string>(), a["body"].get<std::string>()});
    }
    s.houseAdList = std::move(list);
  }
  return "";
}

}  // namespace

std::string AdSettings::load(AdSettings& out) {
  // The second file overrides only the keys it names, and it is not read at all when the first one
  // has an error.
  if (std::string err = readSettingsFile(contentPath("settings/ads.json"), out); !err.empty()) return err;
  return readSettingsFile(dataDir() + "/ads.json", out);
}

// ---------------------------------------------------------------- ads

void Ad::load(const AdRequest& request) {
  if (!destroyed_) AdService::get().load(*this, request);
}

void Ad::show() {
  if (destroyed_) return;
  if (format_ == AdFormat::Banner || format_ == AdFormat::MediumRectangle) {
    // Only records the wish: a banner still loading appears later, when its load fills and calls
    // refreshBanner.
    shownWanted_ = true;
    AdService::get().refreshBanner();
    return;
  }
  AdService::get().show(*this);
}

void Ad::hide() {
  if (destroyed_) return;
  shownWanted_ = false;
  AdService::get().refreshBanner();
}

void Ad::destroy() {
  if (destroyed_) return;
  destroyed_ = true;
  loaded_ = loading_ = shownWanted_ = false;
  // Looks the service up without creating it, unlike get(), because an ad may be destroyed when no
  // world or service exists.
  if (World* w = World::currentOrNull())
    if (AdService* s = w->findSystem<AdService>()) s->refreshBanner();
}

// ---------------------------------------------------------------- the service

AdService::AdService(World& world) : world_(world) {
  if (std::string err = AdSettings::load(settings_); !err.empty()) log("ADS: " + err);
}

AdService::~AdService() = default;

AdService& AdService::get() { return World::current().system<AdService>(); }

AdPtr AdService::createInterstitial(std::string unitId) {
  return std::make_shared<Ad>(AdFormat::Interstitial, std::move(unitId));
}

AdPtr AdService::createRewarded(std::string unitId) {
  return std::make_shared<Ad>(AdFormat::Rewarded, std::move(unitId));
}

AdPtr AdService::createBanner(std::string unitId, AdFormat size) {
  AdPtr banner = std::make_shared<Ad>(size, std::move(unitId));
  banners_.push_back(banner);
  return banner;
}

void AdService::initialize(std::function<void()> done) {
  startCalls_.push_back([this, done = std::move(done)] {
    initialized_ = true;
    if (done) done();
  });
}

void AdService::setPartnerConsent(bool accepted, std::string messageVersion) {
  partnerConsent_ = PartnerConsent{accepted, std::move(messageVersion)};
}

void AdService::setPolicy(std::function<bool()> fullScreenAllowed, std::function<bool()> bannerAllowed) {
  fullScreenAllowed_ = std::move(fullScreenAllowed);
  bannerAllowed_ = std::move(bannerAllowed);
}

void AdService::schedule(const AdPtr& ad, double delay, std::function<void(Ad&)> deliver) {
  // The queue holds the ad weakly, so waiting for a callback does not keep it alive. A delay of 0
  // means the next delivery pass of animate.
  pending_.push_back({ad, clock_ + delay, std::move(deliver)});
}

const HouseAd& AdService::nextCreative() {
  static const HouseAd kPlain{"task", "GRAVE SHIFT", "The night shift is waiting."};
  if (settings_.houseAdList.empty()) return kPlain;
  // The modulo goes round the list, 0, 1, 2, 0 for three ads, and keeps the index in range if
  // setSettings brings in a shorter one.
  const HouseAd& a = settings_.houseAdList[nextCreative_ % settings_.houseAdList.size()];
  ++nextCreative_;
  return a;
}

void AdService::load(Ad& ad, const AdRequest& request) {
  requests_.push_back({ad.unitId(), ad.format(), request});
  // A repeated load is recorded in requests_ but otherwise ignored while the first is under way,
  // so one wait gives one callback.
  if (ad.loading_) return;
  ad.loading_ = true;
  ad.loaded_ = false;
  // Whether the load fills is settled now, not at delivery, so settings changed during the wait do
  // not alter it.
  const bool fills = settings_.houseAds && random_.value() < settings_.fillRate;
  schedule(ad.shared_from_this(), settings_.loadSeconds, [this, fills](Ad& a) {
    a.loading_ = false;
    if (!fills) {
      if (a.onFailedToLoad) a.onFailedToLoad(AdError{settings_.houseAds ? "No fill" : "House ads are off"});
      return;
    }
    a.loaded_ = true;
    a.creative_ = nextCreative();
    refreshBanner();
    if (a.onLoaded) a.onLoaded();
  });
}

void AdService::show(Ad& ad) {
  auto fail = [this, &ad](std::string why) {
    // Queued even though the answer is known, so that the game's handler does not run inside its
    // own call to show.
    schedule(ad.shared_from_this(), 0, [why](Ad& a) {
      if (a.onFailedToShow) a.onFailedToShow(AdError{why});
    });
  };
  if (!ad.loaded_) return fail("The ad is not loaded");
  if (showing_) return fail("Another ad is on screen");
  if (fullScreenAllowed_ && !fullScreenAllowed_()) return fail("Ads are not shown now");
  if (random_.value() < settings_.showFailRate) return fail("The ad could not be shown");
  // Cleared only once every check has passed: a refused ad stays loaded and can be tried again,
  // while a shown one needs a new load.
  ad.loaded_ = false;
  showing_ = ad.shared_from_this();
  shownAt_ = clock_;
  rewardPaid_ = false;
  panel_.reset(&makeHouseAdPanel(world_, ad.creative(), ad.format() == AdFormat::Rewarded, [this] { close(); }));
  schedule(showing_, 0, [](Ad& a) {
    if (a.onOpening) a.onOpening();
  });
}

float AdService::closeCountdown() const {
  if (!showing_) return 0;
  // With closeAfterSeconds 3 and an ad shown at 10.0, a clock of 11.2 gives 1.8; from 13.0 on it
  // stays 0.
  return static_cast<float>(std::max(0.0, settings_.closeAfterSeconds - (clock_ - shownAt_)));
}

void AdService::pressClose() {
  if (showing_ && closeCountdown() <= 0) close();
}

void AdService::close() {
  // The panel's button calls this directly, so the countdown is tested here as well as in
  // pressClose.
  if (!showing_ || closeCountdown() > 0) return;
  if (SceneObject* p = panel_.get()) world_.destroy(p);
  panel_.reset();
  // The move empties showing_, which lets the next show through. The service's hold ends with this
  // call, so onClosed arrives only if the game still owns the ad.
  AdPtr closed = std::move(showing_);
  schedule(closed, 0, [](Ad& a) {
    if (a.onClosed) a.onClosed();
  });
}

void AdService::refreshBanner() {
  std::erase_if(banners_, [](const std::weak_ptr<Ad>& b) { return b.expired() || b.lock()->destroyed(); });
  // The loop does not stop at a match, so among several eligible banners the one created last is
  // drawn.
  const Ad* shown = nullptr;
  if (!bannerAllowed_ || bannerAllowed_())
    for (const auto& weak : banners_)
      if (AdPtr b = weak.lock(); b && b->shownWanted_ && b->loaded_ && b->format() == AdFormat::Banner) shown = b.get();
  if (!shown) {
    if (SceneObject* strip = bannerStrip_.get()) strip->setActive(false);
    return;
  }
  if (!bannerStrip_) bannerStrip_.reset(&makeBannerStrip(world_));
  updateBannerStrip(*bannerStrip_, shown->creative());
  bannerStrip_->setActive(true);
}

void AdService::animate(float) {
  clock_ += world_.time().unscaledDeltaTime;

  // The ad on screen: its countdown, and a rewarded one's reward at its end.
  if (showing_) {
    if (!panel_) {
      // Its panel went with a scene it did not belong to: the ad is over.
      AdPtr gone = std::move(showing_);
      schedule(gone, 0, [](Ad& a) {
        if (a.onClosed) a.onClosed();
      });
    } else {
      const double watched = clock_ - shownAt_;
      const bool rewarded = showing_->format() == AdFormat::Rewarded;
      // Two seconds into an eight-second ad gives 0.25. The settings files cannot set a length
      // below 0.1, which keeps the divisor above zero.
      const float progress = rewarded ? static_cast<float>(std::min(1.0, watched / settings_.rewardedSeconds)) : 1.0f;
      updateHouseAdPanel(*panel_, closeCountdown(), progress, rewardPaid_);
      if (rewarded && !rewardPaid_ && watched >= settings_.rewardedSeconds) {
        // Set before queuing, so later frames do not pay again. Closing early empties showing_,
        // and this point is then never reached for that ad.
        rewardPaid_ = true;
        const AdReward reward{settings_.rewardType, settings_.rewardAmount};
        schedule(showing_, 0, [reward](Ad& a) {
          if (a.onUserEarnedReward) a.onUserEarnedReward(reward);
        });
      }
    }
  }

  // Callbacks due, in the order they were raised; those raised by them wait
  // for the next frame.
  std::vector<Pending> due;
  for (auto it = pending_.begin(); it != pending_.end();) {
    if (it->dueAt <= clock_) {
      // Due entries leave pending_ before any callback runs, because a callback may call schedule
      // and grow the vector under a live iterator.
      due.push_back(std::move(*it));
      it = pending_.erase(it);
    } else {
      ++it;
    }
  }
  std::vector<std::function<void()>> starts = std::move(startCalls_);
  startCalls_.clear();
  for (auto& start : starts) start();
  for (Pending& p : due) {
    // The ad is held while its callback runs, so that a callback which
    // replaces it (in its slot) does not pull it from under itself.
    AdPtr ad = p.ad.lock();
    // Checked at delivery, so an ad destroyed by an earlier callback in this same pass is skipped.
    if (ad && !ad->destroyed()) p.deliver(*ad);
  }
}

}  // namespace gs::ads
