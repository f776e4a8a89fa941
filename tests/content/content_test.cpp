// [Content] Each shipped scene loads without an error and runs headless for
// a second, and no log line while it loads, runs and closes reports a
// failure. Each template can be created, and reports none while it is. Every
// animation clip and controller the game ships loads, with the game's own
// clip generators registered.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "engine/anim/clip.h"
#include "engine/anim/controller_asset.h"
#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/paths.h"
#include "engine/core/scene_loader.h"
#include "engine/core/world.h"
#include "tests/support/log_capture.h"

namespace gs::test {
namespace {

namespace fs = std::filesystem;

// Loads the shipped content by listing the JSON files in its folders, so a new scene or template
// is tested without being named here. The fixture loads the project settings first, and the worlds
// are built from them.
std::vector<std::string> namesIn(const std::string& folder) {
  std::vector<std::string> out;
  std::error_code ec;
  if (!fs::is_directory(contentPath(folder), ec)) return out;
  for (const auto& e : fs::directory_iterator(contentPath(folder)))
    if (e.path().extension() == ".json") out.push_back(e.path().stem().string());
  // Directory iteration has no set order; sorting makes runs repeatable.
  std::sort(out.begin(), out.end());
  return out;
}

// The game writes a few lines by design that report nothing wrong (the touch
// sensitivity it hands the touch kit at level start, each mission task the
// main menu's task list works out, the banner manager's start and its ads'
// loads). Every other line is a diagnostic: something in the content or the
// code that did not work.
bool reportsAFailure(const std::string& line) {
  static const char* const kByDesign[] = {"toucSensitivity saved ", "Temp_percentage Mission i: ", "again",
                                          "Show Top Banner", "HandleAdLoaded event received",
                                          "HandleRewardedAdLoaded event received", "Initialization  complete....",
                                          "start animation"};
  for (const char* prefix : kByDesign)
    if (line.rfind(prefix, 0) == 0) return false;
  return true;
}

void expectNoFailureReported(const LogCapture& log, const std::string& what) {
  for (const std::string& line : log.lines()) EXPECT_FALSE(reportsAFailure(line)) << what << " logged: " << line;
}

class ContentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Application::setHeadless(true);
    // An empty string means success. A failed assertion in SetUp keeps the test body from running
    // with unloaded settings.
    ASSERT_EQ(ProjectSettings::load(contentPath("settings/project.json"), settings), "");
  }
  ProjectSettings settings;
};

TEST_F(ContentTest, EverySceneLoadsAndRunsASecond) {
  for (const std::string& name : namesIn("scenes")) {
    SCOPED_TRACE(name);
    LogCapture log;
    {
      World world(settings);
      ASSERT_EQ(world.loadSceneNow(name), "") << name;
      for (int i = 0; i < 60; ++i) world.step(1.0f / 60.0f);
    }
    expectNoFailureReported(log, "scene " + name);
  }
}

// Clips live in folders named "clips", controllers in folders named
// "controllers", and the zombie's controller beside its clips.
TEST_F(ContentTest, EveryAnimationClipAndControllerLoads) {
  std::vector<std::string> clips, controllers = {"zombie/zombie.json"};
  const fs::path root = contentPath("");
  for (const auto& e : fs::recursive_directory_iterator(root)) {
    if (e.path().extension() != ".json") continue;
    std::string folder = e.path().parent_path().filename().string();
    std::string name = fs::relative(e.path(), root).generic_string();
    if (folder == "clips") clips.push_back(name);
    if (folder == "controllers") controllers.push_back(name);
  }
  EXPECT_FALSE(clips.empty());
  for (const std::string& name : clips) {
    std::string error;
    EXPECT_NE(AnimationClip::load(name, &error), nullptr) << name << ": " << error;
  }
  for (const std::string& name : controllers) {
    std::string error;
    EXPECT_NE(AnimatorController::load(name, &error), nullptr) << name << ": " << error;
  }
}

TEST_F(ContentTest, EveryBuildListSceneExists) {
  for (const std::string& name : settings.buildList) EXPECT_TRUE(SceneLoader::sceneExists(name)) << name;
}

// A template alone lacks the scene it is made for (the player's HUD finds
// no weapon switch above it, the player no spawn point), so only its
// creation is listened to; its first frames must merely run.
TEST_F(ContentTest, EveryTemplateCanBeCreated) {
  World world(settings);
  for (const std::string& name : namesIn("templates")) {
    std::string err;
    LogCapture log;
    SceneObject* o = SceneLoader::instantiate(world, name, {}, Quat::identity(), nullptr, &err);
    EXPECT_TRUE(o) << name << ": " << err;
    expectNoFailureReported(log, "template " + name);
  }
  for (int i = 0; i < 10; ++i) world.step(1.0f / 60.0f);
}

}  // namespace
}  // namespace gs::test
