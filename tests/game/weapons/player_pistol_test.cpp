// [Weapons][Content] The shipped player template with its pistol hands in a
// small headless scene: a zombie stands in front of the player, "fire" is
// pressed and released as a player's click would, and the shots fired
// through the hands' animation take its health until it dies.
#include <gtest/gtest.h>

#include "engine/core/application.h"
#include "engine/core/paths.h"
#include "engine/core/project_settings.h"
#include "engine/core/scene_loader.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "game/ai/ai_zombie_state_machine.h"
#include "game/missions/gp_flags.h"
#include "game/weapons/weapon_ammo.h"

namespace gs::test {
namespace {

ProjectSettings projectSettings() {
  Application::setHeadless(true);
  ProjectSettings s;
  EXPECT_EQ(ProjectSettings::load(contentPath("settings/project.json"), s), "");
  return s;
}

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

class PlayerPistolTest : public ::testing::Test {
 protected:
  PlayerPistolTest() : world(projectSettings()) { GP_manager::isGameStarted = true; }
  ~PlayerPistolTest() override {
    Input::current().releaseAll();
    GP_manager::isGameStarted = false;
  }
  void step(int frames = 1) {
    for (int i = 0; i < frames; ++i) world.step(1 / 60.f);
  }
  World world;
};

TEST_F(PlayerPistolTest, ClicksOnAZombieInFrontKillItWithThePistol) {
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

}  // namespace
}  // namespace gs::test
