// [World][Keyboard] The keyboard set-up's scene keys (day and night, the
// spot light, the restart), read even in frames that run no physics step;
// its death camera; and the tunnel that keeps it crouched.
#include <gtest/gtest.h>

#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/light.h"
#include "engine/render/render_settings.h"
#include "engine/sound/sound_player.h"
#include "game/player/health.h"
#include "game/player/keyboard_player.h"
#include "game/weapons/changing_gun.h"
#include "game/world/drop_camera.h"
#include "game/world/enter_in_tunnel.h"
#include "game/world/scene_keys.h"
#include "tests/game/world/world_fixture.h"

namespace gs::test {
namespace {

// A frame shorter than a physics step: it runs none.
constexpr float kShortFrame = 0.005f;

// Adds a whole key press to the world fixture. The tests load a scene, send keys through tap() or
// holdKey(), and read the components' state after the frames that follow.
class KeyboardWorld : public WorldTest {
 protected:
  // Press and release each get a frame of their own, so the key is seen down in one frame and up
  // in the next, and a second tap of the same key starts from a released one.
  void tap(SDL_Scancode key) {
    holdKey(key, true);
    world.step(kShortFrame);
    holdKey(key, false);
    world.step(kShortFrame);
  }
};

// The light starts disabled, so finding it enabled shows that the key did it. Ambient and
// reflection intensity go to 1 by day and 0 by night, along with the light's state and rotation.
TEST_F(KeyboardWorld, InsertMakesItDayAndHomeNightEvenInFramesWithoutAPhysicsStep) {
  load(R"({"objects": [{"name": "Sun", "components": [
    {"type": "Light", "id": "sun", "lightType": 1, "enabled": false},
    {"type": "ChangeOfDayAndNight", "dirLight": "sun"}]}]})");
  Light& sun = component<Light>("Sun");
  Transform& t = named("Sun").transform();
  RenderSettings& lighting = RenderSettings::current();
  tap(SDL_SCANCODE_INSERT);
  EXPECT_TRUE(sun.enabled());
  EXPECT_NEAR(angle(t.localRotation(), Quat::euler(154, 2.33f, 0)), 0.0f, 0.01f);
  EXPECT_FLOAT_EQ(lighting.ambientIntensity, 1);
  EXPECT_FLOAT_EQ(lighting.reflectionIntensity, 1);
  tap(SDL_SCANCODE_HOME);
  EXPECT_FALSE(sun.enabled());
  EXPECT_NEAR(angle(t.localRotation(), Quat::euler(270, 0, 0)), 0.0f, 0.01f);
  EXPECT_FLOAT_EQ(lighting.ambientIntensity, 0);
  EXPECT_FLOAT_EQ(lighting.reflectionIntensity, 0);
}

TEST_F(KeyboardWorld, LSwitchesTheSpotLightAndClicks) {
  load(R"({"objects": [{"name": "Torch", "components": [
    {"type": "Light", "id": "spot", "lightType": 0},
    {"type": "SoundPlayer", "id": "click", "clip": "ui/victory"},
    {"type": "SpotLightOnOff", "spotLight": "spot", "soundClick": "click"}]}]})");
  Light& spot = component<Light>("Torch");
  SoundPlayer& click = component<SoundPlayer>("Torch");
  tap(SDL_SCANCODE_L);
  EXPECT_FALSE(spot.enabled());
  EXPECT_TRUE(click.isPlaying());
  tap(SDL_SCANCODE_L);
  EXPECT_TRUE(spot.enabled());
}

// A plain TEST, because this world needs its own build list: the settings are copied and changed
// before the World is built from them, and headless mode, which the fixture would have set, is
// switched on by hand first.
TEST(KeyboardRestart, TheRebootKeyOpensTheFirstSceneOfTheBuildList) {
  Application::setHeadless(true);
  ProjectSettings settings = ProjectSettings::project();
  settings.buildList = {"Boot"};
  World world(settings);
  ASSERT_EQ(SceneLoader::loadSceneJson(world, Json::parse(R"({"objects": [
    {"name": "Keys", "components": [{"type": "HoteKey"}]}]})"), "keys.json"), "");
  // Gives the key component a frame in the world before the press arrives.
  world.step(kShortFrame);
  holdKey(SDL_SCANCODE_F5, true);
  world.step(kShortFrame);
  holdKey(SDL_SCANCODE_F5, false);
  world.step(kShortFrame);
  EXPECT_EQ(world.activeScene().name(), "Boot");
  EXPECT_EQ(world.find("Keys"), nullptr);
}

