// [Physics][Queries] Ray casts, sphere casts and sphere overlaps: nearest
// hits, layer masks, trigger inclusion, casts that start inside, bodies made
// of several colliders.
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"

namespace gs::test {
namespace {

using Q = QueryTriggerInteraction;

class Queries : public ::testing::Test {
 protected:
  BoxCollider& box(const char* name, Vec3 at, Vec3 size = {1, 1, 1}, int layer = 0) {
    SceneObject& o = world.create(name);
    o.setLayer(layer);
    o.transform().setPosition(at);
    auto& b = o.addComponent<BoxCollider>();
    b.setSize(size);
    return b;
  }
  SphereCollider& trigger(const char* name, Vec3 at, float radius) {
    SceneObject& o = world.create(name);
    o.transform().setPosition(at);
    auto& s = o.addComponent<SphereCollider>();
    s.setRadius(radius);
    s.setIsTrigger(true);
    return s;
  }

  World world{ProjectSettings::project()};
  int bodyPart = world.settings().layerNamed("AI Body Part");
  int player = world.settings().layerNamed("Player");
};

TEST_F(Queries, ShouldReturnTheNearestHitWithPointNormalAndDistance) {
  box("Far", {0, 0, 10});
  BoxCollider& nearBox = box("Near", {0, 0, 5});
  RaycastHit hit;
  ASSERT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.collider, &nearBox);
  EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
  EXPECT_NEAR(hit.point.z, 4.5f, 1e-3f);
  EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
  EXPECT_EQ(hit.rigidbody, nullptr);
  EXPECT_EQ(hit.transform(), &nearBox.transform());

  // Too short, pointing away, or with no direction at all: no hit.
  EXPECT_FALSE(Physics::raycast({0, 0, 0}, {0, 0, 1}, hit, 4.0f));
  EXPECT_FALSE(Physics::raycast({0, 0, 0}, {0, 0, -1}, hit));
  EXPECT_FALSE(Physics::raycast({0, 0, 0}, {0, 0, 0}, hit));
}

TEST_F(Queries, ShouldHitOnlyTheLayersOfTheMask) {
  box("Wall", {0, 0, 3});
  BoxCollider& zombie = box("Zombie", {0, 0, 6}, {1, 1, 1}, bodyPart);
  RaycastHit hit;
  ASSERT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}, hit, 100, 1 << bodyPart));
  EXPECT_EQ(hit.collider, &zombie);
  ASSERT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}, hit, 100, (1 << bodyPart) | 1));
  EXPECT_EQ(hit.collider->gameObject().name(), "Wall");
  EXPECT_FALSE(Physics::raycast({0, 0, 0}, {0, 0, 1}, hit, 100, 1 << player));
  // "Ignore Raycast" is left out of the default mask.
  box("Ignored", {0, 0, 1}, {1, 1, 1}, 2);
  ASSERT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.collider->gameObject().name(), "Wall");
}

TEST_F(Queries, ShouldIncludeTriggersAsEachQueryAsks) {
  trigger("Zone", {0, 0, 2}, 0.5f);
  box("Wall", {0, 0, 5});
  struct Case {
    Q triggers;
    bool globalSetting;
    const char* expected;
  };
  const Case cases[] = {
      {Q::UseGlobal, true, "Zone"}, {Q::UseGlobal, false, "Wall"}, {Q::Ignore, true, "Wall"},
      {Q::Collide, false, "Zone"},
  };
  for (const Case& c : cases) {
    Physics::setQueriesHitTriggers(c.globalSetting);
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}, hit, 100, -1, c.triggers));
    EXPECT_EQ(hit.collider->gameObject().name(), c.expected) << static_cast<int>(c.triggers);
    ASSERT_TRUE(Physics::sphereCast({0, 0, 0}, 0.1f, {0, 0, 1}, hit, 100, -1, c.triggers));
    EXPECT_EQ(hit.collider->gameObject().name(), c.expected);
    auto all = Physics::raycastAll({0, 0, 0}, {0, 0, 1}, 100, -1, c.triggers);
    EXPECT_EQ(all.size(), std::string(c.expected) == "Zone" ? 2u : 1u);
    auto near = Physics::overlapSphere({0, 0, 2}, 0.1f, -1, c.triggers);
    EXPECT_EQ(near.size(), std::string(c.expected) == "Zone" ? 1u : 0u);
  }
  Physics::setQueriesHitTriggers(true);
}

TEST_F(Queries, ShouldListEveryColliderAlongARayNearestFirstOnceEach) {
  box("C", {0, 0, 9});
  box("A", {0, 0, 3});
  box("B", {0, 0, 6});
  std::vector<RaycastHit> hits;
  ASSERT_EQ(Physics::raycastAll({0, 0, 0}, {0, 0, 1}, hits), 3);
  EXPECT_EQ(hits[0].collider->gameObject().name(), "A");
  EXPECT_EQ(hits[1].collider->gameObject().name(), "B");
  EXPECT_EQ(hits[2].collider->gameObject().name(), "C");
  EXPECT_NEAR(hits[1].distance, 5.5f, 1e-3f);
  // The reused list is cleared first; a limit keeps the far ones out.
  ASSERT_EQ(Physics::raycastAll({0, 0, 0}, {0, 0, 1}, hits, 7.0f), 2);
}

TEST_F(Queries, ShouldNotSeeTheColliderACastStartsIn) {
  box("Around", {0, 0, 0}, {2, 2, 2});
  BoxCollider& ahead = box("Ahead", {0, 0, 5});
  RaycastHit hit;
  ASSERT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.collider, &ahead);
  ASSERT_TRUE(Physics::sphereCast({0, 0, 0}, 0.3f, {0, 0, 1}, hit));
  EXPECT_EQ(hit.collider, &ahead);
  // The sphere's centre travels until the sphere touches the box face.
  EXPECT_NEAR(hit.distance, 4.5f - 0.3f, 1e-2f);
  EXPECT_NEAR(hit.point.z, 4.5f, 1e-2f);
}

