// The menu tests' shared set-up.
#include "menu_fixture.h"

#include "app/game_setup.h"
#include "engine/core/paths.h"
#include "engine/core/prefs.h"
#include "engine/core/random.h"
#include "engine/input/input.h"
#include "engine/services/app_links.h"
#include "engine/services/push_notifications.h"
#include "engine/services/ui_animation.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/autoplay/screen_button.h"
#include "game/menus/menu_focus.h"
#include "game/menus/mm_animation.h"
#include "game/menus/mm_manager.h"
#include "game/menus/quest.h"
#include "game/progress/game_controller.h"
#include "game/progress/player_pref.h"
#include "game/progress/preference_keys.h"
#include "game/rewards/reward_clock.h"
#include "tests/support/shipped_settings.h"
#include "tests/support/test_files.h"

namespace gs::test {

namespace {

// Clears what lives in statics rather than in a World, and so would pass from one test to the
// next: the live holder, the chosen gun, the opened links. The constructor, the destructor and
// restart all call it.
void resetRunState() {
  GameController::instance.reset();
  PlayerPref::restoreInitialValues();
  MM_manager::Gun_Num = 0;
  UIAnimation::setAutoAnimation(true);
  AppLinks::forgetOpenedUrls();
  AppLinks::setNetworkReachable(false);
  PushNotifications::reset();
}

// Noon of a fixed day: the free gift's day is known.
serial::DateTime testNoon() { return fromCivilTime({2027, 1, 3, 12, 0, 0, 0}); }

// The same id goes to touchDown and touchUp, so the input layer takes the two as one finger.
constexpr std::int64_t kFinger = 4242;

}  // namespace

// The folder is renewed before the store reopens, so that the store belongs to this test; the
// fixed seed makes random draws repeat from run to run.
MenuTest::MenuTest() : world(shippedProjectSettings()) {
  freshTestDataDir();
  PlayerPrefs::reopen();
  resetRunState();
  Random::seed(5);
  RewardClock::set(testNoon);
  keepInterfaceTouchesFromThePad(world);
}

// This body runs before the member world is destroyed, so the progress holder is let go while its
// object still exists.
MenuTest::~MenuTest() {
  Input::current().releaseAll();
  RewardClock::useSystemClock();
  resetRunState();
  PlayerPrefs::reopen();
}

// Must run before loadMenu. A throwaway world holds the planted controller; the instance is
// cleared first to make room for it, and again after Save so that the menu's own holder reads the
// file.
void MenuTest::plantSave(const std::function<void(GameController&)>& edit) {
  GameController::instance.reset();
  World planting(shippedProjectSettings());
  GameController& planted = planting.create("GameController").addComponent<GameController>();
  edit(planted);
  planted.Save();
  GameController::instance.reset();
}

// An answer already stored is kept; otherwise 1, a refusal, is planted.
void MenuTest::loadMenu() {
  // A returning player, who has answered the consent dialog; and no ad ever
  // fills, so every ad moment goes straight on (the ads' own tests show them).
  if (!PlayerPrefs::HasKey(prefkey::kGdpr)) PlayerPrefs::SetInt(prefkey::kGdpr, 1);
  // Written before the scene loads, so the setting is there when the menu starts.
  writeFileText(dataDir() + "/ads.json", R"({"fillRate": 0})");
  ASSERT_EQ(world.loadSceneNow("MainMenu"), "");
  step();
}

// The world, the reward clock and the random sequence carry on; no scene is loaded, so the caller
// does that next.
void MenuTest::restart() {
  if (GameController* live = GameController::instance.get()) world.destroyNow(&live->gameObject());
  freshTestDataDir();
  PlayerPrefs::reopen();
  resetRunState();
}

MM_manager& MenuTest::mm() const {
  auto* m = world.findObjectOfType<MM_manager>();
  EXPECT_TRUE(m) << "the menu has its manager";
  return *m;
}
MM_Animation& MenuTest::anim() const {
  auto* a = world.findObjectOfType<MM_Animation>();
  EXPECT_TRUE(a) << "the menu has its slides";
  return *a;
}
// The true lets the search find the list while its panel is hidden.
Quest& MenuTest::tasks() const {
  auto* q = world.findObjectOfType<Quest>(true);
  EXPECT_TRUE(q) << "the menu has its task list";
  return *q;
}
MenuFocus& MenuTest::focus() const {
  auto* f = world.findObjectOfType<MenuFocus>();
  EXPECT_TRUE(f) << "the menu has a keyboard focus";
  return *f;
}
GameController& MenuTest::gc() const {
  GameController* g = GameController::instance.get();
  EXPECT_TRUE(g) << "a live progress holder";
  return *g;
}

// The first match is kept unless it is hidden and a later one shows: of hidden, showing, showing,
// the second wins.
SceneObject& MenuTest::object(const std::string& name) const {
  SceneObject* found = nullptr;
  world.forEachObject([&](SceneObject& o) {
    if (o.name() == name && (!found || (!found->activeInHierarchy() && o.activeInHierarchy()))) found = &o;
  });
  EXPECT_TRUE(found) << "no object \"" << name << "\"";
  return *found;
}

bool MenuTest::showing(const std::string& name) const { return object(name).activeInHierarchy(); }

// Without a label the result is a text naming the object, so a failed comparison tells which one
// it was.
std::string MenuTest::text(const std::string& name) const {
  Text* t = object(name).getComponentInChildren<Text>(true);
  return t ? t->getText() : "<no label on " + name + ">";
}

// Goes round the input layer and runs no frame, so a test waiting for a slide must settle
// afterwards.
void MenuTest::press(const std::string& buttonObject) {
  Button* b = object(buttonObject).getComponent<Button>();
  ASSERT_TRUE(b) << buttonObject << " is a button";
  b->press();
}

// The finger stays down for one whole frame, so that the press and the release are seen apart.
// When no button is found, no frame runs.
bool MenuTest::tap(const std::string& label) {
  Vec2 at;
  if (!autoplay::findScreenButton(world, label, at)) return false;
  Input::current().touchDown(kFinger, at);
  step();
  Input::current().touchUp(kFinger, at);
  step(2);
  return true;
}

// One event serves both halves, so the release carries the same scancode as the press.
void MenuTest::key(SDL_Scancode code) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.scancode = code;
  Input::current().handleEvent(e);
  step();
  e.type = SDL_KEYUP;
  Input::current().handleEvent(e);
  step();
}

