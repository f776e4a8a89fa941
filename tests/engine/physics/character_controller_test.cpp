// [Physics][CharacterController] The player's capsule on flat ground, on
// slopes, at steps and walls, and while crouching.
#include <gtest/gtest.h>

#include "contact_log.h"
#include "engine/core/world.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"

namespace gs::test {
namespace {

class Controller : public ::testing::Test {
 protected:
  void SetUp() override {
    contactJournal().clear();
    SceneObject& g = world.create("Ground");
    g.transform().setPosition({0, -0.5f, 0});
    g.addComponent<BoxCollider>().setSize({100, 1, 100});
    SceneObject& p = world.create("Player");
    p.setLayer(world.settings().layerNamed("Player"));
    p.transform().setPosition({0, 0.2f, 0});
    cc = &p.addComponent<CharacterController>();
    cc->setHeight(2.0f);
    cc->setRadius(0.5f);
    cc->setCenter({0, 1, 0});
    cc->setSkinWidth(0.02f);
  }

  BoxCollider& box(const char* name, Vec3 at, Vec3 size, Vec3 euler = {}) {
    SceneObject& o = world.create(name);
    o.transform().setPosition(at);
    o.transform().setEulerAngles(euler);
    auto& b = o.addComponent<BoxCollider>();
    b.setSize(size);
    return b;
  }

  // Walks with gravity as the player's movement does: `speed` m/s along
  // `direction` for `seconds`, pressed to the ground while grounded.
  void walk(Vec3 direction, float speed, float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / 0.02f + 0.5f); ++i) {
      fall = cc->isGrounded() ? -10.0f : fall - 9.81f * 0.02f;
      cc->move(Vec3{direction.x * speed, fall, direction.z * speed} * 0.02f);
      world.step(0.02f);
    }
  }
  float feet() const { return cc->transform().position().y; }

  World world{ProjectSettings::project()};
  CharacterController* cc = nullptr;
  float fall = 0;
};

TEST_F(Controller, ShouldSettleOnFlatGroundAndWalkAtItsSpeed) {
  walk({0, 0, 0}, 0, 0.5f);
  EXPECT_TRUE(cc->isGrounded());
  EXPECT_NEAR(feet(), 0.02f, 0.01f);
  EXPECT_NE(cc->collisionFlags() & kCollidedBelow, 0u);

  walk({1, 0, 0}, 4, 1.0f);
  EXPECT_TRUE(cc->isGrounded());
  EXPECT_NEAR(cc->transform().position().x, 4.0f, 0.05f);
  EXPECT_NEAR(cc->velocity().x, 4.0f, 0.05f);
  EXPECT_NEAR(feet(), 0.02f, 0.01f);
}

TEST_F(Controller, ShouldWalkUpAWalkableSlopeButNotASteepOne) {
  struct Case {
    float slopeDegrees;
    bool climbs;
  };
  for (Case c : {Case{25, true}, Case{60, false}}) {
    World local{ProjectSettings::project()};
    SceneObject& g = local.create("Ground");
    g.transform().setPosition({0, -0.5f, 0});
    g.addComponent<BoxCollider>().setSize({100, 1, 100});
    // A ramp rising along +x from x = 2, tilted about z.
    SceneObject& ramp = local.create("Ramp");
    float len = 10;
    float a = c.slopeDegrees * kDeg2Rad;
    ramp.transform().setPosition({2 + std::cos(a) * len / 2, std::sin(a) * len / 2 - 0.25f, 0});
    ramp.transform().setEulerAngles({0, 0, c.slopeDegrees});
    ramp.addComponent<BoxCollider>().setSize({len, 0.5f, 10});
    SceneObject& p = local.create("Player");
    auto& ctl = p.addComponent<CharacterController>();
    ctl.setCenter({0, 1, 0});
    float fallSpeed = 0;
    for (int i = 0; i < 150; ++i) {
      fallSpeed = ctl.isGrounded() ? -10.0f : fallSpeed - 9.81f * 0.02f;
      ctl.move(Vec3{3, fallSpeed, 0} * 0.02f);
      local.step(0.02f);
    }
    float height = p.transform().position().y;
    if (c.climbs) {
      EXPECT_GT(height, 1.0f) << c.slopeDegrees;
      EXPECT_TRUE(ctl.isGrounded());
    } else {
      EXPECT_LT(height, 0.5f) << c.slopeDegrees;
      EXPECT_LT(p.transform().position().x, 2.0f);
    }
  }
}

