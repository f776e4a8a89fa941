// [Menus][Helpers] The small menu components: Menue's scenes by build
// position, MenuInstantiate's one copy of its template, and the
// press-to-count ValueToExample with its sound and its release flash.
#include <gtest/gtest.h>

#include "engine/core/scene_loader.h"
#include "engine/sound/sound_player.h"
#include "engine/ui/image.h"
#include "game/menus/menu_scene_links.h"
#include "game/menus/value_to_example.h"
#include "menu_fixture.h"

namespace gs::test {
namespace {

// Position 3 is the highest one indexed, hence at least four scenes in the list.
TEST_F(MenuTest, MenueOpensTheScenesAtBuildPositionsOneToThree) {
  const auto& list = world.settings().buildList;
  ASSERT_GE(list.size(), 4u);
  const struct {
    void (Menue::*load)();
    int position;
  } cases[] = {{&Menue::LoadDaily, 1}, {&Menue::LoadActive, 2}, {&Menue::LoadTime, 3}};
  // Each case begins from a freshly loaded main menu, since the case before it left another scene
  // active; the step lets the scene change happen before the name is read.
  for (const auto& c : cases) {
    ASSERT_EQ(world.loadSceneNow("MainMenu"), "");
    Menue& menue = world.create("Menue").addComponent<Menue>();
    (menue.*c.load)();
    step();
    EXPECT_EQ(world.activeScene().name(), list[static_cast<std::size_t>(c.position)]) << c.position;
  }
}

// Three frames run, so a component that copied its template every frame would be caught with more
// than one. Only objects without a parent count.
TEST_F(MenuTest, MenuInstantiateMakesOneCopyOfItsTemplate) {
  ASSERT_EQ(SceneLoader::loadSceneJson(world, Json::parse(R"({"objects": [
    {"id": "spawner", "name": "Spawner", "components": [{"type": "MenuInstantiate", "Menu": "menu_task_row"}]}]})"),
                                       "spawner.json"),
            "");
  step(3);
  int copies = 0;
  world.forEachObject([&](SceneObject& o) { copies += o.name() == "quest1" && o.transform().parent() == nullptr; });
  EXPECT_EQ(copies, 1);
}

// The score jumps to 15 at once while the shown number runs after it: still between 0 and 15 after
// 30 frames, arrived after 66.
TEST_F(MenuTest, APressCountsTheBonusOnWithItsSoundAndTheReleaseFlashesBack) {
  SceneObject& o = world.create("Counter");
  Image& image = o.addComponent<Image>();
  // A colour other than white and a height of 2 show that the release eases back to the object's
  // own values, not to fixed ones.
  image.color = {0.2f, 0.4f, 0.6f, 1};
  o.transform().setLocalScale({1, 2, 1});
  // The clip loops, so it doesn't end by itself: silence after the count means that the counter
  // stopped it.
  ASSERT_EQ(SceneLoader::loadSceneJson(world, Json::parse(R"({"objects": [{"id": "s", "name": "Count Sound",
    "components": [{"type": "SoundPlayer", "clip": "ui/count", "loop": true}]}]})"), "sound.json"), "");
  SoundPlayer& sound = *world.find("Count Sound")->getComponent<SoundPlayer>();
  auto& counter = o.addComponent<ValueToExample>();
  counter.ads.reset(&sound);
  PointerEventData press{};
  counter.onPointerDown(press);
  EXPECT_EQ(counter.score, 15);
  stepSeconds(0.5f);
  EXPECT_GT(counter.shownScore(), 0.0f);
  EXPECT_LT(counter.shownScore(), 15.0f);
  EXPECT_TRUE(sound.isPlaying()) << "while the number runs";
  stepSeconds(0.6f);
  EXPECT_FLOAT_EQ(counter.shownScore(), 15.0f);
  EXPECT_FALSE(sound.isPlaying());

  // One frame after the release the flash is still under way; 36 frames later colour and width are
  // back, and the height never moved.
  counter.onPointerUp(press);
  step();
  EXPECT_GT(image.color.b, 0.1f);
  EXPECT_GT(o.transform().localScale().x, 1.0f) << "widened, easing back";
  EXPECT_FLOAT_EQ(o.transform().localScale().y, 2.0f);
  stepSeconds(0.6f);
  EXPECT_NEAR(image.color.r, 0.2f, 1e-3f);
  EXPECT_NEAR(image.color.b, 0.6f, 1e-3f);
  EXPECT_NEAR(o.transform().localScale().x, 1.0f, 1e-3f);
}

}  // namespace
}  // namespace gs::test
