// The mission tests' shared set-up.
#include "mission_fixture.h"

#include <filesystem>

#include "engine/core/prefs.h"
#include "engine/core/random.h"
#include "engine/core/scene_loader.h"
#include "engine/input/input.h"
#include "engine/services/ui_animation.h"
#include "engine/sound/audio_listener.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/missions/gp_flags.h"
#include "game/missions/mission_start.h"
#include "game/missions/quest_flags.h"
#include "game/progress/game_controller.h"
#include "game/progress/player_pref.h"
#include "tests/support/shipped_settings.h"
#include "tests/support/test_files.h"

namespace gs::test {

namespace {

// These values are static and outlive any one test's world, so one test's mission would leak into
// the next. The constructor and the destructor both call this. A new static that missions change
// belongs here too.
void resetRunState() {
  GameController::instance.reset();
  PlayerPref::restoreInitialValues();
  GP_manager::isGameStarted = false;
  GP_manager::playerDied = false;
  GP_manager::timer = 0.0f;
  QuestFlags::ZombieKilledMission = false;
  UIAnimation::setAutoAnimation(true);
}

// The gameplay manager with every label and panel its records name; kill
// target and kills-only flag are filled in.
constexpr const char* kManagerScene = R"({"objects": [
  {"id": "gc", "name": "GameController", "components": [{"type": "GameController",
    "weaponp": [{"Power": 0, "damage": 0}, {"Power": 0, "damage": 0}, {"Power": 0, "damage": 0}, {"Power": 0, "damage": 0}]}]},
  {"id": "table", "name": "AllMissionInfo", "components": [{"type": "AllMissionInfo", "id": "info", "table": "missions"}]},
  {"id": "gpObject", "name": "GP_Manager", "components": [{"type": "GP_manager", "id": "gp", "is_apply_change": true,
    "GameRestarted": "restarted", "HeliCopterobj": "heli",
    "GPMain": {"TxtCash": "cash", "TxtMedal": "medal", "TxtTime": "time", "TxtKill": "kill", "TxtAmmo": "ammo",
               "Menu": "menu", "Pause": "pausePanel", "Minimap": "minimap", "GlowArmor": "glow", "ArmorAds": "armorAds"},
    "GPZoom": {"Zoomimage": "scope", "MainMenu": "menuButton", "Jump": "jump", "garnade": "grenade", "Gun": "gunButton",
               "MoveInput": "move", "ZoomSlider": "zoomSlider", "WeaponCamera": "camera"},
    "GPGameCompleted": {"TxtCash": "wonCash", "TxtMedals": "wonMedals", "Hint": "wonHint", "Gamecompleted": "wonPanel",
                        "LevelWinClip": "winClip"},
    "GPGamePause": {"hint": "pauseHint", "Pause": "pausePanel", "music": "music"},
    "GPGameOver": {"GameOver": "lostPanel", "Hint": "lostHint"},
    "hints": ["Aim for the head.", "Reload behind cover."]}]},
  {"id": "cameraObject", "name": "Main Camera", "components": [{"type": "Camera", "id": "camera", "fieldOfView": 60},
                                                               {"type": "AudioListener"}]},
  {"id": "gun", "name": "Gun", "layer": "Weapon", "children": [{"id": "gunPart", "name": "Barrel", "layer": "Weapon", "active": false}]},
  {"id": "musicObject", "name": "Music", "components": [{"type": "SoundPlayer", "id": "music", "clip": "music/mission_theme", "loop": true, "playOnAwake": true}]},
  {"id": "winObject", "name": "Win Clip", "components": [{"type": "SoundPlayer", "id": "winClip", "clip": "ui/victory", "ignoreListenerPause": true}]},
  {"id": "hud", "name": "HUD", "components": [{"type": "Canvas"}], "children": [
    {"id": "menu", "name": "Menu", "children": [
      {"id": "cashObject", "name": "Cash", "components": [{"type": "Text", "id": "cash"}]},
      {"id": "medalObject", "name": "Medals", "components": [{"type": "Text", "id": "medal"}]},
      {"id": "timeObject", "name": "Clock", "components": [{"type": "Text", "id": "time"}]},
      {"id": "killObject", "name": "Kills", "components": [{"type": "Text", "id": "kill"}]},
      {"id": "ammoObject", "name": "Ammo", "components": [{"type": "Text", "id": "ammo"}]},
      {"id": "menuButton", "name": "Pause Button"}, {"id": "jump", "name": "Jump"}, {"id": "grenade", "name": "Grenade"},
      {"id": "gunButton", "name": "Gun Button"}, {"id": "move", "name": "Move"},
      {"id": "glow", "name": "Glow", "active": false}, {"id": "armorAds", "name": "Armour Ads", "active": false}]},
    {"id": "minimap", "name": "Minimap"},
    {"id": "heli", "name": "Helicopter", "active": false},
    {"id": "restarted", "name": "Restarted", "active": false},
    {"id": "scope", "name": "Scope", "active": false},
    {"id": "zoomSliderObject", "name": "Zoom Slider", "components": [{"type": "Slider", "id": "zoomSlider", "minValue": 10, "maxValue": 60, "value": 45,
      "onValueChanged": [{"target": "gp", "op": "ValueChangeCheck"}]}]},
    {"id": "pausePanel", "name": "Pause Panel", "active": false, "children": [
      {"id": "pauseHintObject", "name": "Pause Hint", "components": [{"type": "Text", "id": "pauseHint"}]}]},
    {"id": "lostPanel", "name": "Game Over Panel", "active": false, "children": [
      {"id": "lostHintObject", "name": "Lost Hint", "components": [{"type": "Text", "id": "lostHint"}]}]},
    {"id": "wonPanel", "name": "Complete Panel", "active": false, "children": [
      {"id": "wonCashObject", "name": "Won Cash", "components": [{"type": "Text", "id": "wonCash"}]},
      {"id": "wonMedalsObject", "name": "Won Medals", "components": [{"type": "Text", "id": "wonMedals"}]},
      {"id": "wonHintObject", "name": "Won Hint", "components": [{"type": "Text", "id": "wonHint"}]}]}]}
]})";

}  // namespace

