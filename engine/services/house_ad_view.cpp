// The house ads' panels, built from interface parts.
#include "engine/services/house_ad_view.h"

#include <cmath>

#include "engine/core/world.h"
#include "engine/services/ad_service.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace gs::ads {

// Builds the full-screen ad panel and the banner strip as object trees in code, each under its own
// canvas that outlives scene changes. The make functions leave references to the changing parts in
// a HouseAdView on the root and return that root; the update functions find the view there and
// rewrite only those parts. Both kinds share the one view type, so parts that a kind lacks stay
// unset and are skipped. Make comes first, then an update to fill in the texts left empty.
GS_REGISTER_COMPONENT(HouseAdView)

namespace {

constexpr int kPanelOrder = 900;   // above every screen of the game
constexpr int kBannerOrder = 850;  // above the menus, below a full-screen ad

struct Layout {
  Vec2 anchorMin, anchorMax, position, size;
};

SceneObject& element(World& world, Transform& parent, const char* name, Layout l) {
  SceneObject& o = world.create(name, &parent);
  RectTransform& rt = o.addComponent<RectTransform>();
  rt.anchorMin = l.anchorMin;
  rt.anchorMax = l.anchorMax;
  // The pivot is the centre, so each position below names the middle of a box, not a corner.
  rt.pivot = {0.5f, 0.5f};
  rt.anchoredPosition = l.position;
  rt.sizeDelta = l.size;
  return o;
}

Image& box(World& world, Transform& parent, const char* name, Layout l, Color c) {
  Image& img = element(world, parent, name, l).addComponent<Image>();
  img.color = c;
  return img;
}

Text& label(World& world, Transform& parent, const char* name, Layout l, std::string text, float size, Color c,
            TextAnchor align = TextAnchor::MiddleCenter, bool bold = false) {
  Text& t = element(world, parent, name, l).addComponent<Text>();
  t.text = std::move(text);
  t.fontSize = size;
  t.color = c;
  t.alignment = align;
  t.bold = bold;
  return t;
}

// Anchored to all four corners with no extra size, so it covers its parent whatever the parent's
// size.
const Layout kFill{{0, 0}, {1, 1}, {0, 0}, {0, 0}};

// Both anchors on one point: `size` is then the element's own size and does not stretch with the
// parent.
Layout at(Vec2 anchor, Vec2 position, Vec2 size) { return {anchor, anchor, position, size}; }

// Each kind of house ad has its own colour and line above the headline.
struct Look {
  Color card, accent;
  const char* overline;
};

Look lookOf(const std::string& kind) {
  if (kind == "weapon") return {{0.2f, 0.12f, 0.08f, 1}, {1.0f, 0.62f, 0.2f, 1}, "NEW IN THE SHOP"};
  if (kind == "mission") return {{0.08f, 0.12f, 0.2f, 1}, {0.45f, 0.75f, 1.0f, 1}, "A MISSION AWAITS"};
  // Any other kind, an empty one included, gets this look, so a panel always has colours and an
  // overline.
  return {{0.09f, 0.17f, 0.1f, 1}, {0.55f, 0.95f, 0.45f, 1}, "TASKS TO CLAIM"};
}

SceneObject& overlayCanvas(World& world, const char* name, int order) {
  SceneObject& root = world.create(name);
  // The root survives scene changes, so whoever made it has to remove it.
  root.keepAcrossScenes();
  Canvas& c = root.addComponent<Canvas>();
  c.sortingOrder = order;
  // Sizes in this file are in these units: the 960 by 520 card leaves 160 at each side and 100
  // above and below.
  c.referenceResolution = {1280, 720};
  return root;
}

}  // namespace

