// [Player][Health][FirstAidKit][Walker] The keyboard set-up's health: damage,
// the blood tint, the HUD text, and first-aid kits that bob, spin and heal;
// its walker, made from scene data, walking and running on the keys, and
// turned by its look.
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/core/application.h"
#include "engine/core/scene_loader.h"
#include "engine/input/input.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/player/first_aid_kit.h"
#include "game/player/health.h"
#include "game/player/keyboard_player.h"

namespace gs::test {
namespace {

// Every test here starts from a world with a HUD text, a blood image and a tagged player carrying
// Health, and moves it on in steps of a sixtieth of a second. SetUp links the text and the image
// to Health before the player goes active. The tests then hurt the player, put kits within or out
// of its reach, or send key and touch events through Input::current(), and read the outcome from
// the components. Health and the blood tint are read straight after SetDamage, while the HUD text,
// kits and movement are read after frames have run.
class KeyboardSetup : public ::testing::Test {
 protected:
  KeyboardSetup() { Application::setHeadless(true); }
  void SetUp() override {
    SceneObject& hud = world.create("HUD");
    text = &hud.addComponent<Text>();
    blood = &world.create("Blood").addComponent<RawImage>();
    SceneObject& p = world.create("Player");
    // Kept inactive while it is put together, so that Health goes live at setActive(true) with its
    // text and image already set.
    p.setActive(false);
    p.setTag("Player");
    p.addComponent<CapsuleCollider>();
    // Kinematic, as this world has no ground: gravity leaves the player where setPosition puts it.
    p.addComponent<Rigidbody>().setIsKinematic(true);
    health = &p.addComponent<Health>();
    health->textHealth.reset(text);
    health->Blood.reset(blood);
    p.setActive(true);
    player = &p;
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) world.step(1.0f / 60.0f);
  }
  // The returned reference dies with the kit, so a test that expects the kit to be used up must
  // watch its object through a Ref.
  FirstAidKit& makeKit(Vec3 at) {
    SceneObject& k = world.create("First Aid Kit");
    k.transform().setPosition(at);
    k.addComponent<BoxCollider>().setIsTrigger(true);
    return k.addComponent<FirstAidKit>();
  }

