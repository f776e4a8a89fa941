// [Weapons][Records] Each small record of the hands and the guns (behaviour
// records and table rows, sound and animation rows, fire entries, the weapon
// switch's hands entries) reads back what it writes, links included, and
// refuses a key it does not have by name.
#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/core/world.h"
#include "engine/sound/sound_player.h"
#include "game/weapons/changing_gun.h"
#include "game/weapons/gun_control_behavior.h"
#include "game/weapons/hands/hands_companions.h"
#include "game/weapons/hands/player_behavior.h"
#include "game/weapons/hands/player_behavior_control.h"
#include "tests/support/record_round_trip.h"

namespace gs::test {
namespace {

TEST(WeaponRecords, EachReadsBackWhatItWritesAndRefusesAnUnknownMember) {
  World world;
  SceneObject& hands = world.create("HandsGun");
  hands.setActive(false);
  auto& sound = hands.addComponent<SoundPlayer>();
  auto& animator = hands.addComponent<Animator>();
  auto& control = hands.addComponent<PlayerBehaviorControl>();
  IdentityContext ctx({&hands, &sound, &animator, &control});

  Json reload = {{"Behavior", 5}, {"AnimationName", "BaseLayer.Recharge"}};
  expectRecordRoundTrip<PlBehavior>(reload, ctx);
  expectRecordRoundTrip<structTrigger>({{"TriggerName", "Shot"}, {"AnimationName", "BaseLayer.Shot"}, {"Behavior", 4},
                                        {"enableAmmo", true}, {"enableMagazine", true}, {"chargingLimit", true}},
                                       ctx);
  expectRecordRoundTrip<BehaviorSound>({{"SoundFromBehavior", sound.id()}, {"Behavior", reload}}, ctx);
  expectRecordRoundTrip<BehaviorAnimator>({{"AnimationName", "BaseLayer.Shot"}}, ctx);
  expectRecordRoundTrip<AnimationList>({{"animationName", "BaseLayer.Shot"}, {"percentStart", 0.25},
                                        {"percentStartSecond", 0.5}, {"audioForAnimation", sound.id()}},
                                       ctx);
  expectRecordRoundTrip<BlockAnimation>({{"animationName", "HandsGun"}, {"currentAnimator", true},
                                         {"animatorObject", animator.id()}, {"buttonName", "Gun"},
                                         {"gameObjForAnimator", hands.id()}, {"scriptAnimators", control.id()}},
                                        ctx);
}

}  // namespace
}  // namespace gs::test