SceneObject& makeHouseAdPanel(World& world, const HouseAd& ad, bool rewarded, std::function<void()> onClose) {
  const Look look = lookOf(ad.kind);
  const Color pale{0.94f, 0.92f, 0.86f, 1};
  SceneObject& root = overlayCanvas(world, "House Ad", kPanelOrder);
  HouseAdView& view = root.addComponent<HouseAdView>();
  Transform& t = root.transform();

  box(world, t, "Shade", kFill, {0.01f, 0.01f, 0.02f, 0.94f});
  Transform& card = box(world, t, "Card", at({0.5f, 0.5f}, {0, 0}, {960, 520}), look.card).gameObject().transform();
  // Stretched along the card's top edge: 12 high with its centre 6 below the edge, so it fills
  // exactly the top 12 units.
  box(world, card, "Stripe", {{0, 1}, {1, 1}, {0, -6}, {0, 12}}, look.accent);
  label(world, card, "Ad Mark", at({0, 1}, {60, -40}, {80, 30}), "AD", 20, {0.6f, 0.6f, 0.6f, 1}, TextAnchor::MiddleLeft,
        true);
  label(world, card, "Overline", at({0.5f, 1}, {0, -90}, {860, 40}), look.overline, 26, look.accent,
        TextAnchor::MiddleCenter, true);
  view.headline.reset(&label(world, card, "Headline", at({0.5f, 1}, {0, -170}, {860, 90}), ad.headline, 64, pale,
                             TextAnchor::MiddleCenter, true));
  label(world, card, "Body", at({0.5f, 0.5f}, {0, -20}, {820, 120}), ad.body, 28, pale);
  view.countdown.reset(&label(world, card, "Countdown", at({1, 1}, {-110, -40}, {200, 36}), "", 22,
                              {0.75f, 0.75f, 0.75f, 1}, TextAnchor::MiddleRight));

  // For an ad without a reward both progress references stay unset, and updateHouseAdPanel passes
  // over them.
  if (rewarded) {
    box(world, card, "Progress Back", at({0.5f, 0}, {0, 110}, {760, 18}), {0, 0, 0, 0.6f});
    // Same place and size as its backing, so the fill grows from empty until it covers it.
    Image& fill = box(world, card, "Progress", at({0.5f, 0}, {0, 110}, {760, 18}), look.accent);
    fill.fillMethod = FillMethod::Horizontal;
    fill.fillAmount = 0;
    view.progressFill.reset(&fill);
    view.progressText.reset(&label(world, card, "Progress Text", at({0.5f, 0}, {0, 70}, {760, 36}), "", 22, pale));
  }

  // Nothing here hides the button; the first updateHouseAdPanel does that while there is time left
  // to wait.
  SceneObject& close = element(world, card, "Close", at({1, 0}, {-130, 50}, {200, 60}));
  Image& back = close.addComponent<Image>();
  back.color = {0.12f, 0.12f, 0.14f, 0.95f};
  Button& button = close.addComponent<Button>();
  // A press only calls `onClose`; taking the panel down is left to that callback.
  button.onClick.addListener(std::move(onClose));
  label(world, close.transform(), "Label", kFill, kCloseLabel, 26, pale, TextAnchor::MiddleCenter, true);
  view.closeButton.reset(&button);
  return root;
}

void updateHouseAdPanel(SceneObject& panel, float closeIn, float watched, bool rewardEarned) {
  HouseAdView* view = panel.getComponent<HouseAdView>();
  if (!view) return;
  const bool closable = closeIn <= 0;
  // Switched only when the state differs, so calling this every frame does not set the object
  // active again and again.
  if (Button* b = view->closeButton.get(); b && b->gameObject().activeSelf() != closable)
    b->gameObject().setActive(closable);
  // Rounded up, so 4.2 s reads 5 and the count ends at 1; at 0 the text goes empty as the button
  // appears.
  if (Text* t = view->countdown.get())
    t->setText(closable ? "" : "Close in " + std::to_string(static_cast<int>(std::ceil(closeIn))));
  // Used as given, without clamping, so the caller keeps it within 0 to 1.
  if (Image* fill = view->progressFill.get()) fill->fillAmount = watched;
  if (Text* t = view->progressText.get())
    t->setText(rewardEarned ? "Reward earned!" : "Watch to the end for your reward");
}

// The strip is centred at the foot of the screen, where the menus, the shop,
// level selection and the prize panels keep no button: across the top it
// lay over BACK and STORE (and took their taps), centred at the top over
// the shop's coins and medals.
constexpr float kBannerWidth = 440;

// The strip is 52 high with its centre 26 above the screen's foot, so it stands on the edge. Its
// text starts empty until updateBannerStrip sets it, and the view's other references stay unset,
// as a banner has no countdown or close button of its own.
SceneObject& makeBannerStrip(World& world) {
  SceneObject& root = overlayCanvas(world, "Banner Ad", kBannerOrder);
  HouseAdView& view = root.addComponent<HouseAdView>();
  Transform& strip =
      box(world, root.transform(), "Strip", {{0.5f, 0}, {0.5f, 0}, {0, 26}, {kBannerWidth, 52}}, {0.1f, 0.09f, 0.08f, 0.92f})
          .gameObject()
          .transform();
  label(world, strip, "Ad Mark", {{0, 0}, {0, 1}, {40, 0}, {60, 0}}, "AD", 18, {0.6f, 0.6f, 0.6f, 1},
        TextAnchor::MiddleCenter, true);
  // Leaves room for the mark: of 440 units the text takes 440 - 120 = 320, shifted 40 right, so it
  // runs from 100 to 420, while the mark ends at 70.
  view.headline.reset(&label(world, strip, "Text", {{0, 0}, {1, 1}, {40, 0}, {-120, 0}}, "", 22,
                             {1.0f, 0.82f, 0.35f, 1}, TextAnchor::MiddleCenter));
  return root;
}

void updateBannerStrip(SceneObject& strip, const HouseAd& ad) {
  if (HouseAdView* view = strip.getComponent<HouseAdView>())
    // The headline alone: the strip is one line.
    if (Text* t = view->headline.get()) t->setText(ad.headline);
}

}  // namespace gs::ads