void MenuTest::padButton(SDL_GameControllerButton button) {
  SDL_Event e{};
  e.type = SDL_CONTROLLERBUTTONDOWN;
  e.cbutton.which = 3;
  e.cbutton.button = static_cast<Uint8>(button);
  Input::current().handleEvent(e);
  step();
  e.type = SDL_CONTROLLERBUTTONUP;
  Input::current().handleEvent(e);
  step();
}

// The menu's holder is set aside, not destroyed. The inner block ends the reading world before the
// instance is put back, so its teardown can't disturb the restored holder; the values are copied
// out because they die with that world.
MenuTest::Saved MenuTest::reloadSave() {
  Ref<GameController> live = GameController::instance;
  GameController::instance.reset();
  Saved out;
  {
    World reading(shippedProjectSettings());
    GameController& read = reading.create("GameController").addComponent<GameController>();
    out.coinMoney = read.coinMoney;
    out.TotalMedals = read.TotalMedals;
    out.primary = read.primary;
    out.secondary = read.secondary;
    out.weapons = read.weapons.values();
    out.WeaponUpgradeLevel = read.WeaponUpgradeLevel.values();
    for (const WeaponPowerRef& p : read.weaponp) out.weaponp.push_back(p ? *p : WeaponPower{});
  }
  // The menu goes on with its own holder.
  GameController::instance = live;
  return out;
}

}  // namespace gs::test