TEST_F(Controller, ShouldClimbALedgeBelowTheStepOffsetOnly) {
  cc->setStepOffset(0.3f);
  box("Low", {3, 0.1f, 0}, {2, 0.2f, 10});
  box("High", {3, 0.25f, 6}, {2, 0.5f, 2});
  walk({0, 0, 0}, 0, 0.2f);
  walk({1, 0, 0}, 3, 1.2f);
  EXPECT_NEAR(feet(), 0.22f, 0.03f);
  EXPECT_TRUE(cc->isGrounded());

  // Back off the low ledge and along to the high one: it stops the body.
  cc->transform().setPosition({0, 0.05f, 6});
  walk({0, 0, 0}, 0, 0.2f);
  walk({1, 0, 0}, 3, 1.2f);
  EXPECT_LT(feet(), 0.1f);
  EXPECT_LT(cc->transform().position().x, 1.55f);
}

TEST_F(Controller, ShouldSlideAlongAWallItRunsInto) {
  box("Wall", {2, 1, 0}, {1, 2, 20});
  walk({0, 0, 0}, 0, 0.2f);
  // Heading diagonally into the wall keeps the sideways part of the move.
  Vec3 diagonal = Vec3{1, 0, 1}.normalized();
  walk(diagonal, 4, 1.0f);
  Vec3 p = cc->transform().position();
  // The wall's face is at x = 1.5; the capsule keeps its radius and skin off it.
  EXPECT_NEAR(p.x, 1.5f - 0.5f - 0.02f, 0.02f);
  EXPECT_GT(p.z, 2.0f);
  EXPECT_NE(cc->collisionFlags() & kCollidedSides, 0u);
  EXPECT_TRUE(cc->isGrounded());
}

TEST_F(Controller, ShouldReportANewContactOnceAsACollision) {
  box("Crate", {2, 0.5f, 0}, {1, 1, 1}).gameObject().addComponent<ContactLog>();
  cc->gameObject().addComponent<ContactLog>().label = "player";
  walk({0, 0, 0}, 0, 0.2f);
  takeContacts();
  walk({1, 0, 0}, 3, 1.0f);
  auto j = takeContacts();
  EXPECT_EQ(std::count(j.begin(), j.end(), "player:collision:Crate"), 1);
}

TEST_F(Controller, ShouldCrouchUnderABeamWithHalfTheHeight) {
  // A beam whose underside is 1.4 m up: too low to walk under standing.
  box("Beam", {3, 1.9f, 0}, {1, 1, 10});
  walk({0, 0, 0}, 0, 0.2f);
  walk({1, 0, 0}, 3, 1.0f);
  EXPECT_LT(cc->transform().position().x, 2.1f);

  // Crouching keeps the centre: the body shrinks at both ends, drops to the
  // floor and then fits under the beam.
  cc->setHeight(1.0f);
  EXPECT_FLOAT_EQ(cc->height(), 1.0f);
  walk({0, 0, 0}, 0, 0.5f);
  EXPECT_TRUE(cc->isGrounded());
  EXPECT_NEAR(cc->bounds().min().y, 0.02f, 0.03f);
  EXPECT_NEAR(cc->bounds().max().y, 1.02f, 0.03f);
  walk({1, 0, 0}, 3, 1.5f);
  EXPECT_GT(cc->transform().position().x, 4.0f);

  // A ray at head height of a standing player passes over the crouched one.
  RaycastHit hit;
  EXPECT_FALSE(Physics::raycast({cc->transform().position().x, 1.5f, -3}, {0, 0, 1}, hit, 6.0f));
}

}  // namespace
}  // namespace gs::test
