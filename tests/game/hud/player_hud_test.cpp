// [HUD][Content] The player's HUD as shipped: the player template instancing
// player_hud, in a small headless scene. The ammunition text on screen
// follows the weapon in hand as it fires, reloads and is switched (the
// counter moves to the new weapon as the switch starts); the health text is
// the HUD's and stays on one line; the touch controls of the kit are drawn
// on it for a touch player.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/core/application.h"
#include "engine/core/paths.h"
#include "engine/core/project_settings.h"
#include "engine/core/scene_loader.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/input/input_map.h"
#include "engine/render/text_layout.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/touch_icons.h"
#include "engine/ui/ui_system.h"
#include "game/missions/gp_flags.h"
#include "game/player/character_manager.h"
#include "game/weapons/changing_gun.h"
#include "game/weapons/weapon_ammo.h"
#include "game/weapons/weapon_select_button.h"
#include "tests/support/shipped_settings.h"

namespace gs::test {
namespace {

constexpr const char* kScene = R"({"objects": [
  {"id": "floor", "name": "Floor", "position": [0, -0.5, 0],
   "components": [{"type": "BoxCollider", "size": [40, 1, 40]}]},
  {"id": "registry", "name": "GameSceneManager", "components": [{"type": "GameSceneManager"}]},
  {"template": "player", "id": "player", "position": [0, 0.95, 0]}
]})";

class PlayerHudTest : public ::testing::Test {
 protected:
  PlayerHudTest() : world(shippedProjectSettings()) { GP_manager::isGameStarted = true; }
  ~PlayerHudTest() override {
    Input::current().releaseAll();
    GP_manager::isGameStarted = false;
  }
  void SetUp() override {
    ASSERT_EQ(SceneLoader::loadSceneJson(world, Json::parse(kScene), "hud_scene.json"), "");
    step(60);  // the pistol, the saved primary weapon, is drawn
    SceneObject* counterObject = world.find("Ammo Counter");
    ASSERT_TRUE(counterObject) << "the HUD template carries the ammunition counter";
    counter = counterObject->getComponent<Text>();
    ASSERT_TRUE(counter);
  }
  void step(int frames = 1) {
    for (int i = 0; i < frames; ++i) world.step(1 / 60.f);
  }
  void tap(const char* control, int holdFrames = 2) {
    Input::current().pressAction(control);
    step(holdFrames);
    Input::current().releaseAction(control);
  }
  WeaponAmmo* ammoOf(const char* handsName) {
    SceneObject* hands = world.find(handsName);
    return hands ? hands->getComponent<WeaponAmmo>() : nullptr;
  }
  static std::string shown(int bullets, int spare) { return std::to_string(bullets) + " / " + std::to_string(spare); }

  World world;
  Text* counter = nullptr;
};

TEST_F(PlayerHudTest, TheAmmunitionTextFollowsFiringAndReloading) {
  WeaponAmmo* pistol = ammoOf("HandsGun");
  ASSERT_TRUE(pistol);
  const int full = pistol->maximalBulletGun, spare = pistol->Magazine;
  ASSERT_EQ(pistol->bulletCount, full);
  ASSERT_GE(spare, 1);
  EXPECT_EQ(counter->getText(), shown(full, spare));

  for (int shot = 1; shot <= 3; ++shot) {
    tap("fire");
    step(30);
    EXPECT_EQ(counter->getText(), shown(full - shot, spare)) << "after shot " << shot;
  }
  tap("reload");
  step(120);
  EXPECT_EQ(pistol->Magazine, spare - 1) << "one reload takes one spare magazine";
  EXPECT_EQ(counter->getText(), shown(pistol->bulletCount, spare - 1));
  EXPECT_EQ(pistol->bulletCount, pistol->maximalBullet);
}

TEST_F(PlayerHudTest, TheAmmunitionTextShowsTheNextWeaponAsSoonAsTheSwitchStarts) {
  WeaponAmmo* pistol = ammoOf("HandsGun");
  ASSERT_TRUE(pistol);
  tap("fire");
  step(30);
  const std::string pistolText = shown(pistol->bulletCount, pistol->Magazine);
  ASSERT_EQ(counter->getText(), pistolText);

  // "change" asks for the secondary weapon, the shotgun; its hands are still
  // put away, but the counter already shows its ammunition.
  tap("change", 1);
  step(2);
  ASSERT_TRUE(world.find("HandsGun")) << "the pistol is still being put away";
  SceneObject* shotgunHands = nullptr;
  for (const BlockAnimation& e : world.find("Player")->getComponent<ChangingGun>()->EntAnimList)
    if (e.animationName == "HandsShootgun") shotgunHands = e.gameObjForAnimator.get();
  ASSERT_TRUE(shotgunHands);
  WeaponAmmo* shotgun = shotgunHands->getComponent<WeaponAmmo>();
  EXPECT_EQ(counter->getText(), shown(shotgun->bulletCount, shotgun->Magazine));
  EXPECT_NE(counter->getText(), pistolText);

  // Firing the shotgun once drawn counts on the shotgun's text.
  step(90);
  ASSERT_TRUE(world.find("HandsShootgun"));
  int before = shotgun->bulletCount;
  tap("fire");
  step(70);
  EXPECT_EQ(shotgun->bulletCount, before - 1);
  EXPECT_EQ(counter->getText(), shown(before - 1, shotgun->Magazine));

  // Back to the pistol: its own count, kept across the switch.
  tap("change", 1);
  step(90);
  EXPECT_EQ(counter->getText(), pistolText);
}

