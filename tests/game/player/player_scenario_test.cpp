// [Player][Scenario] A small arena loaded from scene data: the player spawns,
// walks across flat ground to a zombie's claw, is hurt by its damage trigger
// each physics step while the blow lands, and dies; the game stops three
// seconds later.
#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/core/application.h"
#include "engine/core/scene_loader.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/physics/character_controller.h"
#include "game/missions/gp_flags.h"
#include "game/player/character_manager.h"
#include "game/player/fps_controller.h"

namespace gs::test {
namespace {

const char* kArena = R"({"objects": [
  {"name": "GameSceneManager", "components": [{"type": "GameSceneManager"}]},
  {"name": "Audio Manager", "components": [{"type": "AudioManager", "_mixer": "GameMixer", "_maxSounds": 16}]},
  {"name": "Ground", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [40, 1, 40]}]},
  {"id": "spawn", "name": "Spawn Point", "position": [0, 0.95, -6]},
  {"template": "player", "id": "player", "position": [5, 3, 5],
   "overrides": {"fps": {"PlayerPossition": ["spawn"]}}},
  {"id": "biter", "name": "Biter", "position": [0, 0, 8], "rotation": [0, 180, 0],
   "components": [
     {"type": "Animator", "id": "biterAnimator", "controller": "example_zombie"},
     {"type": "AIStateMachine"}],
   "children": [
     {"name": "Claw", "position": [0, 1, 0.8],
      "components": [
        {"type": "BoxCollider", "isTrigger": true, "size": [1.2, 1.6, 1.2]},
        {"type": "Rigidbody", "isKinematic": true, "useGravity": false},
        {"type": "AIDamageTrigger", "_parameter": "AttackCurve", "_damageAmount": 40}]}]}
]})";

struct HeadlessFirst {
  HeadlessFirst() { Application::setHeadless(true); }
};

class Arena : public ::testing::Test, private HeadlessFirst {
 protected:
  void SetUp() override {
    GP_manager::playerDied = false;
    std::string error = SceneLoader::loadSceneJson(world, Json::parse(kArena), "arena");
    ASSERT_EQ(error, "");
    SceneObject* p = world.find("Player");
    ASSERT_NE(p, nullptr);
    fps = p->getComponent<FPSController>();
    health = p->getComponent<CharacterManager>();
    animator = world.find("Biter")->getComponent<Animator>();
    ASSERT_TRUE(fps && health && animator);
  }
  void TearDown() override { GP_manager::playerDied = false; }
  // The claw's blow lands while its attack curve is above 0.9.
  void frame() {
    animator->SetFloat("AttackCurve", 1.0f);
    world.step(1.0f / 60.0f);
  }
  Vec3 position() const { return fps->transform().position(); }

  World world{ProjectSettings::project()};
  FPSController* fps = nullptr;
  CharacterManager* health = nullptr;
  Animator* animator = nullptr;
};

TEST_F(Arena, PlayerWalksToTheZombieIsHurtByItsClawAndDies) {
  frame();
  EXPECT_NEAR(position().z, -6.0f, 1e-3f) << "placed on the spawn point";
  for (int i = 0; i < 30; ++i) frame();
  ASSERT_TRUE(fps->characterController()->isGrounded());

  // Walk forward (+z) until the first blow lands.
  Input::current().moveStick("Joystick", {0, 0.5f});
  int walked = 0;
  while (health->_health >= 100.0f && walked < 6 * 60) {
    frame();
    ++walked;
  }
  ASSERT_LT(health->_health, 100.0f) << "never reached the claw; at z = " << position().z;
  // From z = -6 to the claw's front at 6.6 less the capsule's radius: about
  // 12.2 m at 4 m/s.
  EXPECT_NEAR(walked / 60.0f, 12.2f / 4.0f, 0.2f);
  EXPECT_NEAR(position().x, 0.0f, 0.05f);
  EXPECT_GT(position().z, 5.5f);
  EXPECT_FALSE(GP_manager::playerDied);

  // Pinned by the blows (each one stops the player), 40 per second.
  float healthAtContact = health->_health;
  int hurting = 0;
  while (!GP_manager::playerDied && hurting < 5 * 60) {
    frame();
    ++hurting;
  }
  ASSERT_TRUE(GP_manager::playerDied);
  EXPECT_EQ(health->_health, 0.0f);
  EXPECT_NEAR(hurting / 60.0f, healthAtContact / 40.0f, 0.1f);
  EXPECT_TRUE(fps->freezeMovement());

  Vec3 atDeath = position();
  for (int i = 0; i < 60; ++i) frame();
  EXPECT_NEAR((position() - atDeath).magnitude(), 0.0f, 1e-3f) << "a dead player does not move";
  for (int i = 0; i < 2 * 60 + 5; ++i) frame();
  EXPECT_EQ(world.time().timeScale, 0.0f) << "the game stops three seconds after death";
}

}  // namespace
}  // namespace gs::test
