// How the ad service's house ads look: the full-screen panel of an
// interstitial or rewarded ad (what it advertises, a countdown, then a close
// button; for a rewarded one, how much is left to watch) and the banner
// strip centred at the foot of the screen. Both are interface objects kept across
// scene changes, above everything else, and taking every touch while shown.
// Depends on engine/core and engine/ui.
#pragma once

#include <functional>

#include "engine/core/description.h"

namespace gs {

class Button;
class Image;
class Text;

namespace ads {

struct HouseAd;

// Holds the parts of a house-ad panel or banner strip the service updates.
class HouseAdView final : public Component {
  GS_COMPONENT(HouseAdView, Component)

 public:
  Ref<Text> headline;
  Ref<Text> countdown;
  Ref<Button> closeButton;
  Ref<Image> progressFill;
  Ref<Text> progressText;
};

// The close button's label, which the player (and the bot) looks for.
inline constexpr const char* kCloseLabel = "CLOSE";

SceneObject& makeHouseAdPanel(World& world, const HouseAd& ad, bool rewarded, std::function<void()> onClose);
// `closeIn`: seconds before it can be closed; `watched`: share of a
// rewarded ad seen [0, 1]; `rewardEarned`: it was watched to its end.
void updateHouseAdPanel(SceneObject& panel, float closeIn, float watched, bool rewardEarned);

SceneObject& makeBannerStrip(World& world);
void updateBannerStrip(SceneObject& strip, const HouseAd& ad);

}  // namespace ads
}  // namespace gs
