// [Physics][Queries] Ray casts, sphere casts and sphere overlaps: nearest
// hits, layer masks, trigger inclusion, casts that start inside, bodies made
// of several colliders; the nearest hit a caller's filter keeps, against the
// full list of hits in crowded random scenes.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_world.h"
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

// Where a ray meets each kind of shape, exactly: on a sphere off its
// centre, a capsule's side, cap and cap rim, a capsule lying along x, a box
// turned about y and a body's second collider.
TEST_F(Queries, ShouldHitEachShapeExactlyWhereItsSurfaceIs) {
  struct Case {
    const char* what;
    ColliderShape shape;
    int capsuleAxis;
    Vec3 euler;
    Vec3 from, dir;
    float distance;
    Vec3 normal;
  };
  const Case cases[] = {
      {"sphere off centre", ColliderShape::Sphere, 1, {}, {0.3f, 0, 0}, {0, 0, 1}, 4.6f, {0.6f, 0, -0.8f}},
      {"capsule side", ColliderShape::Capsule, 1, {}, {0, 0.5f, 0}, {0, 0, 1}, 4.75f, {0, 0, -1}},
      {"capsule cap", ColliderShape::Capsule, 1, {}, {0, 3, 5}, {0, -1, 0}, 2.0f, {0, 1, 0}},
      {"capsule cap rim", ColliderShape::Capsule, 1, {}, {0.2f, 3, 5}, {0, -1, 0}, 2.1f, {0.8f, 0.6f, 0}},
      {"capsule along x, from its end", ColliderShape::Capsule, 0, {}, {-4, 0, 5}, {1, 0, 0}, 3.0f, {-1, 0, 0}},
      {"box turned about y", ColliderShape::Box, 1, {0, 90, 0}, {0, 0, 0}, {0, 0, 1}, 4.0f, {0, 0, -1}},
      {"box turned, hit on its side", ColliderShape::Box, 1, {0, 90, 0}, {-5, 0, 5}, {1, 0, 0}, 4.75f, {-1, 0, 0}},
  };
  for (const Case& c : cases) {
    World w{ProjectSettings::project()};
    SceneObject& o = w.create(c.what);
    o.transform().setPosition({0, 0, 5});
    o.transform().setEulerAngles(c.euler);
    if (c.shape == ColliderShape::Sphere) {
      o.addComponent<SphereCollider>().setRadius(0.5f);
    } else if (c.shape == ColliderShape::Capsule) {
      auto& capsule = o.addComponent<CapsuleCollider>();
      capsule.setDirection(c.capsuleAxis);
      capsule.setRadius(0.25f);
      capsule.setHeight(2.0f);
    } else {
      // 2 m along x, 0.5 m along z: turned, 2 m along z and 0.5 m along x.
      o.addComponent<BoxCollider>().setSize({2, 1, 0.5f});
    }
    RaycastHit hit;
    ASSERT_TRUE(w.system<PhysicsWorld>().raycast(c.from, c.dir, hit, 100, -1, Q::Collide)) << c.what;
    EXPECT_NEAR(hit.distance, c.distance, 1e-5f) << c.what;
    EXPECT_NEAR(distance(hit.normal, c.normal), 0.0f, 1e-5f) << c.what;
    EXPECT_NEAR(distance(hit.point, c.from + c.dir * c.distance), 0.0f, 1e-5f) << c.what;
  }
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
  EXPECT_NEAR(hit.distance, 4.7f, 1e-5f);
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

// The hit raycastAll's list gives first among those `keep` accepts.
RaycastHit firstKept(Vec3 origin, Vec3 direction, float maxDistance, int mask, Q triggers,
                     const Physics::RaycastFilter& keep) {
  for (const RaycastHit& h : Physics::raycastAll(origin, direction, maxDistance, mask, triggers))
    if (keep(h)) return h;
  return RaycastHit{};
}

TEST_F(Queries, FilteredRaycastShouldSkipWhatTheFilterRefusesAndStopAtTheNextCollider) {
  BoxCollider& nearBox = box("Near", {0, 0, 3});
  BoxCollider& middle = box("Middle", {0, 0, 6});
  box("Far", {0, 0, 9});
  std::vector<std::string> asked;
  auto notNear = [&](const RaycastHit& h) {
    asked.push_back(h.collider->gameObject().name());
    return h.collider != &nearBox;
  };
  RaycastHit hit;
  ASSERT_TRUE(Physics::raycastFiltered({0, 0, 0}, {0, 0, 1}, hit, 100, Physics::kAllLayers, Q::Ignore, notNear));
  EXPECT_EQ(hit.collider, &middle);
  EXPECT_NEAR(hit.distance, 5.5f, 1e-3f);
  EXPECT_NEAR(hit.point.z, 5.5f, 1e-3f);
  EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
  EXPECT_NE(std::find(asked.begin(), asked.end(), "Near"), asked.end());

  // Refusing everything, or a limit short of the next collider: no hit, and
  // the record is cleared.
  auto none = [](const RaycastHit&) { return false; };
  EXPECT_FALSE(Physics::raycastFiltered({0, 0, 0}, {0, 0, 1}, hit, 100, Physics::kAllLayers, Q::Ignore, none));
  EXPECT_EQ(hit.collider, nullptr);
  EXPECT_FALSE(Physics::raycastFiltered({0, 0, 0}, {0, 0, 1}, hit, 5.0f, Physics::kAllLayers, Q::Ignore, notNear));
  // No direction, a bad origin or no length: nothing, the filter unasked.
  asked.clear();
  EXPECT_FALSE(Physics::raycastFiltered({0, 0, 0}, {0, 0, 0}, hit, 100, Physics::kAllLayers, Q::Ignore, notNear));
  EXPECT_FALSE(Physics::raycastFiltered({kInfinity, 0, 0}, {0, 0, 1}, hit, 100, Physics::kAllLayers, Q::Ignore,
                                        notNear));
  EXPECT_FALSE(Physics::raycastFiltered({0, 0, 0}, {0, 0, 1}, hit, 0, Physics::kAllLayers, Q::Ignore, notNear));
  EXPECT_TRUE(asked.empty());
}

TEST_F(Queries, FilteredRaycastShouldTakeLayersAndTriggersAsRaycastAllDoes) {
  trigger("Zone", {0, 0, 2}, 0.5f);
  box("Ignored", {0, 0, 3}, {1, 1, 1}, 2);
  box("Zombie", {0, 0, 5}, {1, 1, 1}, bodyPart);
  box("Wall", {0, 0, 8});
  auto all = [](const RaycastHit&) { return true; };
  struct Case {
    int mask;
    Q triggers;
    bool globalSetting;
    const char* expected;  // "" for no hit
  };
  const Case cases[] = {
      {Physics::kDefaultRaycastLayers, Q::UseGlobal, true, "Zone"},
      {Physics::kDefaultRaycastLayers, Q::UseGlobal, false, "Zombie"},
      {Physics::kDefaultRaycastLayers, Q::Ignore, true, "Zombie"},
      {Physics::kDefaultRaycastLayers, Q::Collide, false, "Zone"},
      {Physics::kAllLayers, Q::Ignore, true, "Ignored"},
      {1, Q::Ignore, true, "Wall"},
      {1 << player, Q::Collide, true, ""},
  };
  for (const Case& c : cases) {
    Physics::setQueriesHitTriggers(c.globalSetting);
    RaycastHit hit;
    bool found = Physics::raycastFiltered({0, 0, 0}, {0, 0, 1}, hit, 100, c.mask, c.triggers, all);
    std::string name = found ? hit.collider->gameObject().name() : "";
    EXPECT_EQ(name, c.expected) << "mask " << c.mask << " triggers " << static_cast<int>(c.triggers);
    RaycastHit listed = firstKept({0, 0, 0}, {0, 0, 1}, 100, c.mask, c.triggers, all);
    EXPECT_EQ(hit.collider, listed.collider);
    EXPECT_EQ(hit.distance, listed.distance);
  }
  Physics::setQueriesHitTriggers(true);
}

TEST_F(Queries, FilteredRaycastShouldBreakTiesByColliderIdentityAndSkipWhatItStartsIn) {
  // Two boxes in the same place: the ray meets both at the same distance.
  BoxCollider& first = box("First", {0, 0, 4});
  BoxCollider& second = box("Second", {0, 0, 4});
  ASSERT_LT(first.id(), second.id());
  auto all = [](const RaycastHit&) { return true; };
  auto notFirst = [&](const RaycastHit& h) { return h.collider != &first; };
  RaycastHit hit;
  ASSERT_TRUE(Physics::raycastFiltered({0, 0, 0}, {0, 0, 1}, hit, 100, Physics::kAllLayers, Q::Ignore, all));
  EXPECT_EQ(hit.collider, &first);
  ASSERT_TRUE(Physics::raycastFiltered({0, 0, 0}, {0, 0, 1}, hit, 100, Physics::kAllLayers, Q::Ignore, notFirst));
  EXPECT_EQ(hit.collider, &second);
  EXPECT_EQ(hit.distance, firstKept({0, 0, 0}, {0, 0, 1}, 100, -1, Q::Ignore, notFirst).distance);

  // A ray starting inside a box does not see that box.
  BoxCollider& around = box("Around", {0, 0, 0}, {2, 2, 2});
  ASSERT_TRUE(Physics::raycastFiltered({0, 0, 0}, {0, 0, 1}, hit, 100, Physics::kAllLayers, Q::Ignore, all));
  EXPECT_NE(hit.collider, &around);
  EXPECT_EQ(hit.collider, &first);
}

TEST_F(Queries, FilteredRaycastShouldLetABodySeePastItsOwnParts) {
  // A body of two parts standing in front of another body: a filter on the
  // rigid body sees through the first to the second, the way a zombie's
  // sight ignores its own limbs.
  auto makeBody = [&](const char* name, float z) -> Rigidbody& {
    SceneObject& root = world.create(name);
    root.setLayer(bodyPart);
    root.transform().setPosition({0, 0, z});
    auto& rb = root.addComponent<Rigidbody>();
    rb.setIsKinematic(true);
    root.addComponent<BoxCollider>().setSize({1, 2, 0.5f});
    SceneObject& head = world.create("Head", &root.transform());
    head.setLayer(bodyPart);
    head.transform().setLocalPosition({0, 1.3f, 0});
    head.addComponent<SphereCollider>().setRadius(0.3f);
    return rb;
  };
  Rigidbody& self = makeBody("Self", 1);
  Rigidbody& other = makeBody("Other", 6);
  auto notSelf = [&](const RaycastHit& h) { return h.rigidbody != &self; };
  for (float y : {0.0f, 1.3f}) {
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycastFiltered({0, y, -2}, {0, 0, 1}, hit, 100, 1 << bodyPart, Q::Ignore, notSelf));
    EXPECT_EQ(hit.rigidbody, &other) << y;
    RaycastHit listed = firstKept({0, y, -2}, {0, 0, 1}, 100, 1 << bodyPart, Q::Ignore, notSelf);
    EXPECT_EQ(hit.collider, listed.collider) << y;
    EXPECT_EQ(hit.distance, listed.distance) << y;
  }
}

