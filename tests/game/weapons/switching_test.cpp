// [Weapons][Switching] Weapon switching timing and the HUD counter, and
// ammunition boxes that fill every weapon the player carries.
#include <gtest/gtest.h>

#include "engine/core/scene_object.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/ui/text.h"
#include "game/weapons/changing_gun.h"
#include "game/weapons/count_ammo.h"
#include "tests/game/weapons/weapons_fixture.h"

namespace gs::test {
namespace {

// Drives a ChangingGun on the player by button presses and direct requests, then reads the outcome
// from the hands objects, the counter text and the ammunition. entryFor turns the pointers of a
// Hands into the list entry the switcher works with; SetUp puts the pistol in entry 0 and the
// shotgun in entry 1, and tests with more weapons fill the list from entry 2. A switch lasts many
// frames: the request raises changeAnimation, the old hands play Hide, and the swap clears the
// flag. Tests that wait for the swap step in loops capped at 60 frames, so a switch that never
// ends fails instead of hanging.
BlockAnimation entryFor(const Hands& h, const std::string& button) {
  BlockAnimation e;
  e.animationName = h.object->name();
  e.buttonName = button;
  e.animatorObject.reset(h.animator);
  e.gameObjForAnimator.reset(h.object);
  e.scriptAnimators.reset(h.control);
  return e;
}

class SwitchingTest : public WeaponsTest {
 protected:
  // Leaves the pistol in hand and idle, which the tests below take as their starting point. The
  // two weapons get different counts, 7 / 3 and 6 / 2, so the counter text alone tells which one
  // it shows.
  void SetUp() override {
    pistol = makeHands("HandsGun");
    pistol.ammo->bulletCount = 7;
    pistol.ammo->Magazine = 3;
    shotgun = makeHands("HandsShootgun");
    shotgun.ammo->bulletCount = 6;
    shotgun.ammo->Magazine = 2;
    SceneObject& hud = world.create("Ammo Counter");
    text = &hud.addComponent<Text>();
    counter = &hud.addComponent<CountAmmo>();
    // The player is off while the switcher is filled, so its first frame finds both entries, the
    // button names and the counter in place.
    player->setActive(false);
    guns = &player->addComponent<ChangingGun>();
    guns->EntAnimList[0] = entryFor(pistol, "Gun");
    guns->EntAnimList[1] = entryFor(shotgun, "Shootgun");
    guns->WC = {"Gun", "Shootgun"};
    guns->weaponEquiped = {0, 1, 2, 3, 4};
    guns->counterAmmo.reset(counter);
    player->setActive(true);
    step();
    ASSERT_TRUE(pistol.object->activeSelf());
    // The draw must end before a test begins: Get runs 0.5 s, or 25 frames, and then passes to
    // Idle, well inside the default limit of 200.
    ASSERT_TRUE(stepUntilState(*pistol.animator, "BaseLayer.Idle"));
  }
  Hands pistol, shotgun;
  Text* text = nullptr;
  CountAmmo* counter = nullptr;
  ChangingGun* guns = nullptr;
};

TEST_F(SwitchingTest, TheCounterFollowsAtOnceAndTheHandsSwapAtEightyPercentOfThePutAway) {
  EXPECT_EQ(text->text, "7 / 3");
  EXPECT_FALSE(shotgun.object->activeSelf());
  press("change");  // primary in hand: the first press asks for the secondary
  EXPECT_TRUE(guns->changeAnimation);
  step();
  EXPECT_EQ(text->text, "6 / 2");  // before the hands change
  EXPECT_TRUE(pistol.object->activeSelf());

  // Holds the Hide time read just before each step, so after the loop it is the last reading
  // before the swap. A frame adds 0.02 / 0.5 = 0.04: the readings run 0.76, 0.80, 0.84, and the
  // swap has to follow the first that reaches 0.8.
  float seen = 0;
  for (int i = 0; i < 60 && pistol.object->activeSelf(); ++i) {
    AnimatorStateInfo s = pistol.animator->GetCurrentAnimatorStateInfo(0);
    // Reads as 0 outside Hide, because the looping Idle state has a normalised time of its own
    // that could pass for a late put-away.
    seen = s.IsName("BaseLayer.Hide") ? s.normalizedTime : 0;
    step();
  }
  EXPECT_FALSE(pistol.object->activeSelf());
  EXPECT_TRUE(shotgun.object->activeSelf());
  EXPECT_GE(seen, 0.8f);
  EXPECT_LT(seen, 0.8f + 0.041f);  // one frame of the 0.5 s put-away
  EXPECT_FALSE(guns->changeAnimation);
  EXPECT_EQ(guns->CurrentAnimator.buttonName, "Shootgun");
  EXPECT_EQ(listener->CurrentBehavior, PlayerBehavior::Get);
  EXPECT_EQ(listener->Ammo.get(), shotgun.ammo);
  // The new hands were switched on during the last step; one more frame lets their animator report
  // its default state, Get.
  step();
  EXPECT_TRUE(shotgun.animator->GetCurrentAnimatorStateInfo(0).IsName("BaseLayer.Get"));

  // The draw holds for the listener's waiting time, then the new hands take input.
  press("fire");
  EXPECT_EQ(listener->CurrentBehavior, PlayerBehavior::Get);
  // 50 frames of 0.02 s make 1 s, enough for the waiting time to run out.
  step(50);
  EXPECT_EQ(listener->CurrentBehavior, PlayerBehavior::Idle);
  EXPECT_EQ(pistol.ammo->bulletCount, 7);  // each weapon keeps its ammunition
}

TEST_F(SwitchingTest, RequestsDuringASwitchAndForTheWeaponInHandAreIgnored) {
  guns->WeaponСhange("Gun");
  EXPECT_FALSE(guns->changeAnimation);
  press("change");
  press("change");  // the second press, during the switch, changes nothing
  // The target is still the shotgun: had the second press counted, it would have replaced the
  // choice made by the first.
  EXPECT_EQ(guns->NextAnimator.buttonName, "Shootgun");
  for (int i = 0; i < 60 && guns->changeAnimation; ++i) step();
  step(5);
  EXPECT_TRUE(shotgun.object->activeSelf());
  EXPECT_FALSE(pistol.object->activeSelf());
  guns->WeaponСhange("Knife");  // no entry carries it
  EXPECT_FALSE(guns->changeAnimation);
}

// Every entry of the list is reachable by its button, the last one too (a
// search that stopped after entry 4 left the launcher, the sniper rifle and
// the knife out of reach); an empty entry is never chosen.
TEST_F(SwitchingTest, EveryEntryIsChosenByItsButton) {
  // The order matters: name i goes to entry 2 + i, so HandsKnife, the sixth, lands in entry 7. The
  // vector below starts with the pistol and shotgun, which keeps hands[n] and entry n the same
  // weapon.
  const char* more[] = {"HandsTommyGun", "HandsFNScar", "HandsGrenade", "HandsGrenadeGun", "HandsSniperRifle",
                        "HandsKnife"};
  std::vector<Hands> hands = {pistol, shotgun};
  for (std::size_t i = 0; i < std::size(more); ++i) {
    hands.push_back(makeHands(more[i]));
    guns->EntAnimList[2 + i] = entryFor(hands.back(), more[i]);
  }
  guns->WeaponСhange("");
  EXPECT_FALSE(guns->changeAnimation) << "the unused entries 8 and 9 carry no button";
  // Takes each of the eight filled entries once. The pistol, entry 0, is in hand at the start and
  // so comes last: asking for the weapon already held starts no switch and would fail the
  // assertion below.
  for (std::size_t pick : {7u, 4u, 5u, 6u, 2u, 3u, 1u, 0u}) {
    const BlockAnimation& entry = guns->EntAnimList[pick];
    SCOPED_TRACE(entry.buttonName);
    guns->WeaponСhange(entry.buttonName);
    ASSERT_TRUE(guns->changeAnimation);
    for (int i = 0; i < 60 && guns->changeAnimation; ++i) step();
    EXPECT_EQ(guns->CurrentAnimator.buttonName, entry.buttonName);
    // Checks all the hands, not just the chosen pair, so a weapon left showing from an earlier
    // pick is caught.
    for (std::size_t other = 0; other < hands.size(); ++other)
      EXPECT_EQ(hands[other].object->activeSelf(), other == pick) << hands[other].object->name();
    step(40);  // past the draw
  }
}

TEST_F(SwitchingTest, AStartingWeaponBeyondTheFirstFourIsNotShown) {
  Hands grenade = makeHands("HandsGrenade");
  // A second switcher, apart from the one on the player, so the pistol already in hand plays no
  // part. The search is called directly and marks entry 4 as current, yet neither shows its hands
  // nor copies them to CurrentAnimator.
  ChangingGun& other = world.create("Other").addComponent<ChangingGun>();
  other.EntAnimList[4] = entryFor(grenade, "Grenade");
  other.SearchCurrentAnimation(4);
  EXPECT_TRUE(other.EntAnimList[4].currentAnimator);
  EXPECT_FALSE(grenade.object->activeSelf());
  EXPECT_FALSE(other.CurrentAnimator.gameObjForAnimator);
}

TEST_F(SwitchingTest, AnAmmunitionBoxFillsEveryCarriedWeaponAndGoes) {
  // What one box adds to each weapon. Grenades are counted as bullets, so they gain 5 there and no
  // magazines, and the entry named Knife gains nothing. Both counts are zeroed below, which makes
  // the totals equal the gains.
  const struct {
    const char* name;
    int magazines, bullets;
  } expected[] = {{"HandsTommyGun", 5, 0}, {"HandsFNScar", 5, 0}, {"HandsGrenadeGun", 3, 0},
                  {"HandsGrenade", 0, 5},  {"HandsSniperRifle", 5, 0}, {"Knife", 0, 0}};
  std::vector<Hands> more;
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    more.push_back(makeHands(expected[i].name));
    more.back().ammo->Magazine = 0;
    more.back().ammo->bulletCount = 0;
    guns->EntAnimList[2 + i] = entryFor(more.back(), expected[i].name);
  }
  // SetUp gives the player no collider; the controller is the body that the box's trigger can
  // meet.
  player->addComponent<CharacterController>();
  step();