// The ground's top is at y = -0.5 + 1 / 2 = 0 and the camera's sphere has a radius of 0.2, so the
// fallen camera rests with its centre at y = 0.2. From 1.6 m up the fall takes about 0.53 s under
// ordinary gravity, well within the two seconds stepped.
TEST_F(KeyboardWorld, AtDeathTheHandsGoAndTheCameraDropsToTheGround) {
  load(R"({"objects": [
    {"name": "Ground", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [20, 1, 20]}]},
    {"id": "player", "name": "Player", "tag": "Player", "components": [{"type": "Health", "id": "health"}],
     "children": [
      {"id": "camera", "name": "Camera", "position": [0, 1.6, 0], "components": [
        {"type": "SphereCollider", "id": "cameraCollider", "isTrigger": true, "radius": 0.2},
        {"type": "Rigidbody", "id": "cameraBody", "isKinematic": true, "useGravity": false}]},
      {"id": "hands", "name": "Hands"},
      {"id": "guns", "name": "Weapons", "active": false, "components": [{"type": "ChangingGun", "id": "changer"}]}]},
    {"name": "Death", "components": [{"type": "DropCamera", "rbCamera": "cameraBody",
      "colliderCamera": "cameraCollider", "playerHealth": "health", "playerCurrentGun": "changer"}]}]})");
  SceneObject& hands = named("Hands");
  auto* changer = hands.transform().parent()->find("Weapons")->gameObject().getComponent<ChangingGun>();
  ASSERT_NE(changer, nullptr);
  // The scene data does not set the current weapon's object; pointing it at Hands gives the death
  // something to hide.
  changer->CurrentAnimator.gameObjForAnimator.reset(&hands);
  Health& health = component<Health>("Player");
  Rigidbody& camera = component<Rigidbody>("Camera");
  seconds(0.5f);
  EXPECT_TRUE(camera.isKinematic()) << "alive, the camera stays put";
  health.SetDamage(100);
  frames(1);
  EXPECT_FALSE(hands.activeSelf());
  EXPECT_FALSE(component<SphereCollider>("Camera").isTrigger());
  EXPECT_FALSE(camera.isKinematic());
  EXPECT_TRUE(camera.useGravity());
  seconds(2);
  EXPECT_NEAR(camera.transform().position().y, 0.2f, 0.05f) << "lying on the ground";
}

// The tunnel's trigger spans z -3 to 3 and y -1 to 1. The player's capsule, 1.8 high around y = 1,
// spans y 0.1 to 1.9, so it overlaps the trigger at z = 0 and is clear of it at z = -5 and z = -6.
TEST_F(KeyboardWorld, ATunnelKeepsThePlayerCrouchedUntilItIsOut) {
  load(R"({"objects": [
    {"id": "player", "name": "Player", "tag": "Player", "position": [0, 1, -5], "components": [
      {"type": "CapsuleCollider", "height": 1.8, "radius": 0.4},
      {"type": "Rigidbody", "isKinematic": true, "useGravity": false},
      {"type": "PlayerSitDown", "id": "sit", "cameraPlayer": "camera", "posSitDown": "low", "posStandtUp": "high"}],
     "children": [{"id": "camera", "name": "Camera", "position": [0, 0.6, 0]},
                  {"id": "low", "name": "Crouched", "position": [0, 0.1, 0]},
                  {"id": "high", "name": "Standing", "position": [0, 0.6, 0]}]},
    {"name": "Tunnel", "components": [{"type": "BoxCollider", "isTrigger": true, "size": [2, 2, 6]},
                                      {"type": "EnterInTunnel", "playerSitDown": "sit"}]}]})");
  PlayerSitDown& sit = component<PlayerSitDown>("Player");
  Transform& player = named("Player").transform();
  // Shift is down for one frame only, so what keeps the player low afterwards is the component's
  // state and not a held key.
  auto crouch = [&] {
    holdKey(SDL_SCANCODE_LSHIFT, true);
    frames(1);
    holdKey(SDL_SCANCODE_LSHIFT, false);
    frames(1);
  };
  // Outside, a crouch is a dip: once fully down the player stands again.
  crouch();
  ASSERT_TRUE(sit.SetPositionSit);
  seconds(0.5f);
  EXPECT_FALSE(sit.SetPositionSit);
  // Time to finish rising, so that the second crouch starts from standing as the first did.
  seconds(0.5f);
  // Crouching into the tunnel, the player stays down inside it.
  crouch();
  // Moved straight after the crouch, well before the half second by which the one outside had
  // ended, so the player enters while SetPositionSit is still set.
  player.setPosition({0, player.position().y, 0});
  seconds(0.5f);
  EXPECT_TRUE(sit.inTunnel);
  EXPECT_TRUE(sit.stateSitDown);
  EXPECT_TRUE(sit.SetPositionSit) << "no standing up inside";
  player.setPosition({0, player.position().y, -6});
  seconds(0.3f);
  EXPECT_FALSE(sit.inTunnel);
  EXPECT_FALSE(sit.SetPositionSit) << "out of the tunnel it stands";
}

// The shipped keyboard scene: its trap hurts the keyboard player, whose
// camera then drops when it dies; its tunnel keeps it down; its keys work.
TEST_F(KeyboardWorld, TheKeyboardSceneWiresItsTrapDeathCameraTunnelAndKeys) {
  // An empty string means the scene loaded; the ASSERT ends the test otherwise, since every lookup
  // below needs its objects.
  ASSERT_EQ(world.loadSceneNow("KeyboardTest"), "");
  frames(2);
  Health& health = component<Health>("Player");
  Transform& player = named("Player").transform();
  Rigidbody& eye = component<Rigidbody>("Camera");
  tap(SDL_SCANCODE_INSERT);
  EXPECT_TRUE(component<Light>("Sun").enabled());
  tap(SDL_SCANCODE_L);
  EXPECT_FALSE(component<Light>("Torch").enabled());

  player.setPosition(named("Tunnel Inside").transform().position());
  seconds(0.2f);
  EXPECT_TRUE(component<PlayerSitDown>("Player").inTunnel);

  player.setPosition(named("Spear Trap").transform().position() + Vec3{0, 0.92f, 0});
  seconds(0.6f);
  EXPECT_LT(health.health, 100.0f);
  EXPECT_TRUE(eye.isKinematic());
  // Deals exactly the health the spears left, so the death does not depend on how much the trap
  // took.
  health.SetDamage(health.health);
  frames(1);
  EXPECT_FALSE(eye.isKinematic()) << "dead, the camera falls";
}

}  // namespace
}  // namespace gs::test
