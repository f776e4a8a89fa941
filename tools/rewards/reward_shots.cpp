// gs_reward_shots: pictures of the ads and the daily rewards as a player
// meets them in the main menu, in a window with a fixed frame time:
//   the consent dialog of a first start, a house ad before the daily
//   rewards, and the calendar once the ad has closed and the day's prize
//   has been claimed.
//
//   xvfb-run -a -s "-screen 0 1280x720x24" gs_reward_shots DATA_DIR OUT_DIR
//
// DATA_DIR is emptied and used as the game's data folder (a first start).
// The buttons are pressed by their labels, as the player presses them.
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include "app/game_setup.h"
#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/paths.h"
#include "engine/core/world.h"
#include "engine/render/sdl_platform.h"
#include "engine/services/ad_service.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"

namespace gs {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// The active, pressable button that says `label`.
Button* buttonSaying(World& world, const std::string& label) {
  for (Button* b : world.findObjectsOfType<Button>()) {
    if (!b->isActiveAndEnabled() || !b->interactable()) continue;
    for (Text* t : b->gameObject().getComponentsInChildren<Text>())
      if (t->getText() == label) return b;
  }
  return nullptr;
}

int run(const std::string& outDir) {
  ProjectSettings settings;
  if (std::string err = ProjectSettings::load(contentPath("settings/project.json"), settings); !err.empty()) {
    log(err);
    return 1;
  }
  WindowOptions window;
  window.vsync = false;
  window.resizable = false;
  window.highDpi = false;
  window.width = 1280;
  window.height = 720;
  std::string err;
  auto platform = SdlPlatform::create(window, &err);
  if (!platform) {
    log("gs_reward_shots needs a display (run it under xvfb-run): " + err);
    return 1;
  }
  routeWindowEvents(*platform);
  World world(std::move(settings));
  keepInterfaceTouchesFromThePad(world);
  if (std::string e = world.loadSceneNow("MainMenu"); !e.empty()) {
    log("gs_reward_shots cannot start: " + e);
    return 1;
  }
  auto frames = [&](int n) {
    for (int i = 0; i < n; ++i) {
      platform->pumpEvents();
      world.step(kFrame);
      platform->present();
    }
  };
  auto shot = [&](const char* name) {
    const std::string path = outDir + "/" + name;
    if (std::string e = platform->screenshot(path); !e.empty()) {
      log("gs_reward_shots: " + e);
      return false;
    }
    std::printf("wrote %s\n", path.c_str());
    return true;
  };
  auto press = [&](const std::string& label) {
    Button* b = buttonSaying(world, label);
    if (!b) log("gs_reward_shots: no button \"" + label + "\" to press");
    else b->press();
    return b != nullptr;
  };

  // The menu and its ads load; the first start asks for consent.
  frames(120);
  if (!shot("ad-consent.png") || !press("YES, PERSONALISED")) return 1;
  frames(30);
  // The daily reward's ad, halfway through its countdown.
  if (!press("DAILY REWARD")) return 1;
  frames(90);
  if (!shot("house-ad.png")) return 1;
  frames(120);
  // The ad's own close button (the calendar beneath has one too).
  world.system<ads::AdService>().pressClose();
  frames(10);
  if (!press("CLAIM")) return 1;
  frames(20);
  return shot("daily-rewards.png") ? 0 : 1;
}

}  // namespace
}  // namespace gs

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "Usage: gs_reward_shots DATA_DIR OUT_DIR\n");
    return 2;
  }
  std::error_code ec;
  std::filesystem::remove_all(argv[1], ec);
  gs::setDataDir(argv[1]);
  if (std::string why = gs::claimDataDir(gs::dataDir()); !why.empty()) {
    std::fprintf(stderr, "gs_reward_shots: %s\n", why.c_str());
    return 1;
  }
  return gs::run(argv[2]);
}