// The order matters: the data directory is emptied before the preferences are reopened, so that
// they start without a previous test's values, and the statics are cleared after that. The fixed
// seed makes random choices such as the medal reward repeat from run to run.
MissionTest::MissionTest() : world(shippedProjectSettings()) {
  freshTestDataDir();
  PlayerPrefs::reopen();
  resetRunState();
  Random::seed(11);
}

// This body runs before the members are destroyed, so the main world still exists here. Held keys
// are let go because the input object is shared between tests. The reloaded world goes before the
// reset, so that whatever its end leaves in the statics is cleared as well.
MissionTest::~MissionTest() {
  Input::current().releaseAll();
  reloaded.reset();
  resetRunState();
  PlayerPrefs::reopen();
}

// The kill target and the kills-only flag are set before the load because the manager reads them
// when it starts, and the step gives it that first frame. A test that wants dirty values to be
// reset must set them before this call. The loader returns an empty string on success and an error
// text otherwise, which the assertion prints.
void MissionTest::loadManagerScene(int killTarget, bool killsOnly) {
  PlayerPref::TotalEnemyToBeKilled = killTarget;
  QuestFlags::ZombieKilledMission = killsOnly;
  ASSERT_EQ(SceneLoader::loadSceneJson(world, Json::parse(kManagerScene), "manager_scene.json"), "");
  step();
}

// Choosing comes first, since the mission scene starts up from the choice. Both calls return an
// empty string on success. A failed ASSERT leaves only this helper and not the test that called
// it.
void MissionTest::playMission(int n, const std::string& scene) {
  ASSERT_EQ(chooseMission(n), "");
  ASSERT_EQ(world.loadSceneNow(scene), "");
  step();
}

// Looked up afresh on every call, so it finds the manager of the scene now loaded. Don't keep the
// reference across a scene change. EXPECT is used because ASSERT works only in functions that
// return void.
GP_manager& MissionTest::gp() const {
  GP_manager* m = world.findObjectOfType<GP_manager>();
  EXPECT_TRUE(m) << "the scene has a gameplay manager";
  return *m;
}

// May be null, for instance before a scene with a controller has loaded, which is why tests assert
// on it before using it.
GameController* MissionTest::controller() const { return GameController::instance.get(); }

SceneObject& MissionTest::object(const std::string& name) const {
  // Screens share button names ("Restart"): the one showing is meant.
  SceneObject* found = nullptr;
  // Hidden objects are searched too, since tests ask whether a panel is closed. The first match is
  // kept unless it is hidden and a later one is showing: of two "Restart" buttons with only the
  // second on screen, the second wins; with both hidden, the first stays.
  world.forEachObject([&](SceneObject& o) {
    if (o.name() == name && (!found || (!found->activeInHierarchy() && o.activeInHierarchy()))) found = &o;
  });
  EXPECT_TRUE(found) << "no object \"" << name << "\"";
  return *found;
}

// The label may sit on the object or below it, and hidden ones count, so the text of a closed
// panel can be read. Without a label the answer names the object, so a failed comparison tells
// which one was meant.
std::string MissionTest::text(const std::string& name) const {
  Text* t = object(name).getComponentInChildren<Text>(true);
  return t ? t->getText() : "<no label on " + name + ">";
}

// Calls the button directly instead of sending a touch through the input, so it does not show that
// a player could reach the button. The Button must be on the named object itself; children are not
// searched.
void MissionTest::press(const std::string& buttonObject) {
  Button* b = object(buttonObject).getComponent<Button>();
  ASSERT_TRUE(b) << buttonObject << " is a button";
  b->press();
}

// The current instance is let go before a new controller is made in a world of its own. No step is
// run, so the values tests read are those present as soon as the component is added. The fixture
// owns that world: the reference ends with the next reloadSave or with the test.
GameController& MissionTest::reloadSave() {
  GameController::instance.reset();
  reloaded = std::make_unique<World>(shippedProjectSettings());
  GameController& gc = reloaded->create("GameController").addComponent<GameController>();
  return gc;
}

// Compares whole lines, so the text must match exactly, down to the two spaces in "Level Failed
// Boos....". Each match adds 1, as a true comparison converts to 1. For part of a line, use the
// log's contains instead.
int MissionTest::logCount(std::string_view line) const {
  int n = 0;
  for (const std::string& l : log_.lines()) n += l == line;
  return n;
}

}  // namespace gs::test
