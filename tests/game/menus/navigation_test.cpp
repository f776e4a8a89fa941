// [Menus][Navigation] Getting about the main menu: the panels sliding in and
// out, the back key from every panel (Escape and the gamepad's B), the exit
// question, dialogs closed first, the store link coming back to the menu,
// and the menu driven by keyboard and gamepad with a visible focus.
#include <gtest/gtest.h>

#include <set>

#include "engine/core/application.h"
#include "engine/services/app_links.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "game/menus/menu_focus.h"
#include "game/menus/mm_animation.h"
#include "game/menus/mm_manager.h"
#include "game/progress/game_controller.h"
#include "menu_fixture.h"

namespace gs::test {
namespace {

class NavigationTest : public MenuTest {
 protected:
  void SetUp() override {
    loadMenu();
    settle();
  }
  void escape() { key(SDL_SCANCODE_ESCAPE); }
  // The label on the focused control (its first that says something), or "" without one.
  std::string focusedLabel() {
    Selectable* s = focus().focused();
    if (!s) return "";
    for (Text* t : s->gameObject().getComponentsInChildren<Text>())
      if (!t->getText().empty()) return t->getText();
    return "";
  }
  // Moves the focus down (or by Tab) until it rests on the control with this label.
  bool focusOn(const std::string& label, SDL_Scancode step = SDL_SCANCODE_DOWN) {
    for (int i = 0; i < 30; ++i) {
      if (focusedLabel() == label) return true;
      key(step);
    }
    return focusedLabel() == label;
  }
  bool onScreen(const std::string& name) {
    SceneObject& o = object(name);
    auto* rt = o.getComponent<RectTransform>();
    return o.activeInHierarchy() && rt && rt->animationOffset.x == 0 && rt->animationOffset.y == 0;
  }
};

TEST_F(NavigationTest, TheBackKeyFromEveryPanelReturnsToTheMenu) {
  const struct {
    const char* button;  // on the menu
    const char* status;
    const char* panel;
  } panels[] = {{"Open Shop", "Shop", "Shop"},       {"Open Statistics", "Score", "Score"},
                {"Open Tasks", "Quest", "Quest"},    {"Open Settings", "setting", "Setting"},
                {"Open Daily Reward", "CollectReward", "DailyReward"}};
  for (const auto& p : panels) {
    SCOPED_TRACE(p.status);
    press(p.button);
    settle();
    EXPECT_EQ(anim().status, p.status);
    EXPECT_TRUE(onScreen(p.panel));
    EXPECT_FALSE(showing("MainMenu"));
    escape();
    settle();
    EXPECT_EQ(anim().status, "Menu");
    EXPECT_TRUE(onScreen("MainMenu"));
    EXPECT_FALSE(showing(p.panel)) << "the panel slid away";
  }
  EXPECT_FALSE(showing("Gun_modal")) << "the shop's weapon stage went with the shop";
}

TEST_F(NavigationTest, OnTheMenuTheBackKeyAsksBeforeQuitting) {
  escape();
  EXPECT_TRUE(showing("Exit_window"));
  escape();
  EXPECT_FALSE(showing("Exit_window")) << "asked twice, it was a no";
  EXPECT_FALSE(Application::quitRequested());
  press("Quit");
  ASSERT_TRUE(showing("Exit_window"));
  press("Yes");
  EXPECT_TRUE(Application::quitRequested());
  Application::clearQuitRequest();
}

TEST_F(NavigationTest, TheBackKeyClosesAnOpenDialogFirst) {
  press("Open Shop");
  settle();
  press("Weapon 2");
  press("Buy");  // a first start has no coins
  ASSERT_TRUE(showing("LOfMondy"));
  padButton(SDL_CONTROLLER_BUTTON_B);
  EXPECT_FALSE(showing("LOfMondy"));
  EXPECT_EQ(anim().status, "Shop") << "the shop stays open";
  padButton(SDL_CONTROLLER_BUTTON_B);
  settle();
  EXPECT_EQ(anim().status, "Menu");
}

TEST_F(NavigationTest, AfterTheStoreLinkTheBackKeyReturnsToTheMenu) {
  press("Open Shop");
  settle();
  press("Store");
  settle();
  ASSERT_EQ(AppLinks::openedUrls().size(), 1u);
  EXPECT_NE(AppLinks::openedUrls()[0].find("store"), std::string::npos);
  EXPECT_FALSE(showing("Shop"));
  escape();
  settle();
  EXPECT_EQ(anim().status, "Menu");
  EXPECT_TRUE(onScreen("MainMenu"));
  EXPECT_FALSE(showing("Exit_window"));
}

TEST_F(NavigationTest, TheKeyboardMovesAVisibleFocusAndPressesWhatItRestsOn) {
  EXPECT_EQ(focus().focused(), nullptr) << "no focus until a key asks for one";
  key(SDL_SCANCODE_DOWN);
  EXPECT_EQ(focusedLabel(), "PLAY") << "the first move takes the top-left control";
  key(SDL_SCANCODE_DOWN);
  EXPECT_EQ(focusedLabel(), "SHOP");
  key(SDL_SCANCODE_UP);
  EXPECT_EQ(focusedLabel(), "PLAY");
  // Tab goes through in reading order; Shift+Tab back.
  key(SDL_SCANCODE_TAB);
  const std::string afterPlay = focusedLabel();
  EXPECT_NE(afterPlay, "PLAY");

  // The frame round the focused button is drawn.
  ASSERT_TRUE(focusOn("SHOP"));
  ScreenBatch batch;
  world.system<UiSystem>().buildBatch(batch);
  const ScreenRect r = focus().focused()->gameObject().getComponent<RectTransform>()->screenRect();
  bool frameAbove = false;
  for (std::size_t v = 0; v + 5 < batch.vertices().size(); v += 6) {
    const Vec2 a = batch.vertices()[v].position;
    const Color c = batch.vertices()[v].color;
    frameAbove = frameAbove || (a.y >= r.y + r.height && a.y <= r.y + r.height + 20 && c.r > 0.9f && c.g > 0.7f &&
                                c.b < 0.5f && a.x < r.x);
  }
  EXPECT_TRUE(frameAbove) << "a gold frame lies along the top of the focused button";

  key(SDL_SCANCODE_RETURN);
  settle();
  EXPECT_EQ(anim().status, "Shop");
  // In the shop the focus finds the weapons and the shop's own buttons.
  ASSERT_TRUE(focusOn("SUBMACHINE GUN", SDL_SCANCODE_TAB));
  key(SDL_SCANCODE_RETURN);
  EXPECT_EQ(MM_manager::Gun_Num, 2);
  key(SDL_SCANCODE_ESCAPE);
  settle();
  EXPECT_EQ(anim().status, "Menu");
}

TEST_F(NavigationTest, TheGamepadDrivesTheMenuWithTheDPadAAndB) {
  padButton(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
  padButton(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
  padButton(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
  EXPECT_EQ(focusedLabel(), "TASKS");
  padButton(SDL_CONTROLLER_BUTTON_A);
  settle();
  EXPECT_EQ(anim().status, "Quest");
  padButton(SDL_CONTROLLER_BUTTON_B);
  settle();
  EXPECT_EQ(anim().status, "Menu");
  padButton(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
  EXPECT_NE(focusedLabel(), "TASKS") << "right of the menu's column lie the balances and the gift";
}

TEST_F(NavigationTest, TheFocusPassesOverWhatIsHiddenOrCovered) {
  press("Quit");
  // Only the dialog's two buttons can be reached while it covers the menu.
  std::set<std::string> reached;
  for (int i = 0; i < 6; ++i) {
    key(SDL_SCANCODE_TAB);
    reached.insert(focusedLabel());
  }
  EXPECT_EQ(reached, (std::set<std::string>{"YES", "NO"}));
  key(SDL_SCANCODE_ESCAPE);
  EXPECT_FALSE(showing("Exit_window"));
  key(SDL_SCANCODE_TAB);
  EXPECT_NE(focusedLabel(), "YES") << "the hidden dialog's buttons are gone from the round";
}

TEST_F(NavigationTest, TheFocusScrollsTheTaskListToItsClaims) {
  MenuTest::restart();
  plantSave([](GameController& g) {
    g.TotalZombieKilled = 100000;
    g.headShots = 100000;
    g.TotalTimePlayed = 1.0e6f;
  });
  loadMenu();
  press("Open Tasks");
  settle();
  // Every kill, head-shot and minute task is finished: 29 claims, most out of view at first.
  int claims = 0;
  for (int i = 0; i < 40 && claims < 29; ++i) {
    key(SDL_SCANCODE_TAB);
    if (focusedLabel() == "CLAIM") ++claims;
  }
  ASSERT_GE(claims, 20);
  // The focused claim is inside the list's view.
  const ScreenRect r = focus().focused()->gameObject().getComponent<RectTransform>()->screenRect();
  const ScreenRect view = object("Task View").getComponent<RectTransform>()->screenRect();
  EXPECT_GE(r.y, view.y - 1);
  EXPECT_LE(r.y + r.height, view.y + view.height + 1);
  const int medals = gc().TotalMedals;
  key(SDL_SCANCODE_RETURN);
  EXPECT_GT(gc().TotalMedals, medals) << "Enter claims the focused task";
}

}  // namespace
}  // namespace gs::test