TEST_F(Queries, FilteredRaycastShouldFindWhatItsMaskLetsThroughWhereverItWasPaired) {
  auto all = [](const RaycastHit&) { return true; };
  const int mask = 1 << bodyPart;
  // A box moved onto a layer of the mask since the last step is seen at
  // once, and one moved off it is no longer seen.
  BoxCollider& moved = box("Moved", {0, 0, 4}, {1, 1, 1}, 2);
  BoxCollider& left = box("Left", {0, 0, 8}, {1, 1, 1}, bodyPart);
  world.step(1 / 60.f);
  moved.gameObject().setLayer(bodyPart);
  RaycastHit hit;
  ASSERT_TRUE(Physics::raycastFiltered({0, 0, 0}, {0, 0, 1}, hit, 100, mask, Q::Ignore, all));
  EXPECT_EQ(hit.collider, &moved);
  moved.gameObject().setLayer(2);
  left.gameObject().setLayer(2);
  EXPECT_FALSE(Physics::raycastFiltered({0, 0, 0}, {0, 0, 1}, hit, 100, mask, Q::Ignore, all));
  world.step(1 / 60.f);
  EXPECT_FALSE(Physics::raycastFiltered({0, 0, 0}, {0, 0, 1}, hit, 100, mask, Q::Ignore, all));
  left.gameObject().setLayer(bodyPart);
  world.step(1 / 60.f);
  ASSERT_TRUE(Physics::raycastFiltered({0, 0, 0}, {0, 0, 1}, hit, 100, mask, Q::Ignore, all));
  EXPECT_EQ(hit.collider, &left);

  // A body on a layer outside the mask, with a part on a layer inside it:
  // the part is seen, the body's own collider is not.
  SceneObject& root = world.create("Body");
  root.setLayer(2);
  root.transform().setPosition({3, 0, 0});
  root.addComponent<Rigidbody>().setIsKinematic(true);
  root.addComponent<BoxCollider>().setSize({1, 1, 1});
  SceneObject& arm = world.create("Arm", &root.transform());
  arm.setLayer(bodyPart);
  arm.transform().setLocalPosition({0, 0, 2});
  auto& armCollider = arm.addComponent<SphereCollider>();
  armCollider.setRadius(0.3f);
  world.step(1 / 60.f);
  for (float z : {0.0f, 2.0f}) {
    bool found = Physics::raycastFiltered({3, 5, z}, {0, -1, 0}, hit, 100, mask, Q::Ignore, all);
    EXPECT_EQ(found ? hit.collider : nullptr, z == 0 ? nullptr : &armCollider) << z;
  }
}

