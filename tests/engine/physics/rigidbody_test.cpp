// [Physics][Rigidbody] Dynamic bodies under gravity and forces, kinematic
// bodies following their transforms, explosions, collision reports and
// ragdoll joints.
#include <gtest/gtest.h>

#include <set>

#include "contact_log.h"
#include "engine/core/world.h"
#include "engine/physics/character_joint.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace gs::test {
namespace {

class Bodies : public ::testing::Test {
 protected:
  void SetUp() override { contactJournal().clear(); }

  SceneObject& ground() {
    SceneObject& g = world.create("Ground");
    g.transform().setPosition({0, -0.5f, 0});
    g.addComponent<BoxCollider>().setSize({50, 1, 50});
    return g;
  }
  Rigidbody& ball(const char* name, Vec3 at, float radius = 0.25f, float mass = 1) {
    SceneObject& o = world.create(name);
    o.transform().setPosition(at);
    o.addComponent<SphereCollider>().setRadius(radius);
    auto& rb = o.addComponent<Rigidbody>();
    rb.setMass(mass);
    return rb;
  }
  void run(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / 0.02f + 0.5f); ++i) world.step(0.02f);
  }

  World world{ProjectSettings::project()};
};

TEST_F(Bodies, ShouldFallUnderGravityAndComeToRestOnTheGround) {
  ground();
  Rigidbody& rb = ball("Ball", {0, 3, 0});
  run(0.2f);
  // Free fall: about g t² / 2 after 0.2 s.
  EXPECT_NEAR(rb.transform().position().y, 3 - 0.5f * 9.81f * 0.2f * 0.2f, 0.05f);
  EXPECT_LT(rb.velocity().y, -1.5f);
  run(3.0f);
  EXPECT_NEAR(rb.transform().position().y, 0.25f, 0.03f);
  EXPECT_NEAR(rb.velocity().magnitude(), 0.0f, 0.05f);
}

TEST_F(Bodies, ShouldStayPutWithoutGravityAndMoveByImpulseOverMass) {
  Rigidbody& rb = ball("Ball", {0, 3, 0}, 0.25f, 2.0f);
  rb.setUseGravity(false);
  run(0.5f);
  EXPECT_NEAR(rb.transform().position().y, 3.0f, 1e-4f);

  rb.addForce({4, 0, 0}, ForceMode::Impulse);
  EXPECT_NEAR(rb.velocity().x, 2.0f, 1e-4f);
  rb.addForce({1, 0, 0}, ForceMode::VelocityChange);
  EXPECT_NEAR(rb.velocity().x, 3.0f, 1e-4f);
  run(1.0f);
  EXPECT_NEAR(rb.transform().position().x, 3.0f, 0.02f);

  // A kinematic body ignores forces.
  rb.setIsKinematic(true);
  rb.addForce({100, 0, 0}, ForceMode::Impulse);
  EXPECT_EQ(rb.velocity(), Vec3{});
}

TEST_F(Bodies, ShouldPushAwayFromABlastWeakerWithDistanceAndNotAtAllOutside) {
  struct Case {
    float x;         // distance of the ball's centre from the blast
    float expected;  // speed after an impulse of 10 on 1 kg with radius 10
  };
  // The falloff is measured to the ball's surface (its radius is 0.25 m).
  const Case cases[] = {{2.25f, 8.0f}, {5.25f, 5.0f}, {9.25f, 1.0f}, {12.0f, 0.0f}};
  for (const Case& c : cases) {
    Rigidbody& rb = ball("Ball", {c.x, 0, 0});
    rb.setUseGravity(false);
    rb.addExplosionForce(10, {0, 0, 0}, 10, 0, ForceMode::Impulse);
    EXPECT_NEAR(rb.velocity().magnitude(), c.expected, 1e-3f) << c.x;
    if (c.expected > 0) {
      EXPECT_GT(rb.velocity().x, 0);
    }
    world.destroyNow(&rb.gameObject());
  }
  // The upward modifier lowers the blast centre: the push gains a lift.
  Rigidbody& rb = ball("Lifted", {3, 0, 0});
  rb.setUseGravity(false);
  rb.addExplosionForce(10, {0, 0, 0}, 10, 1, ForceMode::Impulse);
  EXPECT_GT(rb.velocity().y, 0.5f);
}

