// [Physics][Sleep] When dynamic bodies fall asleep: after lying still for
// their own still time, below their own speeds, together with the bodies
// jointed to them, and never while they are still falling.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/world.h"
#include "engine/physics/character_joint.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "tests/support/log_capture.h"

namespace gs::test {
namespace {

class Sleeping : public ::testing::Test {
 protected:
  void ground() {
    SceneObject& g = world.create("Ground");
    g.transform().setPosition({0, -0.5f, 0});
    g.addComponent<BoxCollider>().setSize({50, 1, 50});
  }
  // A box floating where it is put, without gravity.
  Rigidbody& floatingBox(Vec3 at, Quat rotation = Quat::identity()) {
    SceneObject& o = world.create("Box");
    o.transform().setPositionAndRotation(at, rotation);
    o.addComponent<BoxCollider>().setSize({0.5f, 0.5f, 0.5f});
    auto& rb = o.addComponent<Rigidbody>();
    rb.setUseGravity(false);
    return rb;
  }
  void run(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / 0.02f + 0.5f); ++i) world.step(0.02f);
  }

  World world{ProjectSettings::project()};
};

TEST_F(Sleeping, ShouldSleepWhenStillWhateverItsRotationRoundsTo) {
  // A bone's world rotation is its parent's times its own, and many such
  // products have a dot with themselves just below 1 in floats. A body
  // standing still at one of them must not be taken for moving (and woken)
  // every step.
  std::vector<Rigidbody*> bones;
  for (int degrees = 1; degrees < 90; ++degrees) {
    float d = static_cast<float>(degrees);
    SceneObject& armature = world.create("Armature");
    armature.transform().setPositionAndRotation({2.0f * d, 5, 0}, Quat::euler(0, d, 0));
    SceneObject& bone = world.create("Bone", &armature.transform());
    bone.transform().setLocalRotation(Quat::euler(d, 0, 0));
    bone.addComponent<BoxCollider>().setSize({0.5f, 0.5f, 0.5f});
    auto& rb = bone.addComponent<Rigidbody>();
    rb.setUseGravity(false);
    bones.push_back(&rb);
  }
  world.step(0.02f);
  bool roundsBelowOne = false;
  for (Rigidbody* bone : bones) {
    Quat r = bone->transform().rotation();
    roundsBelowOne = roundsBelowOne || dot(r, r) < 1.0f;
  }
  ASSERT_TRUE(roundsBelowOne) << "no rotation here shows the rounding";

  // Bullet's still time is 2 s.
  run(1.5f);
  for (Rigidbody* bone : bones) EXPECT_FALSE(bone->isSleeping());
  run(1.0f);
  for (Rigidbody* bone : bones) {
    SCOPED_TRACE(bone->transform().position().x);
    EXPECT_TRUE(bone->isSleeping());
  }
}

