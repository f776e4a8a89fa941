// [AI][Zombie][Damage] How a zombie takes a hit: flinch or fall, health by
// body part, head shots, death announced once, and standing up again.
#include <gtest/gtest.h>

#include "game/ai/ai_zombie_states_calm.h"
#include "game/audio/audio_collection.h"
#include "engine/sound/sound_player.h"
#include "game/audio/layered_audio_source.h"
#include "game/progress/player_pref.h"
#include "tests/game/ai/ai_fixture.h"

namespace gs::test {
namespace {

// Counts the events of the zombies it makes. The counters belong to the fixture and not to one
// zombie, so a test with two zombies sees their sum, and a table test has to zero them for each
// row.
class ZombieDamageTest : public AIWorld {
 protected:
  void SetUp() override {
    AIWorld::SetUp();
    // A slab 1 m thick centred at -0.5, so its top is the ground at y = 0 on which the ragdolls
    // land.
    makeWall({0, -0.5f, 0}, {40, 1, 40});
  }
  ZombieParts zombie(std::function<void(AIZombieStateMachine&)> configure = {}) {
    ZombieOptions o;
    o.withAnimator = true;
    o.states = {"AIZombieState_Idle1", "AIZombieState_Alerted1"};
    o.configure = std::move(configure);
    ZombieParts z = makeZombie(o);
    // The listeners are added after the zombie is built and before its first frames, so an event
    // raised during those frames would be counted too.
    z.zombie->OnRagdoll.addListener([this](AIZombieStateMachine*) { ++ragdolls; });
    z.zombie->OnDeath.addListener([this](AIZombieStateMachine*) { ++deaths; });
    z.zombie->OnTakenDamage.addListener([this](AIZombieStateMachine*) { ++damaged; });
    frames(2);
    return z;
  }
  // Gives null for a tag it does not know. The "Untagged" row depends on replacing that null,
  // since a hit without a body part is a different case from a hit on an untagged one.
  Rigidbody* part(const ZombieParts& z, const std::string& tag) {
    if (tag == "Head") return z.head;
    if (tag == "Upper Body") return z.upperBody;
    if (tag == "Lower Body") return z.lowerBody;
    return nullptr;
  }
  int ragdolls = 0, deaths = 0, damaged = 0;
};

TEST_F(ZombieDamageTest, AHitFlinchesFallsOrKillsByPartForceAndHealth) {
  struct Case {
    const char* name;
    const char* tag;
    float force;
    int damage;
    int health;
    int lowerBodyDamage;
    bool reanimate;
    int healthAfter;
    bool falls;
    bool dies;
  };
  // The two head rows read together: 10 damage costs 100 health there, so 100 becomes 0 and 150
  // becomes 50. Chest hits take the damage as given, 100 - 30 = 70, and stop at 0 when 100 damage
  // meets 40 health. A chest force of 1 flinches and 5 throws over, while 0.1 is enough for a leg.
  // Without reanimation a fall sets health to 0, although 10 damage alone would leave 90.
  const Case cases[] = {
      {"weak head shot at 100 health", "Head", 0.5f, 10, 100, 0, true, 0, true, true},
      {"weak head shot at 150 health flinches", "Head", 0.5f, 10, 150, 0, true, 50, false, false},
      {"weak chest hit flinches", "Upper Body", 1.0f, 30, 100, 0, true, 70, false, false},
      {"weak chest hit that empties health kills", "Upper Body", 0.5f, 100, 40, 0, true, 0, true, true},
      {"strong chest hit throws it over", "Upper Body", 5.0f, 10, 100, 0, true, 90, true, false},
      {"any leg hit throws it over", "Lower Body", 0.1f, 10, 100, 0, true, 90, true, false},
      {"a crawler falls on every hit", "Upper Body", 0.5f, 10, 100, 95, true, 90, true, false},
      {"without reanimation the first fall is death", "Lower Body", 0.5f, 10, 100, 0, false, 0, true, true},
      {"a weak hit elsewhere changes nothing", "Untagged", 0.5f, 10, 100, 0, true, 100, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The counters outlive a row, so they start again here; the checks below expect exactly 0 or
    // 1.
    ragdolls = deaths = damaged = 0;
    ZombieParts z = zombie([&](AIZombieStateMachine& sm) {
      sm._health = c.health;
      sm._lowerBodyDamage = c.lowerBodyDamage;
      sm._reanimate = c.reanimate;
    });
    Rigidbody* body = part(z, c.tag);
    if (std::string(c.tag) == "Untagged") {
      // The chest loses its tag but is still a real body of this zombie, so the row tests an
      // unknown tag and not a missing body.
      z.upperBody->gameObject().setTag("Untagged");
      body = z.upperBody;
    }
    z.zombie->TakeDamage(body->position(), Vec3(0, 0, -c.force), c.damage, body, 0);
    EXPECT_EQ(z.zombie->health(), c.healthAfter);
    // Raised once for every row, even for the untagged hit that leaves health as it was: the event
    // tells of a hit, not of lost health.
    EXPECT_EQ(damaged, 1);
    EXPECT_EQ(ragdolls, c.falls ? 1 : 0);
    EXPECT_EQ(z.zombie->boneControlType(), c.falls ? AIBoneControlType::Ragdoll : AIBoneControlType::Animated);
    EXPECT_EQ(deaths, c.dies ? 1 : 0);
    EXPECT_EQ(z.zombie->enabled(), !c.dies) << "a dead zombie stops updating";
    // A fall hands the body to physics: no state runs, the limbs are no longer kinematic, and the
    // root's capsule and the animator are off. Left on, the animator would go on posing bones that
    // the ragdoll now moves. This holds for a fall with health left as well as for a death.
    if (c.falls) {
      EXPECT_EQ(z.zombie->currentState(), nullptr);
      EXPECT_EQ(z.zombie->currentStateType(), AIStateType::None);
      EXPECT_FALSE(z.head->isKinematic());
      EXPECT_FALSE(z.root->getComponent<CapsuleCollider>()->enabled());
      EXPECT_FALSE(z.animator->enabled());
    } else {
      EXPECT_TRUE(z.head->isKinematic());
      EXPECT_NE(z.zombie->currentState(), nullptr);
    }
    // Removed at once, so that the next row's zombie is not built inside this one.
    world.destroyNow(z.root);
  }
}

// Head hits give types 1 to 3 and chest hits 4 to 6, in the order +x side, front, -x side. A
// direction of 0 takes the side from where the hit landed; -1 or 1 overrides it. So a head hit
// from -x is type 3 with direction 0 but type 1 with direction -1.
TEST_F(ZombieDamageTest, AFlinchPicksItsReactionByPartAndSide) {
  struct Case {
    const char* tag;
    Vec3 hitOffset;  // from the zombie, which faces +z
    int hitDirection;
    int hitType;
  };
  const Case cases[] = {
      {"Head", {1, 1.7f, 0}, 0, 1},  {"Head", {0, 1.7f, 1}, 0, 2},   {"Head", {-1, 1.7f, 0}, 0, 3},
      {"Head", {-1, 1.7f, 0}, -1, 1}, {"Head", {0, 1.7f, 1}, 1, 3},  {"Upper Body", {1, 1.3f, 0}, 0, 4},
      {"Upper Body", {0.2f, 1.3f, 1}, 0, 5}, {"Upper Body", {-1, 1.3f, 0.2f}, 0, 6},
      {"Upper Body", {0, 1.3f, 1}, -1, 4}, {"Upper Body", {0, 1.3f, 1}, 1, 6},
  };
  // One zombie takes all ten hits, and a head hit can cost 100 health, so it gets far more than
  // they can use up.
  ZombieParts z = zombie([](AIZombieStateMachine& sm) { sm._health = 100000; });
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.tag) + " " + std::to_string(c.hitDirection));
    z.zombie->TakeDamage(z.root->transform().position() + c.hitOffset, {0, 0, -0.5f}, 1, part(z, c.tag), c.hitDirection);
    EXPECT_EQ(z.animator->GetInteger("HitType"), c.hitType);
    EXPECT_TRUE(z.animator->GetBool("Hit"));
    // No frame runs between the rows, so the trigger would still be set from this hit and the next
    // row's check would pass without a new one.
    z.animator->ResetTrigger("Hit");
  }
  EXPECT_EQ(ragdolls, 0);
}

