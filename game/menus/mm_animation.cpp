// MM_Animation: the menu's panel slides and the back key.
#include "game/menus/mm_animation.h"

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/services/ui_animation.h"
#include "engine/ui/canvas.h"
#include "game/menus/mm_manager.h"

namespace gs {

// Switches the main menu between its pages by sliding one panel out and the next one in, and
// records the page now open in `status`. The page methods differ only in the panels and the name
// they hand to transition(). BackKey() reads that name to find the way back, after asking the
// MM_manager on the same object whether a dialog is open. frameUpdate() polls the input and runs
// BackKey(), so keys and buttons end in the same methods.
GS_REGISTER_COMPONENT(MM_Animation)

namespace {
// The gamepad's B button is the back key in the menus (in a mission it crouches).
constexpr const char* kMenuBack = "MenuBack";

// A reference that resolves to no object is skipped, so with a panel left unset `status` still
// changes and only the slide is missing.
void slideIn(const Ref<SceneObject>& o, MoveMode mode) {
  if (SceneObject* obj = o.get()) UIAnimation::moveIn(*obj, mode);
}
void slideOut(const Ref<SceneObject>& o) {
  if (SceneObject* obj = o.get()) UIAnimation::moveOut(*obj, MoveMode::SelfAndChildren);
}
}  // namespace

void MM_Animation::describe(Describe<MM_Animation>& d) {
  using A = MM_Animation;
  d.field("m_Canvas", &A::m_Canvas)
      .field("MainMenu", &A::MainMenu)
      .field("Shop", &A::Shop)
      .field("Quest", &A::Quest)
      .field("DailyReward", &A::DailyReward)
      .field("Score", &A::Score)
      .field("Setting", &A::Setting)
      .field("QuestMedal", &A::QuestMedal)
      .field("ShopMedal", &A::ShopMedal)
      .field("ShopCash", &A::ShopCash)
      .field("status", &A::status)
      .field("Exit_window", &A::Exit_window)
      .op("MenuToShop", &A::MenuToShop)
      .op("MenuToScore", &A::MenuToScore)
      .op("MenuToQuest", &A::MenuToQuest)
      .op("MenuToSetting", &A::MenuToSetting)
      .op("MenueToReWard", &A::MenueToReWard)
      .op("ShopToMenu", &A::ShopToMenu)
      .op("ScoreToMenu", &A::ScoreToMenu)
      .op("QuestToMenu", &A::QuestToMenu)
      .op("SettingToMenu", &A::SettingToMenu)
      .op("ReWardToMenue", &A::ReWardToMenue)
      .op("ShopToStore", &A::ShopToStore)
      .op("QuestMedalA", &A::QuestMedalA)
      .op("ShopCashA", &A::ShopCashA)
      .op("ShopMedalA", &A::ShopMedalA)
      .op("ShowExitWindow", &A::ShowExitWindow)
      .op("BackKey", &A::BackKey);
}

void MM_Animation::onCreated() {
  // The menu moves its panels itself, not on their first showing.
  if (enabled()) UIAnimation::setAutoAnimation(false);
}

void MM_Animation::onStart() {
  slideIn(MainMenu, MoveMode::SelfAndChildren);
  if (Canvas* c = m_Canvas.get()) UIAnimation::setCanvasInput(c->gameObject(), true);
}

// A name passed here needs a matching branch in BackKey(), spelled exactly: the comparison is
// case-sensitive, and "setting" starts with a small letter. A name without a branch would leave
// the back key doing nothing on that page.
void MM_Animation::transition(const char* nextStatus, const Ref<SceneObject>& out, const Ref<SceneObject>& in) {
  status = nextStatus;
  slideOut(out);
  slideIn(in, MoveMode::SelfAndChildren);
}

void MM_Animation::MenuToShop() { transition("Shop", MainMenu, Shop); }
void MM_Animation::MenuToScore() { transition("Score", MainMenu, Score); }
void MM_Animation::MenuToQuest() { transition("Quest", MainMenu, Quest); }
void MM_Animation::MenuToSetting() { transition("setting", MainMenu, Setting); }
void MM_Animation::MenueToReWard() { transition("CollectReward", MainMenu, DailyReward); }
void MM_Animation::ShopToMenu() { transition("Menu", Shop, MainMenu); }
void MM_Animation::ScoreToMenu() { transition("Menu", Score, MainMenu); }
void MM_Animation::QuestToMenu() { transition("Menu", Quest, MainMenu); }
void MM_Animation::SettingToMenu() { transition("Menu", Setting, MainMenu); }
void MM_Animation::ReWardToMenue() { transition("Menu", DailyReward, MainMenu); }

void MM_Animation::ShopToStore() {
  // The store page lies over the menu: coming back from it is coming back to the menu.
  status = "Store";
  // Nothing slides in here; the main menu returns in the "Store" branch of BackKey().
  slideOut(Shop);
}

// These three slide a counter in without touching `status`, so the back key still sees the same
// page. MM_manager calls them from its counting steps.
void MM_Animation::QuestMedalA() { slideIn(QuestMedal, MoveMode::Self); }
void MM_Animation::ShopCashA() { slideIn(ShopCash, MoveMode::Self); }
void MM_Animation::ShopMedalA() { slideIn(ShopMedal, MoveMode::Self); }

void MM_Animation::ShowExitWindow() {
  if (SceneObject* w = Exit_window.get()) w->setActive(true);
}

void MM_Animation::BackKey() {
  MM_manager* manager = gameObject().getComponent<MM_manager>();
  // An open dialog (a purchase, not enough money, the quit question) closes first.
  if (manager && manager->dialogOpen()) {
    manager->CloseDialogs();
    return;
  }
  if (status == "Menu") {
    ShowExitWindow();
  } else if (status == "Shop") {
    // The manager first closes its dialogs, hides the weapon and refreshes the menu's balances;
    // ShopToMenu() then only moves the panels. The two names differ in the case of one letter.
    if (manager) manager->ShoptoMenu();
    ShopToMenu();
  } else if (status == "Score") {
    ScoreToMenu();
  } else if (status == "Quest") {
    QuestToMenu();
  } else if (status == "setting") {
    SettingToMenu();
  } else if (status == "CollectReward") {
    ReWardToMenue();
  } else if (status == "Store") {
    // transition() isn't used because the shop already slid out in ShopToStore(), which leaves
    // only the menu to bring in.
    status = "Menu";
    slideIn(MainMenu, MoveMode::SelfAndChildren);
  }
}

void MM_Animation::frameUpdate() {
  Input& input = Input::current();
  // On release, so the press that opened a panel never also closes it.
  if (input.backKey(ActionEvent::Up) || input.button(kMenuBack, ActionEvent::Up)) BackKey();
}

}  // namespace gs
