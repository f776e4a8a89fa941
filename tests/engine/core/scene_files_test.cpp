// [SceneLoader][Files] Broken scene and template files on disk: each gives
// one line naming the file and the place at fault, and leaves nothing.
#include <gtest/gtest.h>

#include "engine/core/scene_loader.h"
#include "engine/core/world.h"
#include "probe.h"

namespace gs::test {
namespace {

// Loads broken scenes from disk by name and compares the whole error, so a change of wording,
// position or path shows up here. Each row says whether the fault is in the scene or in a template
// it uses; the test builds the expected paths from that and also checks that no object and no
// journal entry remains.
struct BrokenFile {
  const char* scene;
  const char* file;     // "scene" or the template the fault is in
  const char* message;  // what follows that file's path
};

class BrokenSceneFile : public ::testing::TestWithParam<BrokenFile> {
 protected:
  void SetUp() override { journal().clear(); }
  World world{ProjectSettings::project()};
};

TEST_P(BrokenSceneFile, ShouldGiveOneLineNamingTheFileAndThePlace) {
  const BrokenFile& c = GetParam();
  const std::string scene = SceneLoader::scenePath(c.scene);
  const std::string file = std::string(c.file) == "scene" ? scene : SceneLoader::templatePath(c.file);
  // A fault in a template is reported through the scene object that uses it, so the message holds
  // the scene's path, object "Shed", and then the template's path with the fault.
  const std::string prefix = file == scene ? "" : scene + ": object \"Shed\", field \"template\": ";
  std::size_t before = world.objectCount();
  EXPECT_EQ(SceneLoader::loadScene(world, c.scene), prefix + file + c.message);
  EXPECT_EQ(world.objectCount(), before) << "a failed load leaves nothing behind";
  EXPECT_TRUE(journal().empty());
}

// Syntax faults carry line and column, content faults the object and field. 1e999 is too large
// even for a double, so parsing stops at 3:20; 1e39 parses and fails only when position is read as
// floats.
INSTANTIATE_TEST_SUITE_P(
    EachKindOfBrokenFile, BrokenSceneFile,
    ::testing::Values(
        BrokenFile{"Broken", "scene",
                   ":2:1: syntax error while parsing object key - unexpected end of input; "
                   "expected string literal, at objects[0] (object \"A\")"},
        BrokenFile{"BadToken", "scene",
                   ":2:27: syntax error while parsing value - invalid literal; last read: '\"active\": y', "
                   "at objects[0].active (object \"A\")"},
        BrokenFile{"NotAScene", "scene", ": a scene is {\"objects\": [...]}"},
        BrokenFile{"HugeNumber", "scene",
                   ":3:20: number overflow parsing '1e999', at objects[0].position[1] (object \"Lamp\")"},
        BrokenFile{"WideNumber", "scene",
                   ": object \"Lamp\", field \"position\": expected [x, y, z], item 1: "
                   "expected a number between -3.4e38 and 3.4e38, got the number 1e+39"},
        BrokenFile{"CutTemplate", "cut_short",
                   ":2:1: syntax error while parsing object - unexpected end of input; expected '}', "
                   "at object.components[0] (object \"Cut\")"},
        BrokenFile{"ListTemplate", "not_a_template", ": a template is {\"object\": {...}}"}));

}  // namespace
}  // namespace gs::test