TEST_F(Sleeping, ShouldSleepAfterItsOwnStillTimeBelowItsOwnSpeeds) {
  struct Case {
    const char* name;
    RigidbodySleep sleep;
    Vec3 velocity, angularVelocity;
    float after;  // seconds
    bool asleep;
  };
  const RigidbodySleep quick{.linearSpeed = 0.8f, .angularSpeed = 3.0f, .stillSeconds = 0.3f};
  const Case cases[] = {
      {"still, with Bullet's 2 s", {}, {}, {}, 0.5f, false},
      {"still, with its own 0.3 s", quick, {}, {}, 0.5f, true},
      {"drifting under its speed", quick, {0.5f, 0, 0}, {}, 0.5f, true},
      {"drifting over its speed", quick, {0.9f, 0, 0}, {}, 1.0f, false},
      {"turning under its own 3 rad/s", quick, {}, {0, 2, 0}, 0.5f, true},
      {"turning over Bullet's 1 rad/s", {}, {}, {0, 2, 0}, 2.5f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rigidbody& box = floatingBox({0, 5, 0});
    box.setAngularDrag(0);
    box.setSleepSettings(c.sleep);
    box.setVelocity(c.velocity);
    box.setAngularVelocity(c.angularVelocity);
    run(c.after);
    EXPECT_EQ(box.isSleeping(), c.asleep);
    if (c.asleep) {
      // A sleeping body stops where it is.
      EXPECT_EQ(box.velocity(), Vec3{});
      Vec3 at = box.transform().position();
      run(1.0f);
      EXPECT_TRUE(box.isSleeping());
      EXPECT_EQ(box.transform().position(), at);
    }
    world.destroyNow(&box.gameObject());
  }
}

TEST_F(Sleeping, ShouldKeepItsSettingsWhenItTurnsKinematicAndBack) {
  // A ragdoll bone is kinematic while animated and dynamic once let go.
  Rigidbody& box = floatingBox({0, 5, 0});
  box.setSleepSettings({.linearSpeed = 0.8f, .angularSpeed = 3.0f, .stillSeconds = 0.3f});
  box.setIsKinematic(true);
  run(0.1f);
  box.setIsKinematic(false);
  box.setAngularVelocity({0, 2, 0});
  run(0.5f);
  EXPECT_TRUE(box.isSleeping());
}

TEST_F(Sleeping, ShouldNotSleepWhileFallingHoweverSoonItMaySleep) {
  // A corpse's settings: it falls asleep on the ground, not on its way down.
  ground();
  SceneObject& o = world.create("Ball");
  o.transform().setPosition({0, 3, 0});
  o.addComponent<SphereCollider>().setRadius(0.25f);
  auto& ball = o.addComponent<Rigidbody>();
  ball.setSleepSettings({.linearSpeed = 0.8f, .angularSpeed = 3.0f, .stillSeconds = 0.3f});
  for (int i = 0; i < 150 && !ball.isSleeping(); ++i) world.step(0.02f);
  ASSERT_TRUE(ball.isSleeping());
  EXPECT_NEAR(ball.transform().position().y, 0.25f, 0.03f);
}

TEST_F(Sleeping, ShouldSleepTogetherWithTheBodiesJointedToIt) {
  // The lower bone may sleep after 0.3 s, the upper one after Bullet's 2 s:
  // jointed, they sleep when both may.
  Rigidbody& upper = floatingBox({0, 5, 0});
  Rigidbody& lower = floatingBox({0, 4.5f, 0});
  lower.setSleepSettings({.linearSpeed = 0.8f, .angularSpeed = 3.0f, .stillSeconds = 0.3f});
  auto& joint = lower.gameObject().addComponent<CharacterJoint>();
  joint.anchor = {0, 0.25f, 0};
  joint.connectedBody = &upper;
  joint.refresh();
  run(1.0f);
  EXPECT_FALSE(lower.isSleeping());
  EXPECT_FALSE(upper.isSleeping());
  run(1.5f);
  EXPECT_TRUE(lower.isSleeping());
  EXPECT_TRUE(upper.isSleeping());
}

TEST_F(Sleeping, ShouldRefuseSettingsOutOfRangeAndKeepItsOwn) {
  Rigidbody& box = floatingBox({0, 5, 0});
  const RigidbodySleep own{.linearSpeed = 0.5f, .angularSpeed = 2.0f, .stillSeconds = 1.0f};
  box.setSleepSettings(own);
  const RigidbodySleep bad[] = {
      {.linearSpeed = -1.0f},
      {.angularSpeed = std::nanf("")},
      {.stillSeconds = std::numeric_limits<float>::infinity()},
  };
  for (const RigidbodySleep& settings : bad) {
    LogCapture log;
    box.setSleepSettings(settings);
    EXPECT_TRUE(log.contains("Box: sleep settings")) << "the body is named in the message";
    EXPECT_EQ(box.sleepSettings().linearSpeed, own.linearSpeed);
    EXPECT_EQ(box.sleepSettings().angularSpeed, own.angularSpeed);
    EXPECT_EQ(box.sleepSettings().stillSeconds, own.stillSeconds);
  }
}

}  // namespace
}  // namespace gs::test
