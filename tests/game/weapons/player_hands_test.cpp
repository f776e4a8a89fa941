// [Weapons][Content] The shipped player template with its weapon hands in a
// small headless scene: a zombie stands in front of the player, "fire" is
// pressed and released as a player's click would, and the shots fired
// through the hands' animation take its health until it dies; each click
// fires one round, at each gun's own pace; an ammunition box fills the
// spare magazines of every weapon in the kit.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/application.h"
#include "engine/core/paths.h"
#include "engine/core/project_settings.h"
#include "engine/core/scene_loader.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "game/ai/ai_zombie_state_machine.h"
#include "game/missions/gp_flags.h"
#include "game/weapons/changing_gun.h"
#include "game/weapons/weapon_ammo.h"
#include "tests/support/shipped_settings.h"

namespace gs::test {
namespace {

// A floor, the scene registry zombies report to, the player at the origin
// looking down +z and a walker `distance` metres in front of it, facing it.
Json pistolScene(float distance) {
  return Json::parse(R"({"objects": [
    {"id": "floor", "name": "Floor", "position": [0, -0.5, 0],
     "components": [{"type": "BoxCollider", "size": [40, 1, 40]}]},
    {"id": "registry", "name": "GameSceneManager", "components": [{"type": "GameSceneManager"}]},
    {"template": "player", "id": "player", "position": [0, 0.95, 0]},
    {"template": "zombie_walker", "id": "walker", "position": [0, 0, )" + std::to_string(distance) +
                     R"(], "rotation": [0, 180, 0]}
  ]})");
}

class PlayerHandsTest : public ::testing::Test {
 protected:
  PlayerHandsTest() : world(shippedProjectSettings()) { GP_manager::isGameStarted = true; }
  ~PlayerHandsTest() override {
    Input::current().releaseAll();
    GP_manager::isGameStarted = false;
  }
  void step(int frames = 1) {
    for (int i = 0; i < frames; ++i) world.step(1 / 60.f);
  }
  World world;
};

TEST_F(PlayerHandsTest, ClicksOnAZombieInFrontKillItWithThePistol) {
  ASSERT_EQ(SceneLoader::loadSceneJson(world, pistolScene(3.0f), "pistol_scene.json"), "");
  SceneObject* group = world.find("Zombie Group");
  ASSERT_TRUE(group);
  auto* zombie = group->getComponentInChildren<AIZombieStateMachine>();
  ASSERT_TRUE(zombie);
  int deaths = 0;
  zombie->OnDeath.addListener([&](AIZombieStateMachine*) { ++deaths; });

  step(60);  // the pistol is drawn and held ready
  SceneObject* pistol = world.find("HandsGun");
  ASSERT_TRUE(pistol) << "the saved primary weapon, the pistol, is in hand at start";
  auto* ammo = pistol->getComponent<WeaponAmmo>();
  ASSERT_TRUE(ammo);
  int bulletsBefore = ammo->bulletCount;
  int healthBefore = zombie->health();

  int clicks = 0;
  for (; clicks < 12 && deaths == 0; ++clicks) {
    Input::current().pressAction("fire");
    step(2);
    Input::current().releaseAction("fire");
    step(25);
    if (clicks == 0) {
      EXPECT_EQ(ammo->bulletCount, bulletsBefore - 1) << "one click, one shot";
      EXPECT_LT(zombie->health(), healthBefore) << "the first shot hits the zombie in front";
    }
  }
  EXPECT_EQ(deaths, 1) << "after " << clicks << " clicks the zombie has " << zombie->health() << " health";
  EXPECT_LE(zombie->health(), 0);
  EXPECT_EQ(ammo->bulletCount, bulletsBefore - clicks);
}

// One click is one round, however long "fire" is held: a gun does not fire
// again while its hands fade back from the shot.
TEST_F(PlayerHandsTest, OneClickFiresOneRoundFromEachGun) {
  ASSERT_EQ(SceneLoader::loadSceneJson(world, pistolScene(30.0f), "tap_scene.json"), "");
  step(60);
  auto* weapons = world.find("Player")->getComponent<ChangingGun>();
  ASSERT_TRUE(weapons);
  for (const char* gun : {"TommyGun", "FNScar", "Gun"}) {
    weapons->WeaponСhange(gun);
    step(90);
    SceneObject* hands = world.find(std::string("Hands") + gun);
    ASSERT_TRUE(hands) << gun;
    WeaponAmmo* ammo = hands->getComponent<WeaponAmmo>();
    for (int heldFrames : {1, 4, 20}) {
      int before = ammo->bulletCount;
      Input::current().pressAction("fire");
      step(heldFrames);
      Input::current().releaseAction("fire");
      step(60);
      EXPECT_EQ(before - ammo->bulletCount, 1) << gun << ", fire held for " << heldFrames << " frames";
    }
  }
}

// Clicked 7.5 times a second, the submachine gun's short cycle fires every
// click and the assault rifle's does not; at 6 a second the rifle fires
// every click and the pistol, whose shot holds the hands longer, does not.
TEST_F(PlayerHandsTest, UnderFastClicksEachGunKeepsItsOwnPace) {
  ASSERT_EQ(SceneLoader::loadSceneJson(world, pistolScene(30.0f), "rate_scene.json"), "");
  step(60);
  auto* weapons = world.find("Player")->getComponent<ChangingGun>();
  ASSERT_TRUE(weapons);
  auto tenClicks = [&](SceneObject* hands, int framesApart) {
    WeaponAmmo* ammo = hands->getComponent<WeaponAmmo>();
    int before = ammo->bulletCount;
    for (int click = 0; click < 10; ++click) {
      Input::current().pressAction("fire");
      step(1);
      Input::current().releaseAction("fire");
      step(framesApart - 1);
    }
    step(30);
    return before - ammo->bulletCount;
  };
  SceneObject* pistol = world.find("HandsGun");
  ASSERT_TRUE(pistol);
  int pistolShots = tenClicks(pistol, 10);
  EXPECT_GE(pistolShots, 3);
  EXPECT_LT(pistolShots, 10);

  weapons->WeaponСhange("TommyGun");
  step(90);  // the pistol is put away and the submachine gun drawn
  SceneObject* smg = world.find("HandsTommyGun");
  ASSERT_TRUE(smg);
  EXPECT_FALSE(world.find("HandsGun")) << "one hands object in use at a time";
  EXPECT_EQ(tenClicks(smg, 8), 10);

  weapons->WeaponСhange("FNScar");
  step(90);
  SceneObject* rifle = world.find("HandsFNScar");
  ASSERT_TRUE(rifle);
  int rifleShotsFast = tenClicks(rifle, 8);
  EXPECT_GE(rifleShotsFast, 3);
  EXPECT_LT(rifleShotsFast, 10);
  EXPECT_EQ(tenClicks(rifle, 10), 10);
}

// The pump shotgun loads one shell per press of "reload", and none once full.
TEST_F(PlayerHandsTest, TheShotgunReloadsShellByShellUntilFull) {
  ASSERT_EQ(SceneLoader::loadSceneJson(world, pistolScene(30.0f), "shotgun_scene.json"), "");
  step(60);
  world.find("Player")->getComponent<ChangingGun>()->WeaponСhange("Shootgun");
  step(90);
  SceneObject* shotgun = world.find("HandsShootgun");
  ASSERT_TRUE(shotgun);
  WeaponAmmo* ammo = shotgun->getComponent<WeaponAmmo>();
  int full = ammo->bulletCount;
  int spare = ammo->Magazine;
  ASSERT_EQ(full, ammo->maximalBulletGun);
  for (int shot = 0; shot < 3; ++shot) {
    Input::current().pressAction("fire");
    step(1);
    Input::current().releaseAction("fire");
    step(70);  // past the pump
  }
  ASSERT_EQ(ammo->bulletCount, full - 3) << "each click, once the pump is done, fires one shell";
  for (int press = 1; press <= 4; ++press) {
    Input::current().pressAction("reload");
    step(1);
    Input::current().releaseAction("reload");
    step(45);  // past the reload
    EXPECT_EQ(ammo->bulletCount, std::min(full, full - 3 + press)) << "after reload press " << press;
  }
  EXPECT_EQ(ammo->Magazine, spare - 3) << "the reloads took exactly the shells they loaded";
}

// A grenade thrown towards a zombie a few metres away bursts on its fuse
// and kills it; the hand holds one grenade fewer.
TEST_F(PlayerHandsTest, AThrownGrenadeKillsTheZombieItLandsBy) {
  ASSERT_EQ(SceneLoader::loadSceneJson(world, pistolScene(7.0f), "grenade_scene.json"), "");
  auto* zombie = world.find("Zombie Group")->getComponentInChildren<AIZombieStateMachine>();
  ASSERT_TRUE(zombie);
  int deaths = 0;
  zombie->OnDeath.addListener([&](AIZombieStateMachine*) { ++deaths; });
  step(60);
  world.find("Player")->getComponent<ChangingGun>()->WeaponСhange("Grenade");
  step(90);
  SceneObject* hand = world.find("HandsGrenade");
  ASSERT_TRUE(hand);
  WeaponAmmo* grenades = hand->getComponent<WeaponAmmo>();
  int before = grenades->bulletCount;
  Input::current().pressAction("fire");
  step(1);
  Input::current().releaseAction("fire");
  step(60);
  EXPECT_EQ(grenades->bulletCount, before - 1);
  EXPECT_TRUE(world.find("Hand Grenade")) << "the grenade is in flight";
  EXPECT_EQ(deaths, 0) << "nothing bursts before the fuse has burnt";
  step(4 * 60);
  EXPECT_FALSE(world.find("Hand Grenade")) << "the fuse has burnt";
  EXPECT_TRUE(world.find("Grenade Blast"));
  EXPECT_EQ(deaths, 1);
}

TEST_F(PlayerHandsTest, AnAmmunitionBoxGivesEveryWeaponOfTheKitItsMagazinesAndIsUsedUp) {
  ASSERT_EQ(SceneLoader::loadSceneJson(world, pistolScene(30.0f), "box_scene.json"), "");
  step(10);
  SceneObject* pistol = world.find("HandsGun");
  ASSERT_TRUE(pistol);
  auto ammoOf = [&](const std::string& hands) -> WeaponAmmo* {
    for (const BlockAnimation& e : world.find("Player")->getComponent<ChangingGun>()->EntAnimList)
      if (e.animationName == hands && e.gameObjForAnimator) return e.gameObjForAnimator->getComponent<WeaponAmmo>();
    return nullptr;
  };
  WeaponAmmo* smgAmmo = ammoOf("HandsTommyGun");
  WeaponAmmo* shotgunAmmo = ammoOf("HandsShootgun");
  WeaponAmmo* rifleAmmo = ammoOf("HandsFNScar");
  ASSERT_TRUE(smgAmmo && shotgunAmmo && rifleAmmo) << "the other guns are in the kit, put away";
  int rifleMagazines = rifleAmmo->Magazine;
  int pistolMagazines = pistol->getComponent<WeaponAmmo>()->Magazine;
  int smgMagazines = smgAmmo->Magazine;
  int shells = shotgunAmmo->Magazine;

  std::string error;
  ASSERT_TRUE(SceneLoader::instantiate(world, "ammo_box", {0, 0, 0}, Quat{}, nullptr, &error)) << error;
  step(5);
  EXPECT_EQ(pistol->getComponent<WeaponAmmo>()->Magazine, pistolMagazines + 5);
  EXPECT_EQ(smgAmmo->Magazine, smgMagazines + 5);
  EXPECT_EQ(shotgunAmmo->Magazine, shells + 36);
  EXPECT_EQ(rifleAmmo->Magazine, rifleMagazines + 5);
  EXPECT_FALSE(world.find("Ammo Box"));
}

// Stop-and-go while firing: a step and a stop every few frames ask the
// hands for their walk and idle poses between the clicks. A shot asked for
// is under way from the frame its pose starts fading in, so the next step
// does not cut it off: every click is a shot.
TEST_F(PlayerHandsTest, EveryClickFiresWhileThePlayerStopsAndGoes) {
  ASSERT_EQ(SceneLoader::loadSceneJson(world, pistolScene(30.0f), "stop_go_scene.json"), "");
  step(60);
  SceneObject* pistol = world.find("HandsGun");
  ASSERT_TRUE(pistol);
  auto* ammo = pistol->getComponent<WeaponAmmo>();
  const int before = ammo->bulletCount;
  const int clicks = 6;
  for (int frame = 0; frame < clicks * 24; ++frame) {
    // Two frames walking back, one standing, over and over.
    if (frame % 3 != 2) Input::current().moveStick("Joystick", {0, -0.4f});
    else Input::current().releaseStick("Joystick");
    if (frame % 24 == 0) Input::current().pressAction("fire");
    if (frame % 24 == 1) Input::current().releaseAction("fire");
    step();
  }
  Input::current().releaseStick("Joystick");
  step(30);
  EXPECT_EQ(before - ammo->bulletCount, clicks);
}

}  // namespace
}  // namespace gs::test
