// [Weapons][Blast] The hand grenade's fuse and blast, the launcher grenade's
// first contact, and the knife's live window.
#include <gtest/gtest.h>

#include "engine/core/scene_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "game/ai/game_scene_manager.h"
#include "game/weapons/grenades.h"
#include "game/weapons/knock_with_knife.h"
#include "tests/game/weapons/weapons_fixture.h"

namespace gs::test {
namespace {

// Measures blasts and stabs by the hits a counting zombie collects. Body parts are separate rigid
// bodies registered to that one zombie through the GameSceneManager, so a test places parts, sets
// off a weapon, steps the world and reads `zombie->hits`. The manager must exist before the first
// part is registered, which is why the constructor creates it. Grenades destroy themselves when
// they blow, so tests watch them through a Ref instead of touching the component again. The crate
// test reads velocities instead, as it is about push and not damage.
class BlastTest : public WeaponsTest {
 protected:
  BlastTest() {
    world.create("Scene Manager").addComponent<GameSceneManager>();
    bodyPartLayer = world.settings().layerNamed("AI Body Part");
    zombieObject = &world.create("Zombie (its parts only)");
    // Hits reach the zombie through the registered body ids, so its own object can stay inactive
    // and adds nothing to the scene.
    zombieObject->setActive(false);
    zombie = &zombieObject->addComponent<CountingZombie>();
  }

  // A body part: a box on the body-part layer with its own rigid body,
  // registered to the counting zombie.
  Rigidbody* bodyPart(const char* tag, Vec3 at, bool kinematic = true) {
    SceneObject& part = world.create(tag);
    part.setTag(tag);
    part.setLayer(bodyPartLayer);
    part.transform().setPosition(at);
    part.addComponent<BoxCollider>().setSize({0.3f, 0.3f, 0.3f});
    Rigidbody& body = part.addComponent<Rigidbody>();
    body.setIsKinematic(kinematic);
    body.setUseGravity(false);
    // The key is the rigid body's id, not the object or its tag: two parts may both be tagged
    // "Head" and still be told apart.
    GameSceneManager::instance()->RegisterAIStateMachine(body.id(), zombie);
    return &body;
  }

  GrenadeHand& grenade(Vec3 at, float fuse) {
    SceneObject& g = world.create("Grenade");
    g.transform().setPosition(at);
    GrenadeHand& fuseComponent = g.addComponent<GrenadeHand>();
    // Set before the world steps again, so the fuse runs with this value from its first step. The
    // object has no collider or rigid body and stays where it is put.
    fuseComponent.timeWait = fuse;
    return fuseComponent;
  }