TEST_F(ZombieDamageTest, HitsOnTheFallenBodyFinishItAndCountHeadShotsOnce) {
  ZombieParts z = zombie();
  // A leg hit fells the zombie without any force and leaves 100 - 10 = 90 health, the value
  // checked after the ignored hit below.
  z.zombie->TakeDamage(z.lowerBody->position(), {0, 0, 0}, 10, z.lowerBody, 0);
  ASSERT_EQ(ragdolls, 1);
  EXPECT_EQ(PlayerPref::HeadShoot, 0) << "a fall is no head shot";
  z.zombie->TakeDamage(z.head->position(), {0, 0, 0}, 10, nullptr, 0);
  EXPECT_EQ(z.zombie->health(), 90) << "a hit on the ragdoll without a body part is ignored";
  // One point of damage to the head ends a fallen zombie that had 90 health, and this time the
  // head shot is counted.
  z.zombie->TakeDamage(z.head->position(), {0, 0, 0}, 1, z.head, 0);
  EXPECT_EQ(z.zombie->health(), 0);
  EXPECT_EQ(deaths, 1);
  EXPECT_EQ(PlayerPref::HeadShoot, 1);
  // Death is announced once, but the head shot count goes on rising with hits on the dead body's
  // head.
  z.zombie->TakeDamage(z.head->position(), {0, 0, 0}, 1, z.head, 0);
  EXPECT_EQ(deaths, 1) << "a dead body dies once";
  EXPECT_EQ(PlayerPref::HeadShoot, 2);
  // Longer than the 4.7 s or less in which a fallen zombie with health is back on its feet, so a
  // dead one that still ran that course would show here.
  seconds(6);
  EXPECT_EQ(z.zombie->boneControlType(), AIBoneControlType::Ragdoll) << "the dead stay down";
}

