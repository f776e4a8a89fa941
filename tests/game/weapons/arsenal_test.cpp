// [Weapons][Content] The whole kit of the shipped player in a small headless
// scene: every hands object is taken by its button and fires; a player who
// stands still fires at once while a running one is refused; the sniper
// scope follows its zoom slider; the launcher's round and the hand grenade
// burst among zombies and their blasts leave nothing behind; the knife hurts
// only what its stab reaches.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/application.h"
#include "engine/core/paths.h"
#include "engine/core/project_settings.h"
#include "engine/core/scene_loader.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/ui/slider.h"
#include "game/ai/ai_zombie_state_machine.h"
#include "game/missions/gp_flags.h"
#include "game/weapons/changing_gun.h"
#include "game/weapons/weapon_ammo.h"
#include "tests/support/shipped_settings.h"

namespace gs::test {
namespace {

// A floor, the scene registry, the player at the origin looking down +z and
// walkers standing at the given places, facing the player.
Json sceneWith(const std::vector<Vec3>& zombies) {
  Json objects = Json::parse(R"([
    {"id": "floor", "name": "Floor", "position": [0, -0.5, 0],
     "components": [{"type": "BoxCollider", "size": [60, 1, 60]}]},
    {"id": "registry", "name": "GameSceneManager", "components": [{"type": "GameSceneManager"}]},
    {"template": "player", "id": "player", "position": [0, 0.95, 0]}
  ])");
  for (std::size_t i = 0; i < zombies.size(); ++i)
    objects.push_back({{"template", "zombie_walker"},
                       {"id", "walker" + std::to_string(i)},
                       {"position", {zombies[i].x, zombies[i].y, zombies[i].z}},
                       {"rotation", {0, 180, 0}}});
  return Json{{"objects", objects}};
}

class ArsenalTest : public ::testing::Test {
 protected:
  ArsenalTest() : world(shippedProjectSettings()) { GP_manager::isGameStarted = true; }
  ~ArsenalTest() override {
    Input::current().releaseAll();
    GP_manager::isGameStarted = false;
  }

  void load(const std::vector<Vec3>& zombies) {
    ASSERT_EQ(SceneLoader::loadSceneJson(world, sceneWith(zombies), "arsenal_scene.json"), "");
    guns = world.find("Player")->getComponent<ChangingGun>();
    ASSERT_TRUE(guns);
    for (AIZombieStateMachine* zombie : world.findObjectsOfType<AIZombieStateMachine>()) {
      zombies_.push_back(zombie);
      deaths.push_back(0);
      std::size_t index = deaths.size() - 1;
      zombie->OnDeath.addListener([this, index](AIZombieStateMachine*) { ++deaths[index]; });
    }
    step(60);  // the pistol is drawn
  }
  void step(int frames = 1) {
    for (int i = 0; i < frames; ++i) world.step(1 / 60.f);
  }
  void click(const char* control = "fire") {
    Input::current().pressAction(control);
    step(2);
    Input::current().releaseAction(control);
  }
  // Takes the weapon of this button and waits until it is drawn and ready.
  SceneObject* take(const std::string& button, const std::string& hands) {
    guns->WeaponСhange(button);
    step(90);
    SceneObject* object = world.find(hands);
    EXPECT_TRUE(object && object->activeInHierarchy()) << hands << " is in hand";
    return object;
  }
  // An object below `root` by name, shown or not.
  static SceneObject* below(SceneObject* root, const std::string& name) {
    for (Transform* child : root->transform().children()) {
      if (child->gameObject().name() == name) return &child->gameObject();
      if (SceneObject* found = below(&child->gameObject(), name)) return found;
    }
    return nullptr;
  }
  static std::string state(SceneObject* hands) {
    AnimatorStateInfo s = hands->getComponent<Animator>()->GetCurrentAnimatorStateInfo(0);
    for (const char* name : {"Get", "Idle", "Walk", "Run", "Shot", "AimingShot", "Recharge", "Aiming", "AimingWalk",
                             "Hide", "IdleOther"})
      if (s.IsName(std::string("BaseLayer.") + name)) return name;
    return "?";
  }