TEST_F(Queries, ShouldTellWhichColliderOfAMultiPartBodyWasHit) {
  SceneObject& body = world.create("Body");
  body.setLayer(bodyPart);
  auto& rb = body.addComponent<Rigidbody>();
  rb.setIsKinematic(true);
  auto& torso = body.addComponent<BoxCollider>();
  torso.setCenter({0, 1, 0});
  SceneObject& head = world.create("Head", &body.transform());
  head.setLayer(bodyPart);
  head.transform().setLocalPosition({0, 2, 0});
  auto& skull = head.addComponent<SphereCollider>();
  skull.setRadius(0.3f);

  RaycastHit hit;
  ASSERT_TRUE(Physics::raycast({0, 2, -5}, {0, 0, 1}, hit, 100, 1 << bodyPart));
  EXPECT_EQ(hit.collider, &skull);
  EXPECT_EQ(hit.rigidbody, &rb);
  EXPECT_EQ(hit.transform(), &body.transform());
  EXPECT_NEAR(hit.distance, 4.7f, 1e-2f);
  ASSERT_TRUE(Physics::raycast({0, 1, -5}, {0, 0, 1}, hit, 100, 1 << bodyPart));
  EXPECT_EQ(hit.collider, &torso);
  // Each collider shows up once in the overlap, with the body as its owner.
  auto found = Physics::overlapSphere({0, 1.5f, 0}, 2.0f, 1 << bodyPart);
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0]->attachedRigidbody(), &rb);
  EXPECT_EQ(found[1]->attachedRigidbody(), &rb);
}

TEST_F(Queries, ShouldFollowRotationAndScaleOfTheObject) {
  BoxCollider& plank = box("Plank", {0, 0, 5}, {4, 0.2f, 0.2f});
  // Turned a quarter about y, the 4 m plank now lies along z.
  plank.transform().setEulerAngles({0, 90, 0});
  plank.transform().setLocalScale({1, 1, 2});
  // Moved objects are taken into the world at the next physics step.
  world.step(0.02f);
  RaycastHit hit;
  ASSERT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_NEAR(hit.distance, 3.0f, 1e-2f);
  Bounds b = plank.bounds();
  EXPECT_NEAR(b.extents.z, 2.0f, 1e-3f);
  // Scale z (2) is the plank's thickness direction after the turn.
  EXPECT_NEAR(b.extents.x, 0.2f, 1e-3f);
}

TEST_F(Queries, ShouldHitMeshTrianglesFromTheFrontOnly) {
  SceneObject& floor = world.create("Floor");
  auto& mesh = floor.addComponent<MeshCollider>();
  // A 10 m square at y = 0 whose front faces up.
  ASSERT_EQ(mesh.setMesh({{-5, 0, -5}, {-5, 0, 5}, {5, 0, 5}, {5, 0, -5}}, {0, 1, 2, 0, 2, 3}), "");
  RaycastHit hit;
  ASSERT_TRUE(Physics::raycast({1, 3, 1}, {0, -1, 0}, hit));
  EXPECT_NEAR(hit.distance, 3.0f, 1e-3f);
  EXPECT_NEAR(hit.normal.y, 1.0f, 1e-3f);
  EXPECT_FALSE(Physics::raycast({1, -3, 1}, {0, 1, 0}, hit));
  // A broken mesh is refused and the old one kept.
  EXPECT_NE(mesh.setMesh({{0, 0, 0}}, {0, 1, 2}), "");
  EXPECT_NE(mesh.setMesh({{0, 0, 0}, {1, 0, 0}}, {0, 1}), "");
  EXPECT_EQ(mesh.triangles().size(), 6u);
  EXPECT_TRUE(Physics::raycast({1, 3, 1}, {0, -1, 0}, hit));
}

TEST_F(Queries, ShouldOverlapWhatTouchesTheSphereInIdentityOrder) {
  BoxCollider& first = box("First", {2, 0, 0});
  box("Away", {10, 0, 0});
  BoxCollider& second = box("Second", {-1.9f, 0, 0}, {1, 1, 1}, bodyPart);
  std::vector<Collider*> out;
  // Radius 1.5 reaches both faces at 1.5 m; the far box stays out.
  ASSERT_EQ(Physics::overlapSphere({0, 0, 0}, 1.5f, out), 2);
  EXPECT_EQ(out[0], &first);
  EXPECT_EQ(out[1], &second);
  EXPECT_EQ(Physics::overlapSphere({0, 0, 0}, 1.3f, out), 0);
  EXPECT_EQ(Physics::overlapSphere({0, 0, 0}, 1.5f, out, 1 << bodyPart), 1);
  EXPECT_TRUE(Physics::checkSphere({0, 0, 0}, 1.5f));
}

TEST_F(Queries, ShouldSeeAColliderAsSoonAsItIsEnabledOrResized) {
  BoxCollider& door = box("Door", {0, 0, 3}, {1, 1, 1});
  RaycastHit hit;
  EXPECT_FALSE(Physics::raycast({2, 0, 0}, {0, 0, 1}, hit));
  door.setSize({6, 1, 1});
  EXPECT_TRUE(Physics::raycast({2, 0, 0}, {0, 0, 1}, hit));
  door.setEnabled(false);
  EXPECT_FALSE(Physics::raycast({2, 0, 0}, {0, 0, 1}, hit));
  EXPECT_EQ(door.bounds().extents, Vec3{});
}

}  // namespace
}  // namespace gs::test
