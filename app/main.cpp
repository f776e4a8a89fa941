// Grave Shift: command line, start-up and the main loop.
#include <cstdio>
#include <memory>
#include <string>

#include "app/command_line.h"
#include "app/game_setup.h"
#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/paths.h"
#include "engine/core/prefs.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/render/sdl_platform.h"
#include "engine/sound/audio_listener.h"
#include "game/autoplay/finite_check.h"
#include "game/missions/mission_start.h"
#include "game/progress/game_data_record.h"
#include "game/progress/save_show.h"
#include "game/rewards/reward_records.h"

#ifndef GS_VERSION
#define GS_VERSION "0.0.0"
#endif

namespace gs {
namespace {

int runGame(const CommandLine& options) {
  ProjectSettings settings;
  if (std::string err = ProjectSettings::load(contentPath("settings/project.json"), settings); !err.empty()) {
    log(err);
    return 1;
  }
  if (options.seed) Random::seed(*options.seed);
  Application::setHeadless(options.headless);

  std::string scene = options.scene;
  if (options.mission) {
    if (std::string err = chooseMission(*options.mission); !err.empty()) {
      log("The game cannot start: " + err);
      return 1;
    }
    if (scene.empty()) scene = kMissionScene;
  }
  if (scene.empty()) {
    if (settings.buildList.empty()) {
      log("The project settings list no scenes to start in.");
      return 1;
    }
    scene = settings.buildList.front();
  }

  // The window; without a display the game says so and runs headless.
  std::unique_ptr<Platform> platform;
  if (!options.headless) {
    std::string err;
    if (auto window = SdlPlatform::create(WindowOptions{}, &err)) {
      routeWindowEvents(*window);
      // A minimised game is not heard: the listener pauses until it is back,
      // then returns to whatever pause the game itself had set.
      window->setMinimisedListener([pausedBefore = false](bool minimised) mutable {
        if (minimised) {
          pausedBefore = AudioListener::paused();
          AudioListener::setPaused(true);
        } else {
          AudioListener::setPaused(pausedBefore);
        }
      });
      platform = std::move(window);
    } else {
      log("The game runs without a window: " + err);
      Application::setHeadless(true);
    }
  }
  if (!platform) platform = std::make_unique<HeadlessPlatform>();
  World world(std::move(settings));
  connectParticlesToPhysics();
  keepInterfaceTouchesFromThePad(world);
  world.setTimeScale(1.0f);
  if (std::string err = world.loadSceneNow(scene); !err.empty()) {
    log("The game cannot start: " + err);
    return 1;
  }
  if (options.autoplay) {
    // The bot lives across scene changes and plays whatever scene is loaded.
    if (std::string err = addAutoplayBot(world); !err.empty()) {
      log("The game cannot start: " + err + ".");
      return 1;
    }
  }
  FiniteCheck* finiteCheck = nullptr;
  if (options.checkFinite) {
    SceneObject& o = world.create("Finite Check");
    o.keepAcrossScenes();
    finiteCheck = &o.addComponent<FiniteCheck>();
  }

  long frame = 0;
  while (!Application::quitRequested()) {
    if (options.frames && frame >= *options.frames) break;
    if (!platform->pumpEvents()) break;
    world.step(platform->nextFrameSeconds() * options.timeScale);
    platform->present();
    ++frame;
  }
  if (!options.screenshot.empty()) {
    if (std::string err = platform->screenshot(options.screenshot); !err.empty()) {
      log("Screenshot failed: " + err);
      return 1;
    }
  }
  PlayerPrefs::flushIfOpen();
  // A run the game had to stop (a save it cannot open) ends with its status.
  return finiteCheck && finiteCheck->failed() ? 3 : Application::exitStatus();
}

}  // namespace
}  // namespace gs

int main(int argc, char** argv) {
  gs::ParseResult parsed = gs::parseCommandLine(argc, argv);
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "graveshift: %s\n\n%s", parsed.error.c_str(), gs::usage().c_str());
    return 2;
  }
  const gs::CommandLine& options = parsed.options;
  if (options.help) {
    std::fputs(gs::usage().c_str(), stdout);
    return 0;
  }
  if (options.version) {
    std::printf("graveshift %s\n", GS_VERSION);
    return 0;
  }
  gs::setDataDir(options.dataDir.empty() ? gs::defaultDataDir() : options.dataDir);
  // The parser accepts only "save show FILE".
  if (!options.command.empty()) {
    const gs::serial::RecordSchema* const recordFiles[] = {&gs::gameDataSchema(), &gs::saveRewardActiveSchema(),
                                                           &gs::saveDateTimeSchema(), &gs::saveDailySchema()};
    return gs::runSaveShow(options.command[2], recordFiles);
  }
  if (std::string why = gs::claimDataDir(gs::dataDir()); !why.empty()) {
    std::fprintf(stderr, "graveshift: %s\n", why.c_str());
    return 1;
  }
  gs::setLogFile(gs::dataDir() + "/graveshift.log");
  return gs::runGame(options);
}