  World world;
  ChangingGun* guns = nullptr;
  std::vector<AIZombieStateMachine*> zombies_;
  std::vector<int> deaths;
};

TEST_F(ArsenalTest, EveryWeaponOfTheKitIsTakenByItsButtonAndFires) {
  load({});
  const struct {
    const char* button;
    const char* hands;
    int fewest, most;  // rounds one click spends: the knife has none, an automatic
                       // weapon's short cycle may loop once more before it stops
  } kit[] = {{"Shootgun", "HandsShootgun", 1, 1},       {"TommyGun", "HandsTommyGun", 1, 2},
             {"FNScar", "HandsFNScar", 1, 2},           {"Grenade", "HandsGrenade", 1, 1},
             {"GrenadeGun", "HandsGrenadeGun", 1, 1},   {"SniperRifle", "HandsSniperRifle", 1, 1},
             {"Knife", "HandsKnife", 0, 0},             {"Gun", "HandsGun", 1, 1}};
  std::vector<SceneObject*> taken;
  for (const auto& weapon : kit) {
    SCOPED_TRACE(weapon.hands);
    SceneObject* hands = take(weapon.button, weapon.hands);
    ASSERT_TRUE(hands);
    for (SceneObject* other : taken) {
      if (other == hands) continue;
      EXPECT_FALSE(other->activeInHierarchy()) << other->name() << " was put away";
    }
    taken.push_back(hands);
    WeaponAmmo* ammo = hands->getComponent<WeaponAmmo>();
    int before = ammo->bulletCount;
    Input::current().pressAction("fire");
    bool shotPlayed = false;
    for (int frame = 0; frame < 30; ++frame) {
      step();
      Input::current().releaseAction("fire");
      shotPlayed = shotPlayed || state(hands) == "Shot";
    }
    EXPECT_TRUE(shotPlayed);
    EXPECT_GE(before - ammo->bulletCount, weapon.fewest);
    EXPECT_LE(before - ammo->bulletCount, weapon.most);
    step(150);  // the shot, a launched round and the pistol's case all done with
  }
}

// A player who never moved stands with the FPSController's walk/run choice
// still at "running"; it fires at once. Running (the stick in the run band)
// refuses the shot; standing again, it fires.
TEST_F(ArsenalTest, AStandingPlayerFiresAtOnceAndARunningOneIsRefused) {
  load({});
  WeaponAmmo* ammo = world.find("HandsGun")->getComponent<WeaponAmmo>();
  int bullets = ammo->bulletCount;
  click();
  step(20);
  EXPECT_EQ(ammo->bulletCount, bullets - 1) << "a player who never moved is not running";

  Input::current().moveStick("Joystick", {0, 0.9f});
  step(30);
  click();
  step(20);
  EXPECT_EQ(ammo->bulletCount, bullets - 1) << "no shot while running";

  Input::current().releaseStick("Joystick");
  step(30);
  click();
  step(20);
  EXPECT_EQ(ammo->bulletCount, bullets - 2) << "stopped after running, the player fires again";
}

TEST_F(ArsenalTest, AimingTheSniperRifleShowsTheScopeWhoseViewFollowsTheZoomSlider) {
  load({});
  SceneObject* rifle = take("SniperRifle", "HandsSniperRifle");
  ASSERT_TRUE(rifle);
  SceneObject* scope = below(rifle, "Sniper Scope");
  SceneObject* ring = below(rifle, "Scope Ring");
  ASSERT_TRUE(scope && ring && below(rifle, "Scope Camera") && below(rifle, "Zoom Slider"));
  auto* camera = below(rifle, "Scope Camera")->getComponent<Camera>();
  auto* slider = below(rifle, "Zoom Slider")->getComponent<Slider>();
  ASSERT_TRUE(camera && slider);
  EXPECT_FALSE(scope->activeSelf());

  click("zoom");
  step(3);
  ASSERT_TRUE(scope->activeInHierarchy()) << "aiming shows the scope";
  EXPECT_TRUE(ring->activeInHierarchy());
  EXPECT_FLOAT_EQ(slider->value(), 45.0f);
  EXPECT_FLOAT_EQ(camera->fieldOfView, 45.0f);
  EXPECT_TRUE(camera->isActiveAndEnabled());
  slider->setValue(12.0f);
  step(2);
  EXPECT_FLOAT_EQ(camera->fieldOfView, 12.0f) << "the view follows the slider";

  click("zoom");
  step(3);
  EXPECT_FALSE(scope->activeInHierarchy()) << "no longer aiming, the scope is gone";
  EXPECT_FALSE(ring->activeSelf());
  click("zoom");
  step(3);
  EXPECT_FLOAT_EQ(slider->value(), 45.0f) << "shown again, the zoom starts wide";
}

// One sniper shot takes more than the pistol's 34 and the bolt keeps the
// next shot back for the rest of its 1.3 s cycle.
TEST_F(ArsenalTest, TheSniperRifleHitsHardAndSlowly) {
  load({{0, 0, 25}});
  SceneObject* rifle = take("SniperRifle", "HandsSniperRifle");
  ASSERT_TRUE(rifle);
  WeaponAmmo* ammo = rifle->getComponent<WeaponAmmo>();
  int health = zombies_[0]->health();
  click();
  step(10);
  EXPECT_EQ(ammo->bulletCount, 4);
  EXPECT_TRUE(deaths[0] == 1 || health - zombies_[0]->health() > 34) << "health left " << zombies_[0]->health();
  for (int click = 0; click < 16; ++click) {  // clicked every 0.1 s for 1.6 s
    Input::current().pressAction("fire");
    step();
    Input::current().releaseAction("fire");
    step(5);
  }
  EXPECT_EQ(ammo->bulletCount, 3) << "the bolt lets one more shot go in 1.6 s of clicking";
}

// The launcher's round flies on, bursts where it strikes and kills the
// zombie it lands by; its blast is gone a few seconds later.
TEST_F(ArsenalTest, TheLaunchersRoundBurstsWhereItStrikesAndItsBlastLeaves) {
  load({{0, 0, 9}});
  SceneObject* launcher = take("GrenadeGun", "HandsGrenadeGun");
  ASSERT_TRUE(launcher);
  EXPECT_EQ(deaths[0], 0);
  click();
  step(3);
  EXPECT_TRUE(world.find("Launcher Grenade")) << "the round is in flight";
  step(60);
  EXPECT_FALSE(world.find("Launcher Grenade")) << "it struck and burst";
  EXPECT_TRUE(world.find("Grenade Blast"));
  EXPECT_EQ(deaths[0], 1);
  step(6 * 60);
  EXPECT_FALSE(world.find("Grenade Blast")) << "the blast leaves once its fire, smoke, flash and sound are over";
  EXPECT_EQ(deaths[0], 1);
  // Single shot: the next click loads the next round instead of firing.
  WeaponAmmo* ammo = launcher->getComponent<WeaponAmmo>();
  EXPECT_EQ(ammo->bulletCount, 0);
  int spare = ammo->Magazine;
  click();
  step(150);
  EXPECT_EQ(ammo->bulletCount, 1);
  EXPECT_EQ(ammo->Magazine, spare - 1);
}

// A stab reaches a zombie standing close and takes 10 from each body part
// the blade enters; a zombie out of its reach is not touched.
TEST_F(ArsenalTest, TheKnifeHurtsWhatItsStabReaches) {
  load({{0, 0, 1.1f}, {0.0f, 0, 6}});
  SceneObject* knife = take("Knife", "HandsKnife");
  ASSERT_TRUE(knife);
  int nearBefore = zombies_[0]->health();
  int farBefore = zombies_[1]->health();
  for (int stab = 0; stab < 3; ++stab) {
    click();
    step(40);
  }
  int taken = nearBefore - zombies_[0]->health();
  EXPECT_GT(taken, 0) << "the stabs reach the near zombie";
  EXPECT_EQ(taken % 10, 0) << "in hits of 10";
  EXPECT_EQ(zombies_[1]->health(), farBefore);
}

// Three zombies stand close together a few metres ahead; one hand grenade
// thrown among them bursts on its fuse and every one of them dies, each
// death announced once, and the blast is gone a few seconds later.
TEST_F(ArsenalTest, OneGrenadeAmongThreeZombiesKillsEachOfThemOnce) {
  load({{-0.8f, 0, 6}, {0.0f, 0, 6.6f}, {0.8f, 0, 6}});
  ASSERT_EQ(zombies_.size(), 3u);
  SceneObject* hand = take("Grenade", "HandsGrenade");
  ASSERT_TRUE(hand);
  click();
  step(60);
  EXPECT_TRUE(world.find("Hand Grenade"));
  for (int d : deaths) EXPECT_EQ(d, 0) << "nothing bursts before the fuse has burnt";
  step(4 * 60);
  EXPECT_TRUE(world.find("Grenade Blast"));
  for (std::size_t i = 0; i < zombies_.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(deaths[i], 1);
    EXPECT_LE(zombies_[i]->health(), 0);
  }
  step(6 * 60);
  EXPECT_FALSE(world.find("Grenade Blast"));
  EXPECT_FALSE(world.find("Hand Grenade"));
  for (int d : deaths) EXPECT_EQ(d, 1) << "a dead zombie dies once";
}

}  // namespace
}  // namespace gs::test
