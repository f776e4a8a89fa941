// [World][Scenes] Loading scenes by name and build index, objects that
// survive, and the singleton that removes its later copy.
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "probe.h"

namespace gs::test {
namespace {

// A singleton that survives scene changes; a second copy removes itself.
class Keeper : public Component {
  GS_COMPONENT(Keeper, Component)

 public:
  // Static, so it is shared by every World and outlives each of them; a test that sets it has to
  // reset it.
  static inline Ref<Keeper> instance;
  void onCreated() override {
    if (instance && instance.get() != this) {
      // Destroys the whole object, not just this component, and returns before the lines below, so
      // the first copy stays the instance.
      world().destroy(&gameObject());
      return;
    }
    instance.reset(this);
    gameObject().keepAcrossScenes();
  }
};

class Scenes : public ::testing::Test {
 protected:
  void SetUp() override { journal().clear(); }
  World world{ProjectSettings::project()};
};

TEST_F(Scenes, ShouldReplaceTheSceneAndKeepObjectsThatSurvive) {
  ASSERT_EQ(world.loadSceneNow("First"), "");
  EXPECT_EQ(world.activeScene().name(), "First");
  EXPECT_EQ(world.activeScene().buildIndex(), 0);
  world.find("Keeper")->keepAcrossScenes();
  // Cleared after the first load, so the entries checked below come from the scene change alone.
  journal().clear();

  ASSERT_TRUE(world.loadScene(1));
  EXPECT_TRUE(world.find("Local")) << "the change waits for the end of the frame";
  world.step(1.0f / 60.0f);
  EXPECT_EQ(world.activeScene().name(), "Second");
  EXPECT_TRUE(world.find("Keeper"));
  EXPECT_FALSE(world.find("Local"));
  EXPECT_TRUE(world.find("Local2"));
  ASSERT_TRUE(world.find("Crate"));
  EXPECT_EQ(world.find("Crate")->getComponent<Probe>()->label, "crate-1");
  EXPECT_NE(std::find(journal().begin(), journal().end(), "first:destroyed"), journal().end());
  EXPECT_EQ(std::find(journal().begin(), journal().end(), "keeper:destroyed"), journal().end());
}

TEST_F(Scenes, ShouldRefuseUnknownScenesAndIndicesWithoutChangingAnything) {
  ASSERT_EQ(world.loadSceneNow("First"), "");
  EXPECT_FALSE(world.loadScene("Nowhere"));
  EXPECT_FALSE(world.loadScene(7));
  EXPECT_FALSE(world.loadScene(-1));
  // A scene change takes effect during a step, so a request that was wrongly accepted would show
  // here.
  world.step(1.0f / 60.0f);
  EXPECT_EQ(world.activeScene().name(), "First");
  EXPECT_NE(world.loadSceneNow("Broken").find("scenes/Broken.json:2:1: syntax error"), std::string::npos);
}

// Both objects have the same name; the instance is therefore compared by address with the first
// one's component. The count is checked after a step.
TEST_F(Scenes, ShouldLetASecondSingletonRemoveItself) {
  SceneObject& first = world.create("GameController");
  first.addComponent<Keeper>();
  SceneObject& second = world.create("GameController");
  second.addComponent<Keeper>();
  world.step(1.0f / 60.0f);
  EXPECT_EQ(Keeper::instance.get(), first.getComponent<Keeper>());
  EXPECT_EQ(world.objectCount(), 1u);
  ASSERT_EQ(world.loadSceneNow("First"), "");
  EXPECT_TRUE(Keeper::instance) << "the live instance survives the scene change";
  // Without this, the static reference would carry over into later tests.
  Keeper::instance.reset();
}

}  // namespace
}  // namespace gs::test

using gs::test::Keeper;
// The macro is given the bare name, which the using line above brings into the global namespace.
GS_REGISTER_COMPONENT(Keeper)
