// [Player][FirstAidKit] The first-aid kit template with the shipped player:
// a hurt player walking into it is back at full health (the HUD bar too,
// and the blood overlay's floor is cleared) and the kit is used up; a kit
// touched at full health stays, and a dead player is not brought back.
#include <gtest/gtest.h>

#include "engine/core/application.h"
#include "engine/core/scene_loader.h"
#include "engine/core/world.h"
#include "engine/ui/slider.h"
#include "game/missions/gp_flags.h"
#include "game/player/camera_blood_effect.h"
#include "game/player/character_manager.h"

namespace gs::test {
namespace {

const char* kYard = R"({"objects": [
  {"name": "GameSceneManager", "components": [{"type": "GameSceneManager"}]},
  {"name": "Ground", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [40, 1, 40]}]},
  {"template": "player", "id": "player", "position": [0, 0.95, 0]}
]})";

class FirstAidKitWithThePlayer : public ::testing::Test {
 protected:
  void SetUp() override {
    Application::setHeadless(true);
    GP_manager::playerDied = false;
    ASSERT_EQ(SceneLoader::loadSceneJson(world, Json::parse(kYard), "yard"), "");
    player = world.find("Player")->getComponent<CharacterManager>();
    ASSERT_TRUE(player);
    step(5);
  }
  void TearDown() override { GP_manager::playerDied = false; }
  void step(int frames = 1) {
    for (int i = 0; i < frames; ++i) world.step(1 / 60.f);
  }
  // A kit at `distance` metres in front of the player; it is still there afterwards.
  Ref<SceneObject> kitAt(float distance) {
    std::string error;
    SceneObject* kit = SceneLoader::instantiate(world, "first_aid_kit", {0, 0, distance}, Quat{}, nullptr, &error);
    EXPECT_TRUE(kit) << error;
    return Ref<SceneObject>(kit);
  }
  // A blow taking `points` of health at once: damage per second over one frame.
  void hurt(float points) { player->TakeDamage(points / world.time().deltaTime, false, false); }

  World world{ProjectSettings::project()};
  CharacterManager* player = nullptr;
};

TEST_F(FirstAidKitWithThePlayer, AHurtPlayerIsHealedAndTheKitIsUsedUp) {
  hurt(40);
  ASSERT_NEAR(player->_health, 60.0f, 0.01f);
  auto* blood = world.findObjectOfType<CameraBloodEffect>();
  ASSERT_TRUE(blood);
  EXPECT_GT(blood->minBloodAmount(), 0.0f);

  Ref<SceneObject> kit = kitAt(0.3f);
  step(3);
  EXPECT_FALSE(kit) << "the kit is used up";
  EXPECT_FLOAT_EQ(player->_health, 100.0f);
  ASSERT_TRUE(player->HealthSlider);
  EXPECT_FLOAT_EQ(player->HealthSlider->value(), 100.0f);
  EXPECT_FLOAT_EQ(blood->minBloodAmount(), 0.0f) << "healed, the overlay fades away";
}

TEST_F(FirstAidKitWithThePlayer, AKitStaysForAPlayerAtFullHealthOrOutOfReach) {
  Ref<SceneObject> touched = kitAt(0.3f);
  Ref<SceneObject> far = kitAt(6.0f);
  step(10);
  EXPECT_TRUE(touched) << "at full health the kit stays";
  hurt(30);
  step(10);
  EXPECT_TRUE(far) << "out of reach";
  EXPECT_NEAR(player->_health, 70.0f, 0.01f) << "a kit already touching only heals on the next touch";
}

TEST_F(FirstAidKitWithThePlayer, ADeadPlayerIsNotBroughtBack) {
  hurt(100);
  ASSERT_FLOAT_EQ(player->_health, 0.0f);
  Ref<SceneObject> kit = kitAt(0.3f);
  step(3);
  EXPECT_TRUE(kit);
  EXPECT_FLOAT_EQ(player->_health, 0.0f);
}

}  // namespace
}  // namespace gs::test
