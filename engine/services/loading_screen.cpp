// The loading screen: a panel with a progress bar in front of a scene change.
#include "engine/services/loading_screen.h"

#include "engine/core/log.h"
#include "engine/core/scene_loader.h"
#include "engine/core/world.h"
#include "engine/render/font.h"
#include "engine/render/screen.h"
#include "engine/render/text_layout.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"

namespace gs {

// Runs a scene change in two stages: LoadScene checks the name and arms the state, then
// frameUpdate counts real time and asks the world for the change once the minimum has passed.
// LoadSceneIndex goes through LoadScene, so both meet the same refusals. loading_ gates it all:
// while set, further requests are refused, and without it frameUpdate and drawInterface do
// nothing. It is cleared when the world refuses the change and stays set when the world accepts.
GS_REGISTER_COMPONENT(LoadingScreenManager)

namespace {
// The share of the bar filled while waiting out the minimum time; the rest
// fills as the scene change goes through.
constexpr float kProgressBeforeSwitch = 0.9f;
}  // namespace

void LoadingScreenManager::describe(Describe<LoadingScreenManager>& d) {
  d.field("minimumSeconds", &LoadingScreenManager::minimumSeconds)
      .field("panel", &LoadingScreenManager::panel)
      .field("progressBar", &LoadingScreenManager::progressBar)
      .field("progressText", &LoadingScreenManager::progressText)
      .op("LoadScene", &LoadingScreenManager::LoadScene)
      .op("LoadSceneIndex", &LoadingScreenManager::LoadSceneIndex);
}

LoadingScreenManager* LoadingScreenManager::instance() {
  World* w = World::currentOrNull();
  return w ? w->findObjectOfType<LoadingScreenManager>() : nullptr;
}

bool LoadingScreenManager::LoadScene(std::string sceneName) {
  if (loading_) {
    log("LOADING: already loading \"" + target_ + "\"; \"" + sceneName + "\" is ignored");
    return false;
  }
  // The plain-name test comes first, so a name that fails it never reaches sceneExists. After
  // that, a place in the build list or a scene known to SceneLoader is enough.
  if (!isPlainName(sceneName) || (world().settings().buildIndexOf(sceneName) < 0 && !SceneLoader::sceneExists(sceneName))) {
    log("LOADING: there is no scene \"" + sceneName + "\" to load");
    return false;
  }
  target_ = std::move(sceneName);
  loading_ = true;
  elapsed_ = 0;
  progress_ = 0;
  showPanel(true);
  return true;
}

bool LoadingScreenManager::LoadSceneIndex(int buildIndex) {
  const auto& list = world().settings().buildList;
  if (buildIndex < 0 || buildIndex >= static_cast<int>(list.size())) {
    log("LOADING: there is no scene at build position " + std::to_string(buildIndex));
    return false;
  }
  return LoadScene(list[buildIndex]);
}

void LoadingScreenManager::showPanel(bool show) {
  // The panel is optional; when it is unset, drawInterface draws the substitute.
  if (SceneObject* p = panel.get()) p->setActive(show);
}

void LoadingScreenManager::frameUpdate() {
  if (!loading_) return;
  // Real time: the game may be paused when the player leaves a mission.
  elapsed_ += world().time().unscaledDeltaTime;
  // With a minimum of 2 s, 1 s elapsed gives 0.5 * 0.9 = 0.45, shown as 45%. A minimum of zero or
  // less skips the division and goes straight to 0.9.
  progress_ = minimumSeconds > 0 ? clamp01(elapsed_ / minimumSeconds) * kProgressBeforeSwitch : kProgressBeforeSwitch;
  // Waits while another scene change is pending, so the request is not made on top of it.
  if (elapsed_ >= minimumSeconds && !world().sceneChangePending()) {
    progress_ = 1.0f;
    // A refusal ends the load and takes the panel down, which leaves the manager open to a new
    // request.
    if (!world().loadScene(target_)) {
      loading_ = false;
      showPanel(false);
    }
  }
  if (Image* bar = progressBar.get()) bar->fillAmount = progress_;
  if (Text* t = progressText.get()) t->text = std::to_string(static_cast<int>(progress_ * 100)) + "%";
}

void LoadingScreenManager::drawInterface() {
  // Without a panel of the scene's own, a plain one.
  if (!loading_ || panel) return;
  UiSystem* ui = world().findSystem<UiSystem>();
  ScreenBatch* batch = ui ? ui->drawingBatch() : nullptr;
  if (!batch) return;
  float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
  batch->addRect({0, 0, w, h}, {0.02f, 0.02f, 0.03f, 1});
  // At 1920x1080 the bar is 960 by 16.2. At a height of 200 the share would be 3, so the floor of
  // 6 keeps the bar visible.
  float barW = w * 0.5f, barH = std::max(6.0f, h * 0.015f);
  ScreenRect bar{(w - barW) * 0.5f, h * 0.2f, barW, barH};
  batch->addRect(bar, {0.2f, 0.2f, 0.22f, 1});
  batch->addRect({bar.x, bar.y, barW * progress_, barH}, {0.65f, 0.08f, 0.05f, 1});
  TextLayoutOptions o;
  o.fontSize = h * 0.05f;
  o.alignment = TextAnchor::MiddleCenter;
  TextLayout layout = layoutText("Loading...", {w, h * 0.2f}, o);
  // Without a font only the text is left out; the background and bar are already in the batch.
  if (auto font = Font::regular())
    for (const PlacedGlyph& g : layout.glyphs)
      batch->addRect({g.x0, bar.y + barH * 2 + g.y0, g.x1 - g.x0, g.y1 - g.y0}, {0.85f, 0.85f, 0.85f, 1}, font->atlas(),
                     {g.u0, g.v0, g.u1 - g.u0, g.v1 - g.v0});
}

}  // namespace gs
