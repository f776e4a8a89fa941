// gs_screenshots: plays a scene in a window (the autoplay bot at the touch
// controls) with a fixed frame time, so a run with the same seed repeats
// frame for frame, and writes PNGs at the moments asked for:
//
//   gs_screenshots --scene Arena --seed 7 --shot flash:60:docs/arena-night.png
//                  --shot kill:6:docs/arena-kill.png
//   gs_screenshots --weapon SniperRifle --shot frame:120:/tmp/sniper.png
//   gs_screenshots --scene Environment --at Start_Shops --bot off --shot frame:30:docs/town-shops.png
//   gs_screenshots --scene MainMenu --bot off --click 20:SHOP --shot frame:80:docs/menu-shop.png
//   gs_screenshots --bot off --crowd 8:9 --shot frame:50:docs/look-crowd.png
//
// Runs under Xvfb with Mesa's software renderer like the game. The set-up
// is the game's own (app/game_setup.h): the same input routing, touch
// filter and bot; only the frame clock differs.
#include <SDL.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/game_setup.h"
#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/paths.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/render/sdl_platform.h"
#include "engine/input/input.h"
#include "game/missions/mission_start.h"
#include "game/autoplay/screen_button.h"
#include "game/weapons/changing_gun.h"
#include "tools/screenshots/crowd.h"
#include "tools/screenshots/data_folder.h"
#include "tools/screenshots/shot_moments.h"
#include "tools/screenshots/viewpoint.h"