  SceneObject& box = world.create("Ammunition Box");
  box.transform().setPosition({0, 0, 3});
  box.addComponent<BoxCollider>().setIsTrigger(true);
  box.addComponent<ArmoredBox>();
  // Turns false once the box is destroyed, whereas the plain reference must not be used after
  // that.
  Ref<SceneObject> boxLeft(&box);
  step(5);
  EXPECT_TRUE(boxLeft);  // out of reach: nothing taken
  box.transform().setPosition({0, 0, 0.3f});
  step(3);
  EXPECT_FALSE(boxLeft);
  EXPECT_EQ(pistol.ammo->Magazine, 3 + 5);
  EXPECT_EQ(shotgun.ammo->Magazine, 2 + 36);
  for (std::size_t i = 0; i < more.size(); ++i) {
    SCOPED_TRACE(expected[i].name);
    EXPECT_EQ(more[i].ammo->Magazine, expected[i].magazines);
    EXPECT_EQ(more[i].ammo->bulletCount, expected[i].bullets);
  }
}

TEST_F(SwitchingTest, AnAmmunitionBoxBobsAndIgnoresAnythingButThePlayer) {
  SceneObject& crate = world.create("Crate");
  // The only other collider this test adds; the crate does not carry the Player tag, so touching
  // it must not use up the box.
  crate.addComponent<BoxCollider>();
  SceneObject& box = world.create("Ammunition Box");
  box.transform().setPosition({0, 1, 0});
  box.addComponent<BoxCollider>().setIsTrigger(true);
  ArmoredBox& bob = box.addComponent<ArmoredBox>();
  // Keeps the peak, since the box may be on its way down again when the 100 frames end.
  float highest = 1;
  for (int i = 0; i < 100; ++i) {
    step();
    highest = std::max(highest, box.transform().position().y);
  }
  EXPECT_TRUE(box.alive());
  EXPECT_NEAR(highest, 2.0f, 0.03f);  // rises by posY above its start
  EXPECT_TRUE(bob.Down || bob.Up);
  EXPECT_NEAR(box.transform().eulerAngles().y, 60.0f, 0.5f);  // 30 degrees a second for 2 s
}

}  // namespace
}  // namespace gs::test