  // Owns the objects that the raw pointers below point into.
  World world{ProjectSettings::project()};
  SceneObject* player = nullptr;
  Health* health = nullptr;
  Text* text = nullptr;
  RawImage* blood = nullptr;
};

TEST_F(KeyboardSetup, DamageTintsTheBloodAtFiftyAndBelowTwentyUnclamped) {
  struct Row {
    float damage, healthAfter, alpha;
  };
  // Damage adds up from row to row, so the order matters: 100 − 30 = 70, then 50, 25, 15, 0 and
  // −5. The formula of the fourth row also gives the last two tints: 20 × 0.04 + 0.2 = 1.0 and 25
  // × 0.04 + 0.2 = 1.2.
  const Row rows[] = {
      {30, 70, 1.0f},     // untouched tint (white, opaque as set up)
      {20, 50, 0.2f},     // exactly 50
      {25, 25, 0.2f},     // between: the last tint stays
      {10, 15, 0.4f},     // (20 − 15) × 0.04 + 0.2
      {15, 0, 1.0f},      // opaque at 0
      {5, -5, 1.2f},      // not clamped
  };
  for (const Row& row : rows) {
    health->SetDamage(row.damage);
    EXPECT_FLOAT_EQ(health->health, row.healthAfter);
    EXPECT_NEAR(blood->color.a, row.alpha, 1e-5f) << "health " << row.healthAfter;
  }
  frames(2);
  EXPECT_EQ(text->getText(), "-5%");
}

TEST_F(KeyboardSetup, HudShowsHealthFromTheStart) {
  frames(1);
  EXPECT_EQ(text->getText(), "100%");
  // A quarter is exact in binary, so 100 − 12.25 prints as 87.75 with no rounding tail.
  health->SetDamage(12.25f);
  frames(2);
  EXPECT_EQ(text->getText(), "87.75%");
}

TEST_F(KeyboardSetup, AKitAtFullHealthStaysAndAHurtPlayerIsHealedAndUsesItUp) {
  FirstAidKit& kit = makeKit({0, 0.5f, 0});
  // Turns false once the kit's object is destroyed, so it can still be asked at the end.
  Ref<SceneObject> kitObject(&kit.gameObject());
  frames(10);
  EXPECT_TRUE(kitObject) << "touched at full health, the kit stays";
  EXPECT_EQ(health->health, 100.0f);

  // Leave and come back hurt.
  player->transform().setPosition({10, 0, 0});
  // Frames spent apart end the first touch, so that coming back counts as a new one.
  frames(5);
  // Leaves 100 − 60 = 40, and the kit is out of reach until the move back.
  health->SetDamage(60);
  player->transform().setPosition({0, 0, 0});
  frames(5);
  EXPECT_EQ(health->health, 100.0f);
  EXPECT_FALSE(kitObject);
}

TEST_F(KeyboardSetup, AKitBobsBetweenItsStartAndOneUnitAboveAndSpins) {
  player->transform().setPosition({50, 0, 0});
  FirstAidKit& kit = makeKit({0, 2, 0});
  frames(1);
  EXPECT_FLOAT_EQ(kit.startY, 2.0f);
  float highest = 2.0f, lowest = 10.0f;
  for (int i = 0; i < 4 * 60; ++i) {
    frames(1);
    float y = kit.transform().position().y;
    highest = std::max(highest, y);
    // The kit starts at its lowest point, so the first 91 frames are left out; otherwise the start
    // alone would satisfy the check that it comes down again.
    if (i > 90) lowest = std::min(lowest, y);
  }
  EXPECT_NEAR(highest, 3.0f, 0.03f);
  EXPECT_NEAR(lowest, 2.0f, 0.03f);
  float yaw = kit.transform().eulerAngles().y;
  // 4 s at 30 degrees per second.
  EXPECT_NEAR(yaw, 120.0f, 1.0f);
}

// Sends one key event; the key then counts as held until a second call with `down` false.
void holdKey(SDL_Scancode code, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.key.keysym.scancode = code;
  e.key.keysym.sym = SDL_GetKeyFromScancode(code);
  Input::current().handleEvent(e);
}

TEST_F(KeyboardSetup, TheWalkerFromSceneDataWalksAlongItsFacingOnWAndRunsWithLeftCtrl) {
  ASSERT_EQ(SceneLoader::loadSceneJson(world, Json::parse(R"({"objects": [
    {"name": "Ground", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [40, 1, 40]}]},
    {"name": "Walker", "layer": "Player", "position": [0, 1, 0], "rotation": [0, 90, 0], "components": [
      {"type": "CapsuleCollider", "radius": 0.4, "height": 1.8},
      {"type": "Rigidbody"},
      {"type": "RigidbodyWalker", "forwardSpeed": 4, "runMultiplier": 1.5},
      {"type": "PlayerWalk"}, {"type": "PlayerSitDown"}, {"type": "PlayerCollisionDetection"}]}]})"),
                                       "walker.json"),
            "");
  SceneObject* walkerObject = world.find("Walker");
  ASSERT_NE(walkerObject, nullptr);
  auto* walker = walkerObject->getComponent<RigidbodyWalker>();
  ASSERT_NE(walker, nullptr);
  // With half its height 0.9, the capsule starts 0.1 above the ground's top at y = 0 and needs
  // time to drop and rest.
  frames(30);
  EXPECT_TRUE(walker->Grounded()) << "standing on the ground";

  // The ground's friction takes a little of each step's speed.
  holdKey(SDL_SCANCODE_W, true);
  frames(30);
  Vec3 v = walker->Velocity();
  EXPECT_NEAR(v.x, 4, 0.2f) << "turned 90 degrees, its facing is +x";
  EXPECT_NEAR(v.z, 0, 0.05f);
  // W stays down, so the forward speed is multiplied: 4 × 1.5 = 6.
  holdKey(SDL_SCANCODE_LCTRL, true);
  frames(5);
  EXPECT_TRUE(walker->Running());
  EXPECT_NEAR(walker->Velocity().x, 6, 0.3f);
  holdKey(SDL_SCANCODE_LCTRL, false);
  holdKey(SDL_SCANCODE_W, false);
  frames(5);
  EXPECT_NEAR(walker->Velocity().x, 0, 0.05f);

  // Space jumps from the ground, and the walker lands again.
  holdKey(SDL_SCANCODE_SPACE, true);
  frames(1);
  holdKey(SDL_SCANCODE_SPACE, false);
  frames(3);
  EXPECT_TRUE(walker->Jumping());
  // At rest the centre is near 0.9, so a height above 1.05 shows that the walker has left the
  // ground.
  EXPECT_GT(walkerObject->transform().position().y, 1.05f);
  frames(90);
  EXPECT_TRUE(walker->Grounded());
  EXPECT_FALSE(walker->Jumping());
}

TEST_F(KeyboardSetup, TheWalkersLookTurnsItAndTiltsItsCameraWhileItLives) {
  SceneObject& eye = world.create("Eye", &player->transform());
  auto& look = player->addComponent<WalkerLook>();
  look.camera.reset(&eye.transform());
  look.playerHealth.reset(health);
  frames(1);
  Input::current().dragPad("Touchpad", {200, -100});
  frames(1);
  Input::current().releasePad("Touchpad");
  frames(1);
  float yaw = player->transform().eulerAngles().y;
  EXPECT_GT(yaw, 1.0f);
  // A turn to the left would read as an angle above 180, so the two bounds together prove a turn
  // to the right.
  EXPECT_LT(yaw, 180.0f);
  EXPECT_GT(angle(eye.transform().localRotation(), Quat::identity()), 1.0f) << "the camera tilts";
  EXPECT_NEAR(eye.transform().localEulerAngles().y, 0.0f, 1e-3f) << "only the body turns";

  health->SetDamage(100);
  // The same sideways drag that turned the body before, now with health at 100 − 100 = 0.
  Input::current().dragPad("Touchpad", {200, 0});
  frames(1);
  Input::current().releasePad("Touchpad");
  EXPECT_FLOAT_EQ(player->transform().eulerAngles().y, yaw) << "the dead look nowhere";
}

}  // namespace
}  // namespace gs::test