TEST_F(Bodies, ShouldLetAGrenadePushEachBodyOnceHoweverManyCollidersItHas) {
  // A crate made of two boxes on one body, and a ball: the grenade gathers
  // the colliders in range and pushes each distinct body once.
  SceneObject& crate = world.create("Crate");
  crate.transform().setPosition({2, 0, 0});
  crate.addComponent<BoxCollider>();
  SceneObject& lid = world.create("Lid", &crate.transform());
  lid.transform().setLocalPosition({0, 1, 0});
  lid.addComponent<BoxCollider>();
  auto& crateBody = crate.addComponent<Rigidbody>();
  crateBody.setUseGravity(false);
  Rigidbody& other = ball("Ball", {-2, 0, 0});
  other.setUseGravity(false);

  std::vector<Rigidbody*> pushList;
  auto inRange = Physics::overlapSphere({0, 0, 0}, 10);
  ASSERT_EQ(inRange.size(), 3u);
  for (Collider* c : inRange) {
    Rigidbody* rb = c->attachedRigidbody();
    if (rb && std::find(pushList.begin(), pushList.end(), rb) == pushList.end()) pushList.push_back(rb);
  }
  ASSERT_EQ(pushList.size(), 2u);
  for (Rigidbody* rb : pushList) rb->addExplosionForce(4, {0, 0, 0}, 10, 1, ForceMode::Impulse);
  // One push of at most 4 on 1 kg each.
  EXPECT_GT(crateBody.velocity().x, 0.5f);
  EXPECT_LE(crateBody.velocity().magnitude(), 4.0f);
  EXPECT_LT(other.velocity().x, -0.5f);
  EXPECT_LE(other.velocity().magnitude(), 4.0f);
}

TEST_F(Bodies, ShouldCarryKinematicBodiesWithTheirTransformsAndPushDynamicOnes) {
  SceneObject& paddle = world.create("Paddle");
  paddle.addComponent<BoxCollider>().setSize({0.5f, 2, 2});
  auto& kin = paddle.addComponent<Rigidbody>();
  kin.setIsKinematic(true);
  Rigidbody& target = ball("Target", {1.0f, 0, 0});
  target.setUseGravity(false);
  for (int i = 0; i < 20; ++i) {
    paddle.transform().setPosition({0.05f * (i + 1), 0, 0});
    world.step(0.02f);
  }
  EXPECT_NEAR(kin.velocity().x, 2.5f, 1e-3f);
  // The kinematic body was not deflected, and the ball was shoved along.
  EXPECT_NEAR(paddle.transform().position().x, 1.0f, 1e-4f);
  EXPECT_GT(target.transform().position().x, 1.3f);
  // The paddle's speed passed to the ball: it was hit, not only pushed out of the way.
  EXPECT_GT(target.velocity().x, 2.0f);
}

TEST_F(Bodies, ShouldHitWithTheSpeedOfAKinematicBodysTurn) {
  // A bat turning about its handle at 5 rad/s: its tip, 1.5 m out, moves
  // at 7.5 m/s and sends a resting ball off faster than the bat's middle would.
  SceneObject& bat = world.create("Bat");
  SceneObject& blade = world.create("Blade", &bat.transform());
  blade.transform().setLocalPosition({1.0f, 0, 0});
  blade.addComponent<BoxCollider>().setSize({1.2f, 0.2f, 0.2f});
  bat.addComponent<Rigidbody>().setIsKinematic(true);
  Rigidbody& target = ball("Target", {1.45f, 0, 0.45f}, 0.2f);
  target.setUseGravity(false);
  for (int i = 0; i < 10; ++i) {
    bat.transform().setRotation(Quat::euler(0, -5.0f * 0.02f * static_cast<float>(i + 1) * kRad2Deg, 0));
    world.step(0.02f);
  }
  // The blade's middle, 1 m out, moves at 5 m/s: a ball sent off slower was
  // hit by the bat's sliding alone.
  EXPECT_GT(target.velocity().magnitude(), 6.0f);
}

TEST_F(Bodies, ShouldReportCollisionEnterOnceToBothSides) {
  ground().addComponent<ContactLog>().label = "ground";
  Rigidbody& rb = ball("Grenade", {0, 1, 0});
  rb.gameObject().addComponent<ContactLog>().label = "grenade";
  run(2.0f);
  EXPECT_EQ(takeContacts(), (std::vector<std::string>{"ground:collision:Grenade", "grenade:collision:Ground"}));
}

TEST_F(Bodies, ShouldTurnARagdollBoneDynamicAndPushItInTheSameCall) {
  Rigidbody& bone = ball("Bone", {0, 2, 0});
  bone.setIsKinematic(true);
  run(0.1f);
  EXPECT_NEAR(bone.transform().position().y, 2.0f, 1e-5f);
  bone.setIsKinematic(false);
  bone.addForce({0, 0, 3}, ForceMode::Impulse);
  EXPECT_NEAR(bone.velocity().z, 3.0f, 1e-4f);
  run(0.2f);
  EXPECT_LT(bone.transform().position().y, 1.9f);
  EXPECT_GT(bone.transform().position().z, 0.5f);
}

// A two-bone limb: the child bone is a child object, as in a skeleton,
// jointed to its parent at the parent's lower end.
struct Limb {
  Rigidbody* upper;
  Rigidbody* lower;

