// [Player][FPSController] Movement through the touch kit and the physics:
// spawning, walk/run bands, crouch and jump rules, frozen movement, stamina,
// drag and the head bob on the camera.
#include <SDL.h>

#include <algorithm>

#include "engine/core/world.h"
#include "engine/physics/physics.h"
#include "game/progress/player_pref.h"
#include "tests/game/player/player_fixture.h"
#include "game/player/player_look.h"
#include "tests/support/record_round_trip.h"

namespace gs::test {
namespace {

class Movement : public PlayerWorld {
 protected:
  void pressKey(SDL_Keycode key, SDL_Scancode code, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = key;
    e.key.keysym.scancode = code;
    input().handleEvent(e);
  }
};

TEST_F(Movement, ShouldStartOnSpawnPointZeroAndResetTheMissionKills) {
  PlayerPref::ZombieKilled = 7;
  spawnPlayer({3, 0.95f, 4});
  EXPECT_NEAR(position().x, 3, 1e-4f);
  EXPECT_NEAR(position().z, 4, 1e-4f);
  EXPECT_EQ(PlayerPref::ZombieKilled, 0);
  settle();
  EXPECT_TRUE(cc->isGrounded());
  EXPECT_EQ(fps->movementStatus(), PlayerMoveStatus::NotMoving);
}

// Each row pushes the stick to a length and holds it; the walk/run choice
// and the speed follow the bands, and between them the last choice holds.
TEST_F(Movement, ShouldPickWalkOrRunByStickBandsAndKeepTheLastChoiceBetweenThem) {
  spawnPlayer();
  settle();
  EXPECT_FALSE(fps->_isWalking) << "before the stick is first in the walk band the player counts as running";
  struct Row {
    float stick;
    bool walking;
    float speed;
  };
  const Row rows[] = {
      {0.5f, true, 4.0f},    // walk band
      {0.75f, true, 4.0f},   // gap: walking holds
      {0.9f, false, 6.5f},   // run band
      {0.75f, false, 6.5f},  // gap: running holds
      {0.5f, true, 4.0f},    // walk band again
      {0.75f, true, 4.0f},   // and the gap holds walking
      {0.2f, true, 4.0f},    // back to the walk band
  };
  for (const Row& row : rows) {
    input().moveStick("Joystick", {0, row.stick});
    seconds(0.3f);
    EXPECT_EQ(fps->_isWalking, row.walking) << "stick " << row.stick;
    EXPECT_NEAR(horizontalSpeed(), row.speed, 0.05f) << "stick " << row.stick;
    EXPECT_EQ(fps->movementStatus(), row.walking ? PlayerMoveStatus::Walking : PlayerMoveStatus::Running);
  }
  input().releaseStick("Joystick");
  seconds(0.2f);
  EXPECT_EQ(fps->movementStatus(), PlayerMoveStatus::NotMoving);
}

TEST_F(Movement, ShouldMoveAlongTheBodysFacing) {
  spawnPlayer();
  settle();
  player->transform().setRotation(Quat::euler(0, 90, 0));
  fps->_look.Init(player->transform(), player->transform().find("Main Camera")->transform());
  Vec3 start = position();
  input().moveStick("Joystick", {0, 0.5f});
  seconds(1.0f);
  EXPECT_NEAR(position().x - start.x, 4.0f, 0.2f);
  EXPECT_NEAR(position().z - start.z, 0.0f, 0.05f);
}

TEST_F(Movement, CrouchTogglesHalfHeightIgnoresJumpAndTheBandsOverrideTheCrouchSpeed) {
  spawnPlayer();
  settle();
  const float full = cc->height();
  input().pressAction("crouch");
  frames(1);
  input().releaseAction("crouch");
  frames(1);
  EXPECT_TRUE(fps->isCrouching());
  EXPECT_NEAR(cc->height(), full * 0.5f, 1e-5f);
  seconds(0.3f);

  // Crouched, between the bands: crouch speed.
  input().moveStick("Joystick", {0, 0.75f});
  seconds(0.3f);
  EXPECT_NEAR(horizontalSpeed(), 1.0f, 0.05f);
  EXPECT_EQ(fps->movementStatus(), PlayerMoveStatus::Crouching);
  // Crouched, in the walk band: the band's speed wins.
  input().moveStick("Joystick", {0, 0.5f});
  seconds(0.3f);
  EXPECT_NEAR(horizontalSpeed(), 4.0f, 0.05f);
  input().releaseStick("Joystick");

  float floorY = position().y;
  input().pressAction("jump");
  frames(1);
  input().releaseAction("jump");
  seconds(0.5f);
  EXPECT_FALSE(fps->jumpButtonPressed()) << "a crouched player registers no jump";
  EXPECT_NEAR(position().y, floorY, 0.02f);

  input().pressAction("crouch");
  frames(1);
  input().releaseAction("crouch");
  frames(1);
  EXPECT_FALSE(fps->isCrouching());
  EXPECT_FLOAT_EQ(cc->height(), full);
}

// A frame of 0.04 s runs two physics steps; one press makes one jump.
TEST_F(Movement, OnePressInAFrameOfTwoPhysicsStepsJumpsOnce) {
  spawnPlayer();
  settle();
  const float floorY = position().y;
  // The press is seen by the frame's update, after that frame's steps; the
  // next frame's first step jumps and its second finds the flag cleared.
  input().pressAction("jump");
  world.step(0.04f);
  input().releaseAction("jump");
  EXPECT_TRUE(fps->jumpButtonPressed());
  EXPECT_TRUE(cc->isGrounded());
  world.step(0.04f);
  EXPECT_FALSE(fps->jumpButtonPressed()) << "the step that jumped used the press up";
  EXPECT_FALSE(cc->isGrounded());
  EXPECT_GT(position().y, floorY + 0.1f);

  float apex = floorY;
  int landings = 0, landingFrames = 0;
  bool wasGrounded = false;
  for (int i = 0; i < 150; ++i) {
    world.step(0.04f);
    apex = std::max(apex, position().y);
    if (cc->isGrounded() && !wasGrounded) ++landings;
    wasGrounded = cc->isGrounded();
    if (fps->movementStatus() == PlayerMoveStatus::Landing) ++landingFrames;
  }
  EXPECT_EQ(landingFrames, 1) << "Landing lasts exactly one frame";
  // v² / (2 g × 2.5) with v = 7.5 m/s.
  const float expected = 7.5f * 7.5f / (2 * 9.81f * 2.5f);
  EXPECT_NEAR(apex - floorY, expected, 0.2f);
  EXPECT_EQ(landings, 1);
  EXPECT_NEAR(position().y, floorY, 0.02f);
}

TEST_F(Movement, AJumpPressedInTheAirIsKeptUntilTheFirstGroundedStep) {
  spawnPlayer({0, 4, 0});
  frames(3);
  ASSERT_FALSE(cc->isGrounded());
  input().pressAction("jump");
  frames(1);
  input().releaseAction("jump");
  frames(1);
  EXPECT_TRUE(fps->jumpButtonPressed());

  // Falls, lands, and goes straight up again.
  float lowest = position().y;
  bool rose = false;
  for (int i = 0; i < 120 && !rose; ++i) {
    frames(1);
    lowest = std::min(lowest, position().y);
    rose = position().y > lowest + 0.3f;
  }
  EXPECT_TRUE(rose);
  EXPECT_LT(lowest, 1.0f) << "the jump came only after landing";
  EXPECT_FALSE(fps->jumpButtonPressed());
}

TEST_F(Movement, FrozenPlayerStillFallsLandsAndItsCameraComesToRest) {
  spawnPlayer({0, 3, 0});
  Transform& camera = player->transform().find("Main Camera")->transform();
  const Vec3 rest = camera.localPosition();
  fps->freezeMovement(true);
  input().moveStick("Joystick", {0, 0.9f});
  seconds(1.5f);
  EXPECT_TRUE(cc->isGrounded());
  EXPECT_NEAR(position().x, 0, 1e-3f);
  EXPECT_NEAR(position().z, 0, 1e-3f);
  EXPECT_LT(position().y, 1.0f);
  EXPECT_EQ(camera.localPosition(), rest);

  // Unfrozen, the camera bobs; frozen again, it returns to rest.
  fps->freezeMovement(false);
  seconds(0.4f);
  EXPECT_NE(camera.localPosition(), rest);
  fps->freezeMovement(true);
  seconds(0.2f);
  EXPECT_EQ(camera.localPosition(), rest);
}

TEST_F(Movement, StaminaStaysWithinZeroAndOneHundredAndTheStoredValueNeverChanges) {
  spawnPlayer();
  settle();
  SharedFloat& stamina = *fps->_stamina;
  ASSERT_FLOAT_EQ(stamina.value(), 100.0f);
  input().moveStick("Joystick", {0, 0.9f});
  seconds(2.0f);
  EXPECT_NEAR(stamina.value(), 100.0f - 5.0f * 2.0f, 0.3f);
  seconds(20.0f);
  EXPECT_FLOAT_EQ(stamina.value(), 0.0f);
  EXPECT_EQ(fps->movementStatus(), PlayerMoveStatus::Running) << "running is never refused for lack of stamina";
  input().releaseStick("Joystick");
  seconds(3.0f);
  EXPECT_NEAR(stamina.value(), 10.0f * 3.0f, 0.5f);
  seconds(10.0f);
  EXPECT_FLOAT_EQ(stamina.value(), 100.0f);
  EXPECT_FLOAT_EQ(stamina._value, 100.0f);
}

TEST_F(Movement, DragLimitIsClampedAndDragNeverExceedsIt) {
  spawnPlayer();
  fps->dragMultiplierLimit(2.0f);
  EXPECT_FLOAT_EQ(fps->dragMultiplierLimit(), 1.0f);
  fps->dragMultiplierLimit(-1.0f);
  EXPECT_FLOAT_EQ(fps->dragMultiplierLimit(), 0.0f);
  fps->dragMultiplierLimit(0.5f);
  fps->dragMultiplier(0.8f);
  EXPECT_FLOAT_EQ(fps->dragMultiplier(), 0.5f);
  fps->dragMultiplier(0.3f);
  EXPECT_FLOAT_EQ(fps->dragMultiplier(), 0.3f);
  fps->DoStickiness();
  EXPECT_FLOAT_EQ(fps->dragMultiplier(), 0.5f);
}

TEST_F(Movement, ADragOfZeroSlowsThePlayerToAStopAndRecoversInOneSecond) {
  spawnPlayer();
  settle();
  input().moveStick("Joystick", {0, 0.5f});
  seconds(0.3f);
  fps->dragMultiplier(0.0f);
  frames(1);
  EXPECT_LT(horizontalSpeed(), 0.4f);
  seconds(0.5f);
  EXPECT_NEAR(fps->dragMultiplier(), 0.5f + kFrame, 0.03f);
  seconds(0.6f);
  EXPECT_FLOAT_EQ(fps->dragMultiplier(), 1.0f);
  EXPECT_NEAR(horizontalSpeed(), 4.0f, 0.05f);
}

TEST_F(Movement, TheFlashLightStartsOnAndTheFlashlightButtonTogglesIt) {
  spawnPlayer();
  SceneObject* lamp = fps->_flashLight.get();
  ASSERT_NE(lamp, nullptr);
  EXPECT_TRUE(lamp->activeSelf());
  // The keyboard's F is mapped to the virtual button "Flashlight".
  for (bool expected : {false, true}) {
    pressKey(SDLK_f, SDL_SCANCODE_F, true);
    frames(1);
    pressKey(SDLK_f, SDL_SCANCODE_F, false);
    frames(1);
    EXPECT_EQ(lamp->activeSelf(), expected);
  }
}

TEST_F(Movement, TouchpadTurnsTheBodyAndTiltsTheCameraWithinNinetyDegrees) {
  spawnPlayer();
  settle();
  Transform& camera = player->transform().find("Main Camera")->transform();
  input().dragPad("Touchpad", {200, 0});
  frames(1);
  float yaw = player->transform().eulerAngles().y;
  EXPECT_GT(yaw, 1.0f);
  EXPECT_LT(yaw, 180.0f);
  input().releasePad("Touchpad");
  frames(1);
  // Far more upward drag than 90 degrees: the pitch stops at 90.
  for (int i = 0; i < 40; ++i) {
    input().dragPad("Touchpad", {0, 300});
    frames(1);
  }
  input().releasePad("Touchpad");
  frames(1);
  Vec3 forward = camera.forward();
  EXPECT_GT(forward.y, 0.99f);
  EXPECT_NEAR(angle(camera.localRotation(), Quat::identity()), 90.0f, 0.5f);
}

// On a desktop the game holds the mouse while the player looks around;
// Escape lets it go and takes it back, and a stopped game lets it go.
TEST_F(Movement, EscapeLetsTheMouseGoAndTakesItBackAndAStoppedGameLetsItGo) {
  spawnPlayer();
  SDL_Event focus{};
  focus.type = SDL_WINDOWEVENT;
  focus.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
  input().handleEvent(focus);
  settle();
  ASSERT_TRUE(input().mouseCaptured()) << "the player's look holds the mouse";
  auto escape = [&] {
    pressKey(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, true);
    frames(1);
    pressKey(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, false);
    frames(1);
  };
  escape();
  EXPECT_FALSE(input().mouseCaptured());
  escape();
  EXPECT_TRUE(input().mouseCaptured());
  world.setTimeScale(0.0f);
  frames(1);
  EXPECT_FALSE(input().mouseCaptured()) << "an end screen's buttons can be clicked";
  world.setTimeScale(1.0f);
}

TEST(LookSettings, ReadBackWhatTheyWriteAndRefuseAPitchRangeOutsideTheVertical) {
  IdentityContext ctx;
  expectRecordRoundTrip<PlayerLook>({{"XSensitivity", 1.5}, {"YSensitivity", 3}, {"clampVerticalRotation", false},
                                     {"MinimumX", -45}, {"MaximumX", 60}, {"smooth", true}, {"smoothTime", 8},
                                     {"lockCursor", false}},
                                    ctx);
  for (const char* broken : {R"({"MinimumX": 10, "MaximumX": 5})", R"({"MaximumX": 95})", R"({"MinimumX": -91})"}) {
    PlayerLook look;
    std::string err = FieldCodec<PlayerLook>::decode(Json::parse(broken), look, ctx);
    EXPECT_NE(err.find("MinimumX and MaximumX must lie in -90..90"), std::string::npos) << broken << " gave: " << err;
    EXPECT_FLOAT_EQ(look.MaximumX, 90) << "a refused look keeps its settings";
  }
}

}  // namespace
}  // namespace gs::test