TEST_F(ZombieDamageTest, TheDeadSleepSoonAfterTheyLieStillAndStayAsleep) {
  // A dead body stays down for good, so it stops costing the solver as soon
  // as it lies still; one that will stand up sleeps on Bullet's 2 s.
  ZombieParts dead = zombie();
  // Moved 3 m aside, so that the two bodies do not fall on each other and keep one another awake.
  ZombieParts fallen = zombie([](AIZombieStateMachine& sm) { sm.transform().setPosition({3, 0, 0}); });
  // The same fall in two kinds: a head hit that kills and a leg hit that leaves 90 health. Both
  // have zero force, so the bodies just drop and the difference in sleeping comes from death
  // alone.
  dead.zombie->TakeDamage(dead.head->position(), {}, 100, dead.head, 0);
  fallen.zombie->TakeDamage(fallen.lowerBody->position(), {}, 10, fallen.lowerBody, 0);
  ASSERT_EQ(deaths, 1);
  ASSERT_EQ(fallen.zombie->boneControlType(), AIBoneControlType::Ragdoll);
  auto parts = [](const ZombieParts& z) { return std::vector<Rigidbody*>{z.lowerBody, z.upperBody, z.head}; };

  // Chosen to lie between the two rules: long enough for the dead to have settled, but short of
  // the 2 s that the fallen one needs and of the 3 s or so before it starts to rise.
  seconds(1.5f);
  for (Rigidbody* part : parts(dead)) EXPECT_TRUE(part->isSleeping()) << part->gameObject().name();
  for (Rigidbody* part : parts(fallen)) EXPECT_FALSE(part->isSleeping()) << part->gameObject().name();
  std::vector<Vec3> lying;
  for (Rigidbody* part : parts(dead)) lying.push_back(part->transform().position());
  seconds(1.0f);
  for (std::size_t i = 0; i < lying.size(); ++i) {
    Rigidbody* part = parts(dead)[i];
    EXPECT_TRUE(part->isSleeping()) << part->gameObject().name();
    // Exact equality is meant: a sleeping body is not moved by the solver, so even the slightest
    // drift means that it woke in between.
    EXPECT_EQ(part->transform().position(), lying[i]) << part->gameObject().name();
  }
}

// The counterpart of the test on the fallen body: this hit kills at 100 health, yet the count
// stays at 0 because the zombie was still standing when it was struck.
TEST_F(ZombieDamageTest, AHeadShotOnAStandingZombieIsNotCountedAsAHeadShot) {
  ZombieParts z = zombie();
  z.zombie->TakeDamage(z.head->position(), {0, 0, 0}, 10, z.head, 0);
  EXPECT_EQ(deaths, 1);
  EXPECT_EQ(PlayerPref::HeadShoot, 0);
}