  // Whether the joint still holds and both bones lie on the ground.
  void expectFallenTogether() const {
    Vec3 childAnchor = lower->transform().transformPoint({0, 0.5f, 0});
    Vec3 parentEnd = upper->transform().transformPoint({0, -0.5f, 0});
    EXPECT_LT(distance(childAnchor, parentEnd), 0.05f);
    EXPECT_LT(upper->transform().position().y, 1.0f);
    EXPECT_LT(lower->transform().position().y, 1.0f);
  }
};

// With lowerApart, the child bone is an object of its own at the same place,
// carried only by the joint.
Limb makeLimb(World& world, bool kinematic, bool lowerApart = false) {
  auto bone = [&](const char* name, Transform* parent) -> Rigidbody& {
    SceneObject& o = world.create(name, lowerApart ? nullptr : parent);
    if (!parent) o.transform().setPosition({0, 3, 0});
    else if (lowerApart) o.transform().setPosition(parent->position() + Vec3{0, -1, 0});
    else o.transform().setLocalPosition({0, -1, 0});
    auto& capsule = o.addComponent<CapsuleCollider>();
    capsule.setHeight(1.0f);
    capsule.setRadius(0.15f);
    auto& body = o.addComponent<Rigidbody>();
    body.setIsKinematic(kinematic);
    return body;
  };
  Rigidbody& upper = bone("Upper", nullptr);
  Rigidbody& lower = bone("Lower", &upper.transform());
  auto& joint = lower.gameObject().addComponent<CharacterJoint>();
  joint.anchor = {0, 0.5f, 0};
  joint.connectedBody = &upper;
  joint.refresh();
  return {&upper, &lower};
}

TEST_F(Bodies, ShouldKeepJointedBonesTogetherAndWriteChildrenAfterParents) {
  ground();
  Limb limb = makeLimb(world, false);
  // A nudge so that the limb topples instead of balancing on its end.
  limb.upper->setVelocity({1, 0, 0});
  run(3.0f);
  limb.expectFallenTogether();
}

TEST_F(Bodies, ShouldHoldAJointedLimbTogetherWhenItTurnsFromKinematicToDynamic) {
  // A living zombie's limb: both bones kinematic and carried about by
  // their transforms, then let go as a ragdoll.
  ground();
  Limb limb = makeLimb(world, true);
  for (int i = 0; i < 30; ++i) {
    limb.upper->transform().setPosition({0.05f * i, 3, 0});
    run(1 / 60.f);
  }
  limb.upper->setIsKinematic(false);
  limb.lower->setIsKinematic(false);
  limb.upper->setVelocity({1, 0, 0});
  run(3.0f);
  limb.expectFallenTogether();
}

TEST_F(Bodies, ShouldSwingADynamicBoneWithTheTurnOfTheKinematicBoneItHangsFrom) {
  // A kinematic upper bone turns about its middle at 5 rad/s, so the joint
  // at its lower end moves at 2.5 m/s. The lower bone, a separate object,
  // hangs from it: the joint must carry it along at that speed, not only
  // pull it back after it was left behind.
  Limb limb = makeLimb(world, true, true);
  Rigidbody& upper = *limb.upper;
  Rigidbody& lower = *limb.lower;
  lower.setIsKinematic(false);
  lower.setUseGravity(false);
  run(0.1f);
  float widest = 0;
  for (int i = 0; i < 10; ++i) {
    upper.transform().setRotation(Quat::euler(0, 0, 5.0f * 0.02f * static_cast<float>(i + 1) * kRad2Deg));
    world.step(0.02f);
    Vec3 childAnchor = lower.transform().transformPoint({0, 0.5f, 0});
    Vec3 parentEnd = upper.transform().transformPoint({0, -0.5f, 0});
    widest = std::max(widest, distance(childAnchor, parentEnd));
  }
  // Left behind, the joint would open to about 0.17 m.
  EXPECT_LT(widest, 0.08f);
}

TEST_F(Bodies, ShouldKeepTheMotionOfItsLastAnimatedStepWhenLetGo) {
  // A kinematic bone carried along x at 1 m/s and turning at 5 rad/s about
  // the vertical, let go as a ragdoll: it goes on moving as it did.
  Rigidbody& bone = ball("Bone", {0, 3, 0});
  bone.setIsKinematic(true);
  bone.setUseGravity(false);
  for (int i = 0; i < 5; ++i) {
    float t = 0.02f * static_cast<float>(i + 1);
    bone.transform().setPositionAndRotation({t, 3, 0}, Quat::euler(0, 5.0f * t * kRad2Deg, 0));
    world.step(0.02f);
  }
  bone.setIsKinematic(false);
  EXPECT_NEAR(bone.velocity().x, 1.0f, 0.01f);
  EXPECT_NEAR(bone.angularVelocity().y, 5.0f, 0.05f);
  EXPECT_NEAR(bone.angularVelocity().x, 0.0f, 0.05f);
}

}  // namespace
}  // namespace gs::test
