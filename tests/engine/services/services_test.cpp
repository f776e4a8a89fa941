// [Services] Interface slides, the loading screen and the minimap.
#include <gtest/gtest.h>

#include "engine/core/scene_loader.h"
#include "engine/core/world.h"
#include "engine/render/screen.h"
#include "engine/services/loading_screen.h"
#include "engine/services/minimap.h"
#include "engine/services/ui_animation.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

namespace gs::test {
namespace {

// Drives interface components by stepping a World by hand and checking their state after known
// amounts of time. The fixture builds a canvas holding a 400 by 300 panel with a badge inside,
// both with animation items, and the slide tests start moves through UIAnimation. The loading
// screen and minimap tests build their own worlds and check scene changes, icon positions and the
// number of quads drawn.
class Slides : public ::testing::Test {
 protected:
  void SetUp() override {
    Screen::setSize(1280, 720);
    // Switched off before the items exist, so that they do not start moving during the step that
    // ends this set-up.
    UIAnimation::setAutoAnimation(false);
    SceneObject& c = world.create("Canvas");
    canvas = &c.addComponent<Canvas>();
    panel = &world.create("Shop", &c.transform());
    rt = &panel->addComponent<RectTransform>();
    rt->sizeDelta = {400, 300};
    panel->addComponent<Image>();
    item = &panel->addComponent<UIAnimationItem>();
    item->moveInFrom = ScreenEdge::Right;
    item->moveOutTo = ScreenEdge::Left;
    item->duration = 0.5f;
    SceneObject& badge = world.create("Badge", &panel->transform());
    badge.addComponent<RectTransform>();
    childItem = &badge.addComponent<UIAnimationItem>();
    world.step(1.0f / 60.0f);
  }
  // The switch is static and outlives the fixture's world, so it is put back for later tests.
  void TearDown() override { UIAnimation::setAutoAnimation(true); }
  void run(float seconds) {
    // Rounding in the sum can add a step, so callers ask for more time than the move needs and do
    // not rely on an exact end.
    for (float t = 0; t < seconds; t += 0.05f) world.step(0.05f);
  }
  World world;
  Canvas* canvas = nullptr;
  SceneObject* panel = nullptr;
  RectTransform* rt = nullptr;
  UIAnimationItem* item = nullptr;
  UIAnimationItem* childItem = nullptr;
};

TEST_F(Slides, ShouldStayPutWhileTheAutomaticAnimationIsOff) {
  EXPECT_EQ(item->state(), UIAnimationItem::State::Idle);
  EXPECT_EQ(rt->animationOffset, (Vec2{0, 0}));
}

TEST_F(Slides, ShouldSlideInFromTheRightEdgeAndOutToTheLeftThenHide) {
  UIAnimation::moveIn(*panel, MoveMode::Self);
  EXPECT_EQ(childItem->state(), UIAnimationItem::State::Idle);  // self only
  // It starts just past the right edge of the screen.
  EXPECT_GE(rt->screenRect().x, 1280 - 0.5f);
  // Half of the 0.5 second duration, so the panel must be between its start at 1280 and its
  // resting place.
  world.step(0.25f);
  float midway = rt->screenRect().x;
  EXPECT_GT(midway, 440);
  EXPECT_LT(midway, 1280);
  run(0.4f);
  EXPECT_EQ(item->state(), UIAnimationItem::State::In);
  // (1280 - 400) / 2 = 440.
  EXPECT_FLOAT_EQ(rt->screenRect().x, 440);  // centred 400 wide

  world.setTimeScale(0);  // a paused game still animates its menus
  UIAnimation::moveOut(*panel, MoveMode::SelfAndChildren);
  run(0.6f);
  EXPECT_EQ(item->state(), UIAnimationItem::State::Out);
  EXPECT_FALSE(panel->activeSelf());
  // The right edge of the panel has reached the left edge of the screen, with half a pixel of
  // tolerance.
  EXPECT_LE(rt->screenRect().x + rt->screenRect().width, 0.5f);
  // Moving in again brings the hidden panel back.
  UIAnimation::moveIn(*panel, MoveMode::SelfAndChildren);
  EXPECT_TRUE(panel->activeSelf());
  // The first move in was for the panel alone and left the badge idle; this mode takes it along.
  EXPECT_EQ(childItem->state(), UIAnimationItem::State::MovingIn);
}

TEST_F(Slides, ShouldSwitchTheInputOfTheCanvasAboveAnItem) {
  // The panel has no Canvas of its own, so the call has to find the one on its parent.
  UIAnimation::setCanvasInput(*panel, false);
  EXPECT_FALSE(canvas->inputEnabled);
  UIAnimation::setCanvasInput(*panel, true);
  EXPECT_TRUE(canvas->inputEnabled);
}

TEST(LoadingScreen, ShouldShowProgressForTheMinimumTimeThenLoadTheScene) {
  ProjectSettings settings;
  settings.buildList = {"Menu", "SelectLevel"};
  World world(settings);
  SceneObject& o = world.create("Loader");
  auto& loader = o.addComponent<LoadingScreenManager>();
  loader.minimumSeconds = 1.0f;
  SceneObject& barObject = world.create("Bar");
  auto& bar = barObject.addComponent<Image>();
  bar.fillMethod = FillMethod::Horizontal;
  loader.progressBar.reset(&bar);
  // The bar's object doubles as the panel; it is hidden next, so that finding it active later
  // shows LoadScene turned it on.
  loader.panel.reset(&barObject);
  barObject.setActive(false);

  EXPECT_FALSE(loader.LoadScene("NoSuchScene"));
  // A refused request must not leave the loader busy, or the valid request below would be turned
  // down as well.
  EXPECT_FALSE(loader.isLoading());
  EXPECT_FALSE(loader.LoadScene("../secret"));
  ASSERT_TRUE(loader.LoadScene("SelectLevel"));
  EXPECT_FALSE(loader.LoadScene("Menu"));  // one load at a time
  EXPECT_TRUE(barObject.activeSelf());
  world.setTimeScale(0);  // left from a paused mission
  world.step(0.5f);
  // Half of the minimum second has passed, yet progress is 0.45 and not 0.5: it runs at 0.9 of the
  // elapsed share. It moves although the time scale is 0, so the loader counts unscaled time.
  EXPECT_NEAR(loader.progress(), 0.45f, 1e-3f);
  EXPECT_NEAR(bar.fillAmount, 0.45f, 1e-3f);
  EXPECT_FALSE(world.sceneChangePending());
  // At the minimum time the scene changes, and the loader leaves with its scene.
  Ref<LoadingScreenManager> alive(&loader);
  world.step(0.5f);
  // The scene change destroyed the loader, so the plain reference must not be used from here on;
  // the Ref taken before the step shows that it is gone.
  EXPECT_FALSE(alive);
  EXPECT_EQ(world.activeScene().name(), "SelectLevel");
}

TEST(LoadingScreen, ShouldRefuseBuildPositionsOutsideTheList) {
  World world;
  auto& loader = world.create("Loader").addComponent<LoadingScreenManager>();
  EXPECT_FALSE(loader.LoadSceneIndex(7));
  EXPECT_FALSE(loader.LoadSceneIndex(-1));
  // The instance is available as soon as the component is added, without a world step.
  EXPECT_EQ(LoadingScreenManager::instance(), &loader);
}

TEST(Minimap, ShouldPlaceIconsAroundThePlayerTurnedToItsHeading) {
  World world;
  SceneObject& player = world.create("Player");
  SceneObject& hud = world.create("HUD");
  hud.addComponent<Canvas>();
  SceneObject& mapObject = world.create("Minimap", &hud.transform());
  mapObject.addComponent<RectTransform>().sizeDelta = {200, 200};
  auto& map = mapObject.addComponent<Minimap>();
  map.target.reset(&player.transform());
  map.worldRadius = 40;
  SceneObject& bomb = world.create("Bomb");
  bomb.transform().setPosition({0, 0, 20});  // 20 m north
  auto& icon = bomb.addComponent<MinimapItem>();

  Vec2 at;
  map.rotateWithTarget = false;
  ASSERT_TRUE(map.iconPosition(icon, at));
  // Positions are fractions of the map with the player at 0.5, and worldRadius covers half the
  // map: 20 / 40 * 0.5 = 0.25, added upwards for north.
  EXPECT_NEAR(at.x, 0.5f, 1e-4f);
  EXPECT_NEAR(at.y, 0.75f, 1e-4f);
  // Facing east, north lies to the left.
  map.rotateWithTarget = true;
  player.transform().setEulerAngles({0, 90, 0});
  ASSERT_TRUE(map.iconPosition(icon, at));
  // The same 0.25 now points left, so x is 0.5 - 0.25 and y returns to the middle.
  EXPECT_NEAR(at.x, 0.25f, 1e-4f);
  EXPECT_NEAR(at.y, 0.5f, 1e-4f);
  // Out of range: not on the map.
  bomb.transform().setPosition({0, 0, 90});
  EXPECT_FALSE(map.iconPosition(icon, at));
  // Back in range, so that the icon counts in the first batch below.
  bomb.transform().setPosition({0, 0, 20});

  ScreenBatch batch;
  UiSystem& ui = world.system<UiSystem>();
  ui.buildBatch(batch);
  std::size_t shown = batch.quadCount();
  icon.Hide();
  ui.buildBatch(batch);
  // Hiding takes away exactly one quad. The batch is reused, so the comparison needs buildBatch to
  // start it afresh instead of appending.
  EXPECT_EQ(batch.quadCount(), shown - 1);
  // Shown again first, so that the quad missing afterwards is due to Remove and not left over from
  // Hide.
  icon.Show();
  icon.Remove();
  ui.buildBatch(batch);
  EXPECT_EQ(batch.quadCount(), shown - 1);
  EXPECT_FALSE(icon.visible());
}

}  // namespace
}  // namespace gs::test