// Follows the recovery by the clock. At 2.9 s it is still a ragdoll, at 3.2 s it blends towards
// the animation, at 4.5 s it still blends and at 4.7 s it is animated. Moving the wait or the
// blend time means moving these samples too.
TEST_F(ZombieDamageTest, AFallenZombieWithHealthStandsUpAlertedAfterWaitAndBlend) {
  // With a voice: the layered sound of its animation layers.
  makeAudioManager();
  ZombieParts z = zombie([](AIZombieStateMachine& sm) { sm.gameObject().addComponent<SoundPlayer>(); });
  auto* voice = dynamic_cast<LayeredAudioSource*>(z.zombie->layeredAudioSource());
  ASSERT_TRUE(voice);
  // Without layers the muted check would hold for an empty voice and prove nothing.
  ASSERT_GT(voice->layerCount(), 0);
  auto muted = [&] {
    for (int i = 0; i < voice->layerCount(); ++i)
      if (!voice->layer(i).Muted) return false;
    return true;
  };
  z.zombie->TakeDamage(z.lowerBody->position(), {0, 0, -3}, 10, z.lowerBody, 0);
  ASSERT_EQ(z.zombie->boneControlType(), AIBoneControlType::Ragdoll);
  EXPECT_TRUE(muted());
  seconds(2.9f);
  EXPECT_EQ(z.zombie->boneControlType(), AIBoneControlType::Ragdoll);
  seconds(0.3f);
  EXPECT_EQ(z.zombie->boneControlType(), AIBoneControlType::RagdollToAnim);
  EXPECT_TRUE(z.head->isKinematic());
  EXPECT_TRUE(z.animator->enabled());
  // During the blend the animator runs and the limbs are kinematic again, but no state is active
  // yet; Alerted comes with the end of the blend.
  EXPECT_EQ(z.zombie->currentStateType(), AIStateType::None);
  seconds(1.3f);  // 4.5 s after the fall
  EXPECT_EQ(z.zombie->boneControlType(), AIBoneControlType::RagdollToAnim);
  seconds(0.2f);  // 4.7 s
  EXPECT_EQ(z.zombie->boneControlType(), AIBoneControlType::Animated);
  EXPECT_EQ(z.zombie->currentStateType(), AIStateType::Alerted);
  EXPECT_TRUE(z.root->getComponent<CapsuleCollider>()->enabled());
  // Standing up, it is heard again.
  for (int i = 0; i < voice->layerCount(); ++i) EXPECT_FALSE(voice->layer(i).Muted) << "layer " << i;
  EXPECT_EQ(deaths, 0);
}

TEST_F(ZombieDamageTest, AFallWhileStandingUpStartsTheWaitAgain) {
  ZombieParts z = zombie();
  z.zombie->TakeDamage(z.lowerBody->position(), {}, 10, z.lowerBody, 0);
  // Falls inside the blend, which the test above finds under way at 3.2 s and at 4.5 s.
  seconds(3.5f);
  ASSERT_EQ(z.zombie->boneControlType(), AIBoneControlType::RagdollToAnim);
  // A chest force of 0.2 is below the 0.5 and 1 that merely make a standing zombie flinch, so the
  // fall that follows is due to the blend alone.
  z.zombie->TakeDamage(z.upperBody->position(), {0, 0, -0.2f}, 10, z.upperBody, 0);
  EXPECT_EQ(z.zombie->boneControlType(), AIBoneControlType::Ragdoll) << "standing up, even a weak hit throws it over";
  EXPECT_EQ(ragdolls, 2);
  // This is 6.4 s after the first fall but 2.9 s after the second. Still being a ragdoll shows
  // that the wait was counted afresh; 2 s more make 4.9 s, enough for the wait and the blend.
  seconds(2.9f);
  EXPECT_EQ(z.zombie->boneControlType(), AIBoneControlType::Ragdoll);
  seconds(2.0f);
  EXPECT_EQ(z.zombie->boneControlType(), AIBoneControlType::Animated);
  // Both hits took their 10 health: 100 - 10 - 10 = 80.
  EXPECT_EQ(z.zombie->health(), 80);
}

TEST_F(ZombieDamageTest, RagdollSoundsNeverOverlap) {
  AudioManager& audio = makeAudioManager();
  std::string error;
  AudioCollectionPtr ragdoll = AudioCollection::load("zombie_ragdoll", &error);
  ASSERT_TRUE(ragdoll) << error;
  ZombieParts z = zombie([&](AIZombieStateMachine& sm) {
    // Health of 1000 and this collection are set before the zombie starts, so the first fall
    // already has its sound.
    sm._ragdollCollection = ragdoll;
    sm._health = 1000;
  });
  // Counts every pool item in use, whatever it plays, so any second sound would show, not just a
  // second ragdoll clip.
  auto playing = [&] {
    int n = 0;
    for (const auto& item : audio.pool()) n += item->Playing ? 1 : 0;
    return n;
  };
  z.zombie->TakeDamage(z.lowerBody->position(), {}, 10, z.lowerBody, 0);
  EXPECT_EQ(playing(), 1) << "the fall";
  // Further hits come faster than the clip: no new sound until it has ended.
  for (int i = 0; i < 3; ++i) {
    frames(1);
    // Health is filled up before each hit, so the zombie cannot run out of it and the count is
    // about hits on a living, fallen body.
    z.zombie->setHealth(1000);
    z.zombie->TakeDamage(z.upperBody->position(), {}, 1, z.upperBody, 0);
  }
  EXPECT_EQ(playing(), 1);
}

}  // namespace
}  // namespace gs::test