TEST_F(PlayerHudTest, TheHealthTextAndTheTouchControlsAreOnTheHud) {
  auto* health = world.find("Player")->getComponent<CharacterManager>();
  ASSERT_TRUE(health);
  SceneObject* healthText = world.find("Health Text");
  ASSERT_TRUE(healthText);
  EXPECT_EQ(health->textHealth.get(), healthText->getComponent<Text>()) << "the player reaches into its HUD";
  health->_health = 62.5f;
  step(3);
  EXPECT_EQ(healthText->getComponent<Text>()->getText(), "62.5%");

  // A finger on the screen makes this a touch player's HUD.
  Input::current().touchDown(1, {640, 360});
  step();
  Input::current().touchUp(1, {640, 360});
  step();

  // Every on-screen control of the shipped kit has its ring: one per button,
  // two for each stick (base and knob).
  const InputMap& map = Input::current().map();
  int expected = 2 * static_cast<int>(map.sticks.size());
  for (const ButtonControl& b : map.buttons) expected += b.onScreen ? 1 : 0;
  ScreenBatch batch;
  world.system<UiSystem>().buildBatch(batch);
  ScreenRect ring = touchPictureUv(TouchPicture::Ring);
  int rings = 0;
  for (const ScreenDrawCommand& c : batch.commands()) {
    if (c.texture != touchPictureAtlas()) continue;
    for (std::uint32_t v = c.firstVertex; v < c.firstVertex + c.vertexCount; v += 6)
      if (std::fabs(batch.vertices()[v].uv.x - ring.x) < 1e-4f && std::fabs(batch.vertices()[v].uv.y - ring.y) < 1e-4f)
        ++rings;
  }
  EXPECT_EQ(rings, expected);
}

// Damage over time leaves health at values like 66.66666; the readout is
// one line in its box however many digits it shows.
TEST_F(PlayerHudTest, TheHealthReadoutStaysOnOneLineInItsBox) {
  auto* health = world.find("Player")->getComponent<CharacterManager>();
  Text* text = world.find("Health Text")->getComponent<Text>();
  RectTransform* box = text->gameObject().getComponent<RectTransform>();
  ASSERT_TRUE(health && text && box);
  for (float value : {100.0f, 62.5f, 66.666664f, 99.99999f, 0.1234567f, 1.2345678e-5f}) {
    health->_health = value;
    step(2);
    TextLayoutOptions o;
    o.fontSize = text->fontSize;
    o.alignment = text->alignment;
    o.wrap = text->wrap;
    o.forceBold = text->bold;
    TextLayout layout = layoutText(text->getText(), box->rectSize(), o);
    EXPECT_EQ(layout.lineCount, 1) << text->getText();
    EXPECT_LE(layout.size.x, box->rectSize().x) << text->getText() << " runs out of its box";
  }
}

// The weapon bar: a key (or a tap on a slot) asks for that weapon; the slot
// of the weapon in hand is the lit one, and every hands entry the player
// carries has its slot.
TEST_F(PlayerHudTest, TheWeaponBarSelectsByKeyAndByTapAndLightsTheWeaponInHand) {
  auto slot = [&](const char* weapon) {
    for (WeaponSelectButton* b : world.findObjectsOfType<WeaponSelectButton>(true))
      if (b->weapon == weapon) return b;
    return static_cast<WeaponSelectButton*>(nullptr);
  };
  for (const BlockAnimation& e : world.find("Player")->getComponent<ChangingGun>()->EntAnimList) {
    if (e.buttonName.empty()) continue;
    WeaponSelectButton* b = slot(e.buttonName.c_str());
    ASSERT_TRUE(b) << e.buttonName << " has no slot on the bar";
    EXPECT_TRUE(b->gameObject().activeInHierarchy()) << e.buttonName;
  }
  ASSERT_TRUE(slot("Gun")->isChosen());
  EXPECT_FALSE(slot("TommyGun")->isChosen());

  // Key 3 is the third slot, the submachine gun.
  auto key = [&](SDL_Scancode code) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = code;
    Input::current().handleEvent(e);
    step(1);
    e.type = SDL_KEYUP;
    Input::current().handleEvent(e);
    step(1);
  };
  key(SDL_SCANCODE_3);
  EXPECT_TRUE(slot("TommyGun")->isChosen()) << "lit as soon as the switch starts";
  EXPECT_FALSE(slot("Gun")->isChosen());
  step(120);
  EXPECT_TRUE(world.find("HandsTommyGun"));
  EXPECT_FALSE(world.find("HandsGun"));
  Color lit = slot("TommyGun")->activeColor, dim = slot("Gun")->idleColor;
  EXPECT_EQ(slot("TommyGun")->slot->color, lit);
  EXPECT_EQ(slot("Gun")->slot->color, dim);

  // A tap on the knife's slot: one of the hands past the first four.
  slot("Knife")->gameObject().getComponent<Button>()->press();
  step(120);
  EXPECT_TRUE(world.find("HandsKnife"));
  EXPECT_FALSE(world.find("HandsTommyGun"));
  EXPECT_TRUE(slot("Knife")->isChosen());
}

}  // namespace
}  // namespace gs::test