namespace gs {
namespace {

constexpr const char* kUsage =
    "Usage: gs_screenshots [--scene NAME] [--seed N] [--frame-time S] [--max-frames N]\n"
    "                      [--size WxH] [--data-dir DIR] [--weapon BUTTON] [--bot on|off] [--mission N] [--at PLACE]\n"
    "                      [--click N:LABEL ...] [--key N:KEY ...] [--crowd N:METRES] --shot WHEN:N:FILE ...\n"
    "  WHEN:N  frame:N   at frame N\n"
    "          flash:N   at the first muzzle flash from frame N on\n"
    "          kill:N    N frames after the first zombie dies\n"
    "  --frame-time S    game seconds per frame (default 1/60)\n"
    "  --max-frames N    give up after N frames (default 4000)\n"
    "  --size WxH        window size in pixels (default 1280x720; a phone: 2340x1080)\n"
    "  --data-dir DIR    where the game keeps its data while it plays (default: beside the tool,\n"
    "                    " GS_SCREENSHOTS_DATA_DIR "); a folder of your own\n"
    "  --weapon BUTTON   take up this weapon at the start, by its button name: Gun, Shootgun,\n"
    "                    TommyGun, FNScar, Grenade, GrenadeGun, SniperRifle, Knife\n"
    "  --bot on|off      let the autoplay bot play (default on); off: the player stands still\n"
    "  --mission N       play mission N (0 to 13) in the scene, as level selection would choose it\n"
    "  --at PLACE        the player starts at the scene object named PLACE, on the ground there,\n"
    "                    facing its yaw (a town place such as Start_Shops or Helipad)\n"
    "  --click N:LABEL   at frame N, tap the interface button labelled LABEL as a finger would\n"
    "                    (the menus: --click 20:SHOP); clicks run in the order given\n"
    "  --key N:KEY       at frame N, press and release the key named KEY (SDL's names: Down,\n"
    "                    Tab, Return, Escape), as a keyboard player would\n"
    "  --crowd N:METRES  N zombies (1 to 40) of the scene's walker template, in rows METRES\n"
    "                    ahead of the player and facing it, from the first frame\n";

// A tap on a button, found by its label, at a frame.
struct Click {
  long frame = 0;
  std::string label;
};

struct Options {
  std::string scene = "Arena";
  std::uint64_t seed = 7;
  float frameTime = 1.0f / 60.0f;
  long maxFrames = 4000;
  int width = 1280, height = 720;
  std::string dataDir = GS_SCREENSHOTS_DATA_DIR;
  std::string weapon;  // a button name; empty keeps the starting weapon
  bool bot = true;
  std::string at;  // a place to start at; empty keeps the player's spawn point
  int mission = -1;  // a mission to play, as level selection would choose it; -1 for none
  int crowd = 0;     // zombies gathered ahead of the player; 0 for none
  float crowdDistance = 0;
  std::vector<ShotMoment> shots;
  std::vector<Click> clicks;
  std::vector<Click> keys;  // the label is a key's name
};

std::string parse(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (i + 1 >= argc) return a + " needs a value";
    std::string v = argv[++i];
    try {
      if (a == "--scene") o.scene = v;
      else if (a == "--seed") o.seed = std::stoull(v);
      else if (a == "--frame-time") o.frameTime = std::stof(v);
      else if (a == "--max-frames") o.maxFrames = std::stol(v);
      else if (a == "--data-dir") o.dataDir = v;
      else if (a == "--weapon") o.weapon = v;
      else if (a == "--at") o.at = v;
      else if (a == "--mission") o.mission = std::stoi(v);
      else if (a == "--bot") {
        if (v != "on" && v != "off") return "--bot takes on or off, not '" + v + "'";
        o.bot = v == "on";
      }
      else if (a == "--size") {
        std::size_t x = v.find('x');
        if (x == std::string::npos) return "--size needs WxH, not '" + v + "'";
        o.width = std::stoi(v.substr(0, x));
        o.height = std::stoi(v.substr(x + 1));
        if (o.width < 320 || o.height < 240 || o.width > 4096 || o.height > 4096)
          return "--size must be between 320x240 and 4096x4096";
      }
      else if (a == "--click") {
        std::size_t colon = v.find(':');
        if (colon == std::string::npos || colon + 1 >= v.size()) return "--click needs N:LABEL, not '" + v + "'";
        o.clicks.push_back({std::stol(v.substr(0, colon)), v.substr(colon + 1)});
      }
      else if (a == "--key") {
        std::size_t colon = v.find(':');
        if (colon == std::string::npos || colon + 1 >= v.size()) return "--key needs N:KEY, not '" + v + "'";
        std::string name = v.substr(colon + 1);
        if (SDL_GetScancodeFromName(name.c_str()) == SDL_SCANCODE_UNKNOWN) return "--key: no key is named '" + name + "'";
        o.keys.push_back({std::stol(v.substr(0, colon)), name});
      }
      else if (a == "--crowd") {
        std::size_t colon = v.find(':');
        if (colon == std::string::npos || colon + 1 >= v.size()) return "--crowd needs N:METRES, not '" + v + "'";
        o.crowd = std::stoi(v.substr(0, colon));
        o.crowdDistance = std::stof(v.substr(colon + 1));
      }
      else if (a == "--shot") {
        ShotMoment m;
        if (std::string err = parseShotMoment(v, m); !err.empty()) return err;
        o.shots.push_back(m);
      } else {
        return "unknown option " + a;
      }
    } catch (const std::exception&) {
      return "'" + v + "' is not a number for " + a;
    }
  }
  if (o.shots.empty()) return "no --shot asked for";
  if (!(o.frameTime > 0 && o.frameTime <= 0.1f)) return "--frame-time must be above 0 and at most 0.1";
  return "";
}

int run(const Options& o) {
  ProjectSettings settings;
  if (std::string err = ProjectSettings::load(contentPath("settings/project.json"), settings); !err.empty()) {
    log(err);
    return 1;
  }
  Random::seed(o.seed);
  std::string err;
  WindowOptions window;
  window.vsync = false;
  window.resizable = false;
  window.highDpi = false;
  window.width = o.width;
  window.height = o.height;
  auto platform = SdlPlatform::create(window, &err);
  if (!platform) {
    log("gs_screenshots needs a display (run it under xvfb-run): " + err);
    return 1;
  }
  routeWindowEvents(*platform);
  World world(std::move(settings));
  connectParticlesToPhysics();
  keepInterfaceTouchesFromThePad(world);
  world.setTimeScale(1.0f);
  if (o.mission >= 0) {
    if (std::string e = chooseMission(o.mission); !e.empty()) {
      log("gs_screenshots cannot start: " + e);
      return 1;
    }
  }
  if (std::string e = world.loadSceneNow(o.scene); !e.empty()) {
    log("gs_screenshots cannot start: " + e);
    return 1;
  }
  if (!o.at.empty()) {
    if (std::string e = standPlayerAt(world, o.at); !e.empty()) {
      log("gs_screenshots: " + e);
      return 1;
    }
  }
  if (o.crowd > 0) {
    if (std::string e = gatherCrowd(world, o.crowd, o.crowdDistance); !e.empty()) {
      log("gs_screenshots: " + e);
      return 1;
    }
  }
  if (o.bot) {
    if (std::string e = addAutoplayBot(world); !e.empty()) {
      log("gs_screenshots: " + e);
      return 1;
    }
  }

  // The tapping finger, apart from the bot's.
  constexpr std::int64_t kClickFinger = 9001;
  Vec2 lastClickAt;
  std::vector<bool> taken(o.shots.size(), false);
  std::size_t left = o.shots.size();
  MomentWatch watch;
  for (long frame = 1; frame <= o.maxFrames && left > 0; ++frame) {
    if (!platform->pumpEvents()) break;
    world.step(o.frameTime);
    // Asked once the player has started (its weapon entries are bound then),
    // as a tap on that weapon's button would.
    if (frame == 1 && !o.weapon.empty()) {
      ChangingGun* arms = world.findObjectOfType<ChangingGun>();
      if (!arms) {
        log("gs_screenshots: the scene has no player weapons to choose " + o.weapon + " from");
        return 1;
      }
      arms->GetAnimatorByButtonName(o.weapon);
      if (!arms->changeAnimation && arms->CurrentAnimator.buttonName != o.weapon) {
        log("gs_screenshots: the player carries no weapon with the button name " + o.weapon);
        return 1;
      }
    }
    // A finger down on the button this frame, up the next: a tap.
    for (const Click& c : o.clicks) {
      if (frame == c.frame + 1) Input::current().touchUp(kClickFinger, lastClickAt);
      if (frame != c.frame) continue;
      if (!autoplay::findScreenButton(world, c.label, lastClickAt)) {
        log("gs_screenshots: no button labelled " + c.label + " on the screen at frame " + std::to_string(frame));
        return 1;
      }
      Input::current().touchDown(kClickFinger, lastClickAt);
    }
    for (const Click& k : o.keys) {
      if (frame != k.frame && frame != k.frame + 1) continue;
      SDL_Event e{};
      e.type = frame == k.frame ? SDL_KEYDOWN : SDL_KEYUP;
      e.key.keysym.scancode = SDL_GetScancodeFromName(k.label.c_str());
      Input::current().handleEvent(e);
    }
    platform->present();
    watch.afterFrame(world, frame);
    for (std::size_t i = 0; i < o.shots.size(); ++i) {
      if (taken[i] || !watch.due(o.shots[i], frame)) continue;
      if (std::string e = platform->screenshot(o.shots[i].file); !e.empty()) {
        log("Screenshot failed: " + e);
        return 1;
      }
      logs("gs_screenshots: ", o.shots[i].file, " at frame ", frame);
      taken[i] = true;
      --left;
    }
  }
  for (std::size_t i = 0; i < o.shots.size(); ++i)
    if (!taken[i]) logs("gs_screenshots: the moment for ", o.shots[i].file, " did not come in ", o.maxFrames, " frames");
  return left == 0 ? 0 : 1;
}

}  // namespace
}  // namespace gs

int main(int argc, char** argv) {
  gs::Options options;
  if (std::string err = gs::parse(argc, argv, options); !err.empty()) {
    std::fprintf(stderr, "gs_screenshots: %s\n\n%s", err.c_str(), gs::kUsage);
    return 2;
  }
  if (std::string err = gs::prepareDataFolder(options.dataDir); !err.empty()) {
    std::fprintf(stderr, "gs_screenshots: the data folder cannot be used: %s\n", err.c_str());
    return 1;
  }
  gs::setDataDir(options.dataDir);
  return gs::run(options);
}
