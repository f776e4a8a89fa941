// Grave Shift: command line, start-up and the main loop.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/command_line.h"
#include "app/frame_clock.h"
#include "app/game_setup.h"
#include "app/session_digest.h"
#include "app/session_files.h"
#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/paths.h"
#include "engine/core/prefs.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/input/input_recording.h"
#include "engine/render/sdl_platform.h"
#include "engine/sound/audio_listener.h"
#include "game/autoplay/campaign/campaign_driver.h"
#include "game/autoplay/finite_check.h"
#include "game/menus/saved_settings.h"
#include "game/periphery/auto_quality_fps.h"
#include "game/missions/mission_start.h"
#include "game/progress/game_data_record.h"
#include "game/progress/save_show.h"
#include "game/rewards/reward_records.h"

#ifndef GS_VERSION
// Used only when the build does not define a version itself.
#define GS_VERSION "0.0.0"
#endif

namespace gs {
namespace {

// The campaign's clock starts at noon of a fixed day, so every run of it
// sees the same prizes.
constexpr std::int64_t kCampaignClockStart = 639'345'744'000'000'000;  // 2027-01-03 12:00 universal time

// A file named by the command line, as its name in the data folder when it
// lies there (so the digest and the recording leave it out).
std::string nameInDataFolder(const std::string& file) {
  if (file.empty()) return "";
  std::error_code ec;
  auto path = std::filesystem::weakly_canonical(file, ec);
  auto dir = std::filesystem::weakly_canonical(dataDir(), ec);
  return path.parent_path() == dir ? path.filename().string() : "";
}

// What a recording keeps of the session's options and clock.
RecordingHeader recordingHeader(const CommandLine& options, std::int64_t clockStart, std::int64_t clockOffset,
                                const std::vector<std::string>& skip) {
  RecordingHeader h;
  h.build = GS_VERSION;
  h.seed = options.seed;
  h.settings = {{"scene", options.scene},
                {"mission", options.mission ? std::to_string(*options.mission) : ""},
                {"autoplay", options.autoplay ? "1" : ""},
                {"campaign", options.campaign ? "1" : ""},
                {"clockStart", std::to_string(clockStart)},
                {"clockOffset", std::to_string(clockOffset)}};
  h.files = dataFolderFiles(dataDir(), skip);
  return h;
}

// The options a replay runs with: the recording's, with the viewer's window.
std::string replayOptions(const InputReplay& replay, CommandLine& options, std::int64_t& clockStart,
                          std::int64_t& clockOffset) {
  const RecordingHeader& h = replay.header();
  options.seed = h.seed;
  options.scene = h.setting("scene");
  // The session's own players come again so that the world is made as it
  // was (the objects they add, the numbers they draw), but their fingers
  // are cut off: what the game is fed comes from the recording alone.
  options.autoplay = h.setting("autoplay") == "1";
  options.campaign = h.setting("campaign") == "1";
  try {
    if (std::string m = h.setting("mission"); !m.empty()) options.mission = std::stoi(m);
    clockStart = std::stoll(h.setting("clockStart"));
    clockOffset = std::stoll(h.setting("clockOffset"));
  } catch (const std::exception&) {
    return options.replayFile + " does not say which mission or clock it started from; nothing is played";
  }
  if (options.mission && (*options.mission < 0 || *options.mission >= kMissionCount))
    return options.replayFile + " names a mission that does not exist; nothing is played";
  return "";
}

void writeCampaignSummary(CampaignDriver& driver, const std::string& summaryFile) {
  if (!driver.finished()) driver.closeSummary();
  const CampaignSummary& summary = driver.summary();
  std::fputs(summary.table().c_str(), stdout);
  if (!summary.finalSave.is_null()) std::printf("\nThe save:\n%s\n", recordFileText(summary.finalSave).c_str());
  else std::printf("\nThe save cannot be shown: %s\n", summary.finalSaveProblem.c_str());
  if (summaryFile.empty()) return;
  std::ofstream out(summaryFile, std::ios::trunc);
  out << summary.json().dump(2) << "\n";
  if (!out) log("The campaign's summary cannot be written to " + summaryFile);
}

int runGame(CommandLine options, const InputReplay* replay) {
  ProjectSettings settings;
  if (std::string err = ProjectSettings::load(contentPath("settings/project.json"), settings); !err.empty()) {
    log(err);
    return 1;
  }
  std::int64_t clockStart = 0, clockOffset = 0;
  if (replay) {
    if (std::string err = replayOptions(*replay, options, clockStart, clockOffset); !err.empty()) {
      log(err);
      std::fprintf(stderr, "graveshift: %s\n", err.c_str());
      return 1;
    }
  } else if (options.campaign) {
    clockStart = kCampaignClockStart;
  } else if (!options.recordFile.empty()) {
    clockStart = deviceUtcTicksNow();
    clockOffset = deviceUtcOffsetTicksNow();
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

  const std::vector<std::string> ownFiles = {nameInDataFolder(options.recordFile),
                                             nameInDataFolder(options.summaryFile)};
  InputRecorder recorder;

  // The window; without a display the game says so and runs headless.
  std::unique_ptr<Platform> platform;
  if (!options.headless) {
    std::string err;
    if (auto window = SdlPlatform::create(WindowOptions{}, &err)) {
      if (replay) ignoreWindowEvents(*window);
      else routeWindowEvents(*window, &recorder);
      handOffLinksToTheDesktop();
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
  // The quality follows the frame rate only where the frames are a live
  // window's: fixed steps, recordings and replays keep theirs.
  Auto_Quality_FPS::framesAreReal = !options.headless && !replay && options.recordFile.empty();
  World world(std::move(settings));
  connectParticlesToPhysics();
  keepInterfaceTouchesFromThePad(world);
  // The saved volumes and sensitivity count from the first scene on, not
  // only once the settings panel has been opened.
  applySavedSettingsOnSceneLoad(world);
  world.setTimeScale(1.0f);
  // Sessions that must play the same way again wait for prizes on frames.
  const bool framedClock = replay || options.campaign || !options.recordFile.empty();
  if (framedClock) useFrameClock(world, clockStart, clockOffset);
  if (replay) Input::current().setFeedMuted(true);
  if (!options.recordFile.empty()) {
    RecordingHeader header = recordingHeader(options, clockStart, clockOffset, ownFiles);
    if (std::string err = recorder.start(options.recordFile, header, Input::current()); !err.empty()) {
      log("The game cannot start: " + err);
      return 1;
    }
  }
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
  CampaignDriver* campaign = nullptr;
  if (options.campaign) {
    SceneObject& o = world.create("Campaign");
    o.keepAcrossScenes();
    campaign = &o.addComponent<CampaignDriver>();
    campaign->quitWhenDone = true;
  }
  FiniteCheck* finiteCheck = nullptr;
  if (options.checkFinite) {
    SceneObject& o = world.create("Finite Check");
    o.keepAcrossScenes();
    finiteCheck = &o.addComponent<FiniteCheck>();
  }

  std::uint64_t frame = 0;
  while (!Application::quitRequested()) {
    if (options.frames && frame >= static_cast<std::uint64_t>(*options.frames)) break;
    if (replay && frame >= replay->frames()) break;
    if (!platform->pumpEvents()) break;
    float seconds = platform->nextFrameSeconds() * options.timeScale;
    if (replay) {
      seconds = replay->frameSeconds(frame);
      replay->feed(frame, Input::current(), replayWindowEvent);
    }
    recorder.beginFrame(seconds);
    world.step(seconds);
    recorder.endFrame();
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
  int status = finiteCheck && finiteCheck->failed() ? 3 : Application::exitStatus();
  if (campaign) {
    writeCampaignSummary(*campaign, options.summaryFile);
    if (status == 0 && !campaign->finished()) status = 4;
  }
  if (std::string err = recorder.finish(); !err.empty()) {
    log(err);
    status = status ? status : 1;
  }
  if (framedClock || replay) {
    const std::string digest = sessionDigest(world, dataDir(), ownFiles);
    log("Session end: " + digest);
  }
  if (framedClock) useDeviceClock();
  // A run the game had to stop (a save it cannot open) ends with its status.
  return status;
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
  // A replay is read whole and checked before it touches any folder, and
  // plays into an empty one with the files it started from.
  gs::InputReplay replay;
  if (!options.replayFile.empty()) {
    std::string why = replay.load(options.replayFile, GS_VERSION);
    if (why.empty()) why = gs::replayFolderProblem(gs::dataDir());
    if (!why.empty()) {
      std::fprintf(stderr, "graveshift: %s\n", why.c_str());
      return 1;
    }
  }
  if (std::string why = gs::claimDataDir(gs::dataDir()); !why.empty()) {
    std::fprintf(stderr, "graveshift: %s\n", why.c_str());
    return 1;
  }
  if (!options.replayFile.empty()) {
    if (std::string why = gs::putDataFolderFiles(gs::dataDir(), replay.header().files); !why.empty()) {
      std::fprintf(stderr, "graveshift: %s\n", why.c_str());
      return 1;
    }
  }
  gs::setLogFile(gs::dataDir() + "/graveshift.log");
  return gs::runGame(options, options.replayFile.empty() ? nullptr : &replay);
}