  int bodyPartLayer = 0;
  SceneObject* zombieObject = nullptr;
  CountingZombie* zombie = nullptr;
};

TEST_F(BlastTest, TheFuseBlowsOnceOnTheFirstStepAtOrAfterItsTime) {
  bodyPart("Head", {0, 1.6f, 2});
  GrenadeHand& g = grenade({0, 0, 0}, 0.1f);
  Ref<GrenadeHand> alive(&g);
  step(4);  // 0.08 s
  EXPECT_TRUE(zombie->hits.empty());
  EXPECT_TRUE(alive);
  // Two physics steps in one frame: the grenade blows in the first, never in the second.
  world.step(2 * kStep);
  EXPECT_EQ(zombie->hits.size(), 1u);
  EXPECT_FALSE(alive);
  step(10);
  EXPECT_EQ(zombie->hits.size(), 1u);
}

TEST_F(BlastTest, EveryBodyPartInRangeIsAHitOfAHundred) {
  Rigidbody* head = bodyPart("Head", {0, 1.6f, 3});
  Rigidbody* torso = bodyPart("Upper Body", {0, 1.2f, 3});
  Rigidbody* legs = bodyPart("Lower Body", {0, 0.5f, 3});
  bodyPart("Head", {0, 1.6f, 14});  // out of the 10 m blast
  // A zero fuse is due at once, so two steps are enough. The head 3 m ahead is about 3.3 m away,
  // as its height counts too.
  grenade({0, 0.2f, 0}, 0.0f);
  step(2);
  ASSERT_EQ(zombie->hits.size(), 3u);
  std::vector<Rigidbody*> parts;
  for (const auto& hit : zombie->hits) {
    EXPECT_EQ(hit.damage, 100);
    parts.push_back(hit.bodyPart);
  }
  // Looks each part up instead of comparing lists, so the order in which the blast finds them does
  // not matter.
  for (Rigidbody* p : {head, torso, legs}) EXPECT_NE(std::find(parts.begin(), parts.end(), p), parts.end());
}

TEST_F(BlastTest, ABodyWithTwoCollidersIsPushedOnce) {
  auto crate = [&](Vec3 at, bool secondCollider) {
    SceneObject& o = world.create("Crate");
    o.transform().setPosition(at);
    o.addComponent<BoxCollider>().setSize({0.4f, 0.4f, 0.4f});
    Rigidbody& body = o.addComponent<Rigidbody>();
    body.setUseGravity(false);
    if (secondCollider) {
      // The lid has a collider but no rigid body of its own, so as a child it belongs to the
      // crate's body.
      SceneObject& lid = world.create("Lid", &o.transform());
      lid.transform().setLocalPosition({0, 0, 0.3f});  // farther from the blast: same nearest point
      lid.addComponent<BoxCollider>().setSize({0.4f, 0.2f, 0.2f});
    }
    return &body;
  };
  Rigidbody* single = crate({-2, 0, 3}, false);
  // Mirrored across x = 0, both crates are about 3.6 m from the blast and should get the same
  // push.
  Rigidbody* doubled = crate({2, 0, 3}, true);
  step();
  grenade({0, 0, 0}, 0.0f);
  step(2);
  float a = single->velocity().magnitude();
  float b = doubled->velocity().magnitude();
  EXPECT_GT(a, 0.01f);
  // A push for each collider would make b roughly twice a, far outside the 20 % allowed.
  EXPECT_NEAR(b, a, a * 0.2f);
}

TEST_F(BlastTest, TheLaunchedGrenadeBlowsOnItsFirstContact) {
  bodyPart("Upper Body", {0, 0, 6});
  SceneObject& wall = world.create("Wall");
  wall.transform().setPosition({0, 0, 3});
  // The near face is at z = 2.75. At 20 m/s the grenade covers 0.4 m a step, less than the wall's
  // 0.5 m thickness, and touches after about seven steps, well within the loop's 30.
  wall.addComponent<BoxCollider>().setSize({4, 4, 0.5f});
  SceneObject& g = world.create("Launched Grenade");
  g.addComponent<SphereCollider>().setRadius(0.05f);
  Rigidbody& body = g.addComponent<Rigidbody>();
  body.setUseGravity(false);
  g.addComponent<GrenadeGunCollider>();
  Ref<SceneObject> alive(&g);
  body.setVelocity({0, 0, 20});
  for (int i = 0; i < 30 && alive; ++i) step();
  EXPECT_FALSE(alive);
  // The part stands behind the wall, so this hit also shows that the wall does not shield it from
  // the blast.
  EXPECT_EQ(zombie->hits.size(), 1u);
}

TEST_F(BlastTest, TheKnifeHurtsInTheFirstHalfOfEachStabCycle) {
  Hands knife = makeHands("Knife");
  knife.object->setActive(true);
  step();
  SceneObject& blade = world.create("Blade", &knife.object->transform());
  blade.addComponent<BoxCollider>().setIsTrigger(true);
  KnockWithKnife& k = blade.addComponent<KnockWithKnife>();
  k.plBehavior.reset(knife.control);
  k.Behavior[0].AnimationName = "BaseLayer.Stab";
  // With the hands' control off, the states played below are not replaced by its own choice.
  knife.control->setEnabled(false);
  knife.animator->setSpeed(0);  // hold the normalised time where it is put
  for (float t : {3.4f, 3.6f, 0.49f, 0.51f}) {
    SCOPED_TRACE(t);
    knife.animator->Play("Stab", 0, t);
    step(2);
    EXPECT_NEAR(knife.animator->GetCurrentAnimatorStateInfo(0).normalizedTime, t, 1e-4f);
    // Only the fraction of the cycle counts: 3.4 gives 0.4 and is live, 3.6 gives 0.6 and is not.
    EXPECT_EQ(k.Activate, t - std::trunc(t) < 0.5f);
  }
  // 0.1 lies in the first half too, so here it is the animation's name that turns the blade off.
  knife.animator->Play("Idle", 0, 0.1f);
  step(2);
  EXPECT_FALSE(k.Activate);

  // A body part entering the live blade is one hit; staying inside is no more.
  knife.animator->Play("Stab", 0, 0.2f);
  step(2);
  ASSERT_TRUE(k.Activate);
  // Starts 5 m away and is moved in after a step, so that it enters a blade already live.
  Rigidbody* part = bodyPart("Head", {0, 0, 5});
  step();
  part->transform().setPosition({0, 0, 0});
  step(10);
  ASSERT_EQ(zombie->hits.size(), 1u);
  EXPECT_EQ(zombie->hits[0].damage, 10);
  EXPECT_EQ(zombie->hits[0].bodyPart, part);
}

}  // namespace
}  // namespace gs::test
