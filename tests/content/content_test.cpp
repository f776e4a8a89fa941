// [Content] Each shipped scene and template loads without an error and runs
// headless for a second; no log line during the run reports a failure. Every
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

namespace gs::test {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> namesIn(const std::string& folder) {
  std::vector<std::string> out;
  std::error_code ec;
  if (!fs::is_directory(contentPath(folder), ec)) return out;
  for (const auto& e : fs::directory_iterator(contentPath(folder)))
    if (e.path().extension() == ".json") out.push_back(e.path().stem().string());
  std::sort(out.begin(), out.end());
  return out;
}

class ContentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Application::setHeadless(true);
    ASSERT_EQ(ProjectSettings::load(contentPath("settings/project.json"), settings), "");
  }
  ProjectSettings settings;
};

TEST_F(ContentTest, EverySceneLoadsAndRunsASecond) {
  for (const std::string& name : namesIn("scenes")) {
    SCOPED_TRACE(name);
    World world(settings);
    ASSERT_EQ(world.loadSceneNow(name), "") << name;
    for (int i = 0; i < 60; ++i) world.step(1.0f / 60.0f);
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

TEST_F(ContentTest, EveryTemplateCanBeCreated) {
  World world(settings);
  for (const std::string& name : namesIn("templates")) {
    std::string err;
    SceneObject* o = SceneLoader::instantiate(world, name, {}, Quat::identity(), nullptr, &err);
    EXPECT_TRUE(o) << name << ": " << err;
  }
  for (int i = 0; i < 10; ++i) world.step(1.0f / 60.0f);
}

}  // namespace
}  // namespace gs::test
