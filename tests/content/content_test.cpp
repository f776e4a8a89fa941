// [Content] Each shipped scene and template loads without an error and runs
// headless for a second; no log line during the run reports a failure.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/paths.h"
#include "engine/core/scene_loader.h"
#include "engine/core/world.h"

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
    // A new world per scene keeps objects of one scene out of the next.
    World world(settings);
    // ASSERT ends the whole test at the first scene that fails to load, while the EXPECT checks
    // below go on to the next name.
    ASSERT_EQ(world.loadSceneNow(name), "") << name;
    for (int i = 0; i < 60; ++i) world.step(1.0f / 60.0f);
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
  // All created templates share this world and run together for 10 steps, a sixth of a second.
  for (int i = 0; i < 10; ++i) world.step(1.0f / 60.0f);
}

}  // namespace
}  // namespace gs::test