// A crowd of boxes, spheres, capsules, two-part kinematic bodies, falling
// dynamic ones and trigger spheres over a mesh floor, some moved since the
// last step: from random points in random directions, with a filter
// refusing a third of the colliders, the filtered ray must give exactly the
// first kept hit of the full list (same collider, distance, point, normal).
TEST_F(Queries, FilteredRaycastShouldMatchTheFullListInACrowdedScene) {
  RandomSource random(20240611);
  auto somewhere = [&] { return Vec3{random.range(-8.0f, 8.0f), random.range(0.0f, 3.0f), random.range(-8.0f, 8.0f)}; };
  SceneObject& floor = world.create("Floor");
  MeshCollider& floorMesh = floor.addComponent<MeshCollider>();
  ASSERT_EQ(floorMesh.setMesh({{-20, 0, -20}, {-20, 0, 20}, {20, 0, 20}, {20, 0, -20}}, {0, 1, 2, 0, 2, 3}), "");
  std::vector<Transform*> movers;
  for (int i = 0; i < 160; ++i) {
    SceneObject& o = world.create("Thing");
    o.transform().setPosition(somewhere());
    o.transform().setEulerAngles({random.range(0.0f, 360.0f), random.range(0.0f, 360.0f), 0});
    o.setLayer(random.range(0, 3) == 0 ? bodyPart : 0);
    switch (i % 6) {
      case 0: o.addComponent<BoxCollider>().setSize({random.range(0.1f, 2.0f), random.range(0.1f, 2.0f), 0.3f}); break;
      case 1: o.addComponent<SphereCollider>().setRadius(random.range(0.05f, 1.0f)); break;
      case 2: {
        auto& c = o.addComponent<CapsuleCollider>();
        c.setRadius(random.range(0.1f, 0.4f));
        c.setHeight(random.range(0.8f, 2.0f));
        break;
      }
      case 3: {
        o.addComponent<Rigidbody>().setIsKinematic(true);
        o.addComponent<BoxCollider>().setSize({0.4f, 1.2f, 0.3f});
        SceneObject& part = world.create("Part", &o.transform());
        part.setLayer(o.layer());
        part.transform().setLocalPosition({0, 0.9f, 0});
        part.addComponent<SphereCollider>().setRadius(0.25f);
        movers.push_back(&o.transform());
        break;
      }
      case 4: {
        o.transform().setPosition(somewhere() + Vec3{0, 2, 0});
        o.addComponent<Rigidbody>();
        o.addComponent<BoxCollider>().setSize({0.5f, 0.5f, 0.5f});
        break;
      }
      default: {
        auto& s = o.addComponent<SphereCollider>();
        s.setRadius(random.range(0.5f, 3.0f));
        s.setIsTrigger(true);
        break;
      }
    }
  }
  // Identities counted from the floor's, so the refused third is the same
  // whatever other tests made before; the floor itself is kept.
  auto keep = [first = floorMesh.id()](const RaycastHit& h) { return (h.collider->id() - first) % 3 != 2; };
  int hits = 0, compared = 0;
  for (int round = 0; round < 3; ++round) {
    for (int i = 0; i < 300; ++i) {
      Vec3 from = somewhere();
      Vec3 dir = random.onUnitSphere();
      float reach = random.range(2.0f, 30.0f);
      int mask = i % 4 == 0 ? 1 << bodyPart : Physics::kDefaultRaycastLayers;
      Q triggers = i % 2 ? Q::Ignore : Q::Collide;
      RaycastHit hit;
      bool found = Physics::raycastFiltered(from, dir, hit, reach, mask, triggers, keep);
      RaycastHit listed = firstKept(from, dir, reach, mask, triggers, keep);
      ++compared;
      ASSERT_EQ(found, listed.collider != nullptr) << "round " << round << " ray " << i;
      if (!found) continue;
      ++hits;
      ASSERT_EQ(hit.collider, listed.collider) << "round " << round << " ray " << i;
      EXPECT_EQ(hit.distance, listed.distance);
      EXPECT_EQ(hit.point, listed.point);
      EXPECT_EQ(hit.normal, listed.normal);
      EXPECT_EQ(hit.rigidbody, listed.rigidbody);
    }
    // The kinematic bodies walk on and the dynamic ones fall; the next
    // round casts through the world as the step left it.
    for (Transform* t : movers) t->setPosition(t->position() + Vec3{random.range(-0.5f, 0.5f), 0, random.range(-0.5f, 0.5f)});
    for (int s = 0; s < 10; ++s) world.step(1 / 60.f);
  }
  // The scene is dense enough that most rays hit something.
  EXPECT_GT(hits, compared / 3);
}

}  // namespace
}  // namespace gs::test
