// [Physics][Triggers] Enter, stay and leave reports: who hears them, when,
// in which order, and what happens when a collider goes away while inside.
#include <gtest/gtest.h>

#include <algorithm>

#include "contact_log.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace gs::test {

// A zone that, on its first enter, takes another object's collider away at
// once: destroys the object, or disables the collider.
class TakeAwayOnEnter final : public Component {
  GS_COMPONENT(TakeAwayOnEnter, Component)

 public:
  SceneObject* victim = nullptr;
  bool destroy = true;
  void triggerEnter(Collider&) override {
    if (!victim) return;
    if (destroy) world().destroyNow(victim);
    else victim->getComponent<SphereCollider>()->setEnabled(false);
    victim = nullptr;
  }
};
GS_REGISTER_COMPONENT(TakeAwayOnEnter)

namespace {

using Journal = std::vector<std::string>;

class Triggers : public ::testing::Test {
 protected:
  void SetUp() override { contactJournal().clear(); }

  // A box trigger volume at the origin, 2 m wide, with no rigid body.
  SceneObject& makeZone(const char* name = "Zone") {
    SceneObject& zone = world.create(name);
    auto& box = zone.addComponent<BoxCollider>();
    box.setSize({2, 2, 2});
    box.setIsTrigger(true);
    zone.addComponent<ContactLog>().label = "zone";
    return zone;
  }

  // A kinematic sphere (the usual way a scripted thing enters a trigger).
  SceneObject& makeMover(Vec3 at, const char* name = "Mover") {
    SceneObject& mover = world.create(name);
    mover.transform().setPosition(at);
    mover.addComponent<SphereCollider>().setRadius(0.25f);
    mover.addComponent<Rigidbody>().setIsKinematic(true);
    mover.addComponent<ContactLog>().label = "mover";
    return mover;
  }

  void physicsStep() { world.step(0.02f); }

  World world{ProjectSettings::project()};
};

TEST_F(Triggers, ShouldReportEnterStayEachStepAndLeaveToBothObjects) {
  makeZone();
  SceneObject& mover = makeMover({5, 0, 0});
  physicsStep();
  EXPECT_TRUE(takeContacts().empty());

  mover.transform().setPosition({0.5f, 0, 0});
  physicsStep();
  EXPECT_EQ(takeContacts(), (Journal{"zone:enter:Mover", "mover:enter:Zone"}));
  physicsStep();
  physicsStep();
  EXPECT_EQ(takeContacts(), (Journal{"zone:stay:Mover", "mover:stay:Zone", "zone:stay:Mover", "mover:stay:Zone"}));

  mover.transform().setPosition({5, 0, 0});
  physicsStep();
  EXPECT_EQ(takeContacts(), (Journal{"zone:leave:Mover", "mover:leave:Zone"}));
  physicsStep();
  EXPECT_TRUE(takeContacts().empty());
}

TEST_F(Triggers, ShouldReportOncePerPhysicsStepWhateverTheFrameLength) {
  makeZone();
  makeMover({0, 0, 0});
  // One frame of 0.1 s holds five physics steps: one enter and four stays per side.
  world.step(0.1f);
  Journal j = takeContacts();
  EXPECT_EQ(std::count(j.begin(), j.end(), "zone:enter:Mover"), 1);
  EXPECT_EQ(std::count(j.begin(), j.end(), "zone:stay:Mover"), 4);
  // A frame shorter than a step runs none: nothing is reported.
  world.step(0.005f);
  EXPECT_TRUE(takeContacts().empty());
}

TEST_F(Triggers, ShouldTellTheRigidBodysObjectAboutItsChildColliders) {
  makeZone();
  SceneObject& body = world.create("Body");
  body.transform().setPosition({0, 0, 0});
  body.addComponent<Rigidbody>().setIsKinematic(true);
  body.addComponent<ContactLog>().label = "body";
  SceneObject& hand = world.create("Hand", &body.transform());
  hand.transform().setLocalPosition({0.5f, 0, 0});
  hand.addComponent<SphereCollider>().setRadius(0.2f);
  hand.addComponent<ContactLog>().label = "hand";
  physicsStep();
  EXPECT_EQ(takeContacts(), (Journal{"zone:enter:Hand", "hand:enter:Zone", "body:enter:Zone"}));
  EXPECT_EQ(hand.getComponent<SphereCollider>()->attachedRigidbody(), body.getComponent<Rigidbody>());
}

TEST_F(Triggers, ShouldNotReportStaticGeometryInsideATrigger) {
  makeZone();
  SceneObject& wall = world.create("Wall");
  wall.addComponent<BoxCollider>().setSize({1, 4, 1});
  wall.addComponent<ContactLog>().label = "wall";
  physicsStep();
  physicsStep();
  EXPECT_TRUE(takeContacts().empty());
}

TEST_F(Triggers, ShouldReportLeaveAtOnceWhenAColliderIsDisabledOrDestroyedInside) {
  makeZone();
  SceneObject& mover = makeMover({0, 0, 0});
  physicsStep();
  takeContacts();

  // Disabling the collider inside: both sides hear it leave right away.
  mover.getComponent<SphereCollider>()->setEnabled(false);
  EXPECT_EQ(takeContacts(), (Journal{"zone:leave:Mover", "mover:leave:Zone"}));
  physicsStep();
  EXPECT_TRUE(takeContacts().empty());

  // Enabled again inside: a fresh enter at the next step.
  mover.getComponent<SphereCollider>()->setEnabled(true);
  physicsStep();
  EXPECT_EQ(takeContacts(), (Journal{"zone:enter:Mover", "mover:enter:Zone"}));

  // Destroyed inside: the zone hears the leave; the dying object does not.
  world.destroy(&mover);
  world.step(0.001f);
  EXPECT_EQ(takeContacts(), (Journal{"zone:leave:Mover"}));
  physicsStep();
  EXPECT_TRUE(takeContacts().empty());
}

TEST_F(Triggers, ShouldReportLeaveWhenTheTriggerItselfIsDeactivated) {
  SceneObject& zone = makeZone();
  makeMover({0, 0, 0});
  physicsStep();
  takeContacts();
  zone.setActive(false);
  // The zone's own log went down with it; the mover still hears the leave.
  EXPECT_EQ(takeContacts(), (Journal{"mover:leave:Zone"}));
}

TEST_F(Triggers, ShouldFollowTheLayerCollisionMatrix) {
  ProjectSettings settings = ProjectSettings::project();
  int aggravator = settings.layerNamed("Visual Aggravator");
  ASSERT_GE(aggravator, 0);
  World local{settings};
  SceneObject& zone = local.create("Zone");
  zone.addComponent<BoxCollider>().setIsTrigger(true);
  zone.addComponent<ContactLog>().label = "zone";
  SceneObject& mover = local.create("Mover");
  mover.addComponent<SphereCollider>().setRadius(0.2f);
  mover.addComponent<Rigidbody>().setIsKinematic(true);

  // The project keeps "Visual Aggravator" away from "Default".
  mover.setLayer(aggravator);
  local.step(0.02f);
  EXPECT_TRUE(takeContacts().empty());

  mover.setLayer(0);
  local.step(0.02f);
  EXPECT_EQ(takeContacts(), (Journal{"zone:enter:Mover"}));
}

TEST_F(Triggers, ShouldFollowALayerChangeOfARigidBody) {
  // A kinematic body, not just a collider of its own, changes its layer.
  int aggravator = world.settings().layerNamed("Visual Aggravator");
  ASSERT_GE(aggravator, 0);
  makeZone();
  SceneObject& body = world.create("Body");
  body.addComponent<Rigidbody>().setIsKinematic(true);
  body.addComponent<BoxCollider>().setSize({0.5f, 0.5f, 0.5f});
  physicsStep();
  EXPECT_EQ(takeContacts(), (Journal{"zone:enter:Body"}));
  body.setLayer(aggravator);
  physicsStep();
  EXPECT_EQ(takeContacts(), (Journal{"zone:leave:Body"}));
  body.setLayer(0);
  physicsStep();
  EXPECT_EQ(takeContacts(), (Journal{"zone:enter:Body"}));
}

TEST_F(Triggers, ShouldReportOnlyWithTheTagsATriggerAsksFor) {
  // A sensor that cares about the player: untagged movers inside it are
  // reported to nobody, neither to the sensor nor to themselves.
  SceneObject& zone = makeZone();
  zone.getComponent<BoxCollider>()->setTriggerReportTags({"Player", "AI Food"});
  SceneObject& player = makeMover({0.5f, 0, 0}, "Player");
  player.setTag("Player");
  SceneObject& other = makeMover({-0.5f, 0, 0}, "Other");
  physicsStep();
  EXPECT_EQ(takeContacts(), (Journal{"zone:enter:Player", "mover:enter:Zone"}));

  // Tags changed at run time count from the next step on.
  other.setTag("AI Food");
  player.setTag("Untagged");
  physicsStep();
  EXPECT_EQ(takeContacts(), (Journal{"zone:leave:Player", "mover:leave:Zone", "zone:enter:Other", "mover:enter:Zone"}));

  // Without tags the zone reports with everyone again.
  zone.getComponent<BoxCollider>()->setTriggerReportTags({});
  physicsStep();
  EXPECT_EQ(takeContacts(),
            (Journal{"zone:enter:Player", "mover:enter:Zone", "zone:stay:Other", "mover:stay:Zone"}));
}

TEST_F(Triggers, ShouldAskTheTagOfEachColliderOfABody) {
  // A body whose root is untagged and whose fist is the player's: only the
  // fist is reported; retagging the merged root makes it count too.
  SceneObject& zone = makeZone();
  zone.getComponent<BoxCollider>()->setTriggerReportTags({"Player"});
  SceneObject& body = world.create("Body");
  body.addComponent<Rigidbody>().setIsKinematic(true);
  body.addComponent<SphereCollider>().setRadius(0.3f);
  body.addComponent<ContactLog>().label = "body";
  SceneObject& fist = world.create("Fist", &body.transform());
  fist.setTag("Player");
  fist.transform().setLocalPosition({0.5f, 0, 0});
  fist.addComponent<BoxCollider>().setSize({0.2f, 0.2f, 0.2f});
  physicsStep();
  EXPECT_EQ(takeContacts(), (Journal{"zone:enter:Fist", "body:enter:Zone"}));

  body.setTag("Player");
  physicsStep();
  EXPECT_EQ(takeContacts(), (Journal{"zone:enter:Body", "body:enter:Zone", "zone:stay:Fist", "body:stay:Zone"}));
}

TEST_F(Triggers, ShouldDeliverPairsInTheOrderOfTheirColliders) {
  // Three movers inside one zone: reports follow creation order, whatever
  // the memory layout or the order Bullet finds the pairs in.
  makeZone();
  makeMover({0.6f, 0, 0}, "C");
  makeMover({-0.6f, 0, 0}, "A");
  makeMover({0, 0.6f, 0}, "B");
  physicsStep();
  EXPECT_EQ(takeContacts(), (Journal{"zone:enter:C", "mover:enter:Zone", "zone:enter:A", "mover:enter:Zone",
                                     "zone:enter:B", "mover:enter:Zone"}));
}

TEST_F(Triggers, ShouldSeeATriggerThatGrowsAtRunTime) {
  // A sound sphere that swells until it reaches a listener.
  SceneObject& sound = world.create("Sound");
  auto& sphere = sound.addComponent<SphereCollider>();
  sphere.setIsTrigger(true);
  sphere.setRadius(0.0f);
  makeMover({3, 0, 0});
  physicsStep();
  EXPECT_TRUE(takeContacts().empty());
  sphere.setRadius(3.0f);
  physicsStep();
  EXPECT_EQ(takeContacts(), (Journal{"mover:enter:Sound"}));
}

TEST_F(Triggers, ShouldFollowATriggerThatChangesSizeAndCentre) {
  // A sound sphere that changes radius every step, as a spreading scream
  // or the player's footsteps do: near and far movers see it come and go.
  SceneObject& sound = world.create("Sound");
  auto& sphere = sound.addComponent<SphereCollider>();
  sphere.setIsTrigger(true);
  sphere.setRadius(1.0f);
  makeMover({3, 0, 0}, "Near").getComponent<ContactLog>()->label = "near";
  makeMover({0, 0, 12}, "Far").getComponent<ContactLog>()->label = "far";
  physicsStep();
  EXPECT_TRUE(takeContacts().empty());
  struct Change {
    float radius;
    Vec3 centre;
    Journal expected;
  };
  const std::vector<Change> changes = {
      {2.0f, {}, {}},
      {2.9f, {}, {"near:enter:Sound"}},
      {2.95f, {}, {"near:stay:Sound"}},
      {1.0f, {}, {"near:leave:Sound"}},
      {1.0f, {2, 0, 0}, {"near:enter:Sound"}},
      {11.9f, {}, {"near:stay:Sound", "far:enter:Sound"}},  // far beyond its box at once
      {0.5f, {}, {"near:leave:Sound", "far:leave:Sound"}},
  };
  for (const Change& c : changes) {
    sphere.setRadius(c.radius);
    sphere.setCenter(c.centre);
    physicsStep();
    EXPECT_EQ(takeContacts(), c.expected) << "radius " << c.radius;
  }
}

TEST_F(Triggers, ShouldReportEachColliderOfABodyThatTouches) {
  // A zombie's body: a capsule on the root and a box fist on a child, one
  // rigid body. Only the parts inside the zone touch it.
  makeZone();
  SceneObject& body = world.create("Body");
  body.transform().setPosition({2.2f, 0, 0});
  body.addComponent<Rigidbody>().setIsKinematic(true);
  auto& capsule = body.addComponent<CapsuleCollider>();
  capsule.setRadius(0.3f);
  capsule.setHeight(1.8f);
  body.addComponent<ContactLog>().label = "body";
  SceneObject& fist = world.create("Fist", &body.transform());
  fist.transform().setLocalPosition({-1.3f, 0, 0});
  fist.addComponent<BoxCollider>().setSize({0.4f, 0.4f, 0.4f});
  physicsStep();
  EXPECT_EQ(takeContacts(), (Journal{"zone:enter:Fist", "body:enter:Zone"}));

  body.transform().setPosition({1.1f, 0, 0});
  physicsStep();
  EXPECT_EQ(takeContacts(), (Journal{"zone:enter:Body", "body:enter:Zone", "zone:stay:Fist", "body:stay:Zone"}));

  body.transform().setPosition({1.5f, 0, 0});
  physicsStep();
  EXPECT_EQ(takeContacts(), (Journal{"zone:leave:Body", "body:leave:Zone", "zone:stay:Fist", "body:stay:Zone"}));
}

TEST_F(Triggers, ShouldReportTriggersAgainstTriangleMeshes) {
  // A sensor sphere on a kinematic body sinking into a mesh floor.
  SceneObject& floor = world.create("Floor");
  ASSERT_EQ(floor.addComponent<MeshCollider>().setMesh({{-5, 0, -5}, {-5, 0, 5}, {5, 0, 5}, {5, 0, -5}},
                                                         {0, 1, 2, 0, 2, 3}),
            "");
  floor.addComponent<ContactLog>().label = "floor";
  SceneObject& sensor = world.create("Sensor");
  sensor.transform().setPosition({1, 2, 1});
  sensor.addComponent<Rigidbody>().setIsKinematic(true);
  auto& sphere = sensor.addComponent<SphereCollider>();
  sphere.setRadius(1.0f);
  sphere.setIsTrigger(true);
  physicsStep();
  EXPECT_TRUE(takeContacts().empty());
  sensor.transform().setPosition({1, 0.5f, 1});
  physicsStep();
  EXPECT_EQ(takeContacts(), (Journal{"floor:enter:Sensor"}));
}

TEST_F(Triggers, ShouldReportTwoTriggersOnBodiesToEachOther) {
  // Two zombies' sensor spheres; they touch only when their reaches meet.
  auto sensor = [&](const char* name, Vec3 at) -> SceneObject& {
    SceneObject& o = world.create(name);
    o.transform().setPosition(at);
    o.addComponent<Rigidbody>().setIsKinematic(true);
    auto& sphere = o.addComponent<SphereCollider>();
    sphere.setRadius(5.0f);
    sphere.setIsTrigger(true);
    o.addComponent<ContactLog>().label = name;
    return o;
  };
  sensor("A", {0, 0, 0});
  SceneObject& b = sensor("B", {10.01f, 0, 0});
  physicsStep();
  EXPECT_TRUE(takeContacts().empty());
  b.transform().setPosition({9.99f, 0, 0});
  physicsStep();
  EXPECT_EQ(takeContacts(), (Journal{"A:enter:B", "B:enter:A"}));
}

TEST_F(Triggers, ShouldKeepNoPairNobodyHearsAndPairAfreshWhenSomeoneStartsListening) {
  // Two trigger spheres on bodies overlap; neither object has a component
  // that takes trigger reports, so the world keeps no pair for them.
  auto sphere = [&](const char* name, Vec3 at, Transform* parent = nullptr) -> SceneObject& {
    SceneObject& o = world.create(name, parent);
    o.transform().setPosition(at);
    if (!parent) o.addComponent<Rigidbody>().setIsKinematic(true);
    auto& c = o.addComponent<SphereCollider>();
    c.setRadius(1.0f);
    c.setIsTrigger(true);
    return o;
  };
  SceneObject& a = sphere("A", {0, 0, 0});
  SceneObject& b = sphere("B", {1, 0, 0});
  SceneObject& c = sphere("C", {-1.2f, 0, 0});
  SceneObject& hand = sphere("Hand", {-1.7f, 0, 0}, &c.transform());
  auto& physics = world.system<PhysicsWorld>();
  physicsStep();
  EXPECT_EQ(physics.touchingTriggerPairCount(), 0u);

  // A listener added while they overlap hears an enter at the next step,
  // then stays, as if the pair had just begun.
  b.addComponent<ContactLog>().label = "b";
  physicsStep();
  EXPECT_EQ(takeContacts(), (Journal{"b:enter:A"}));
  physicsStep();
  EXPECT_EQ(takeContacts(), (Journal{"b:stay:A"}));

  // One on a body's object hears about the body's child colliders too.
  c.addComponent<ContactLog>().label = "c";
  physicsStep();
  Journal j = takeContacts();
  std::sort(j.begin(), j.end());
  EXPECT_EQ(j, (Journal{"b:stay:A", "c:enter:A", "c:enter:A"})) << "C and its hand both touch A";
  EXPECT_EQ(physics.touchingTriggerPairCount(), 3u) << "A-B, A-C and A-Hand (the hand is on C's body)";
  EXPECT_EQ(hand.getComponent<SphereCollider>()->attachedRigidbody(), c.getComponent<Rigidbody>());
  (void)a;
}

// A moving body's box in the broadphase is larger than its shape; a body
// that goes into the world afresh (here: turned dynamic and back) starts
// with a box of its shape's size, and a short move from there must still
// find the trigger it reaches.
TEST_F(Triggers, ShouldSeeAShortMoveOfABodyThatWentInAfresh) {
  makeZone();  // reaches x = 1
  SceneObject& mover = makeMover({1.35f, 0, 0});
  physicsStep();
  mover.transform().setPosition({1.36f, 0, 0});
  physicsStep();
  EXPECT_TRUE(takeContacts().empty());

  auto* body = mover.getComponent<Rigidbody>();
  body->setIsKinematic(false);
  body->setIsKinematic(true);
  mover.transform().setPosition({1.2f, 0, 0});
  physicsStep();
  EXPECT_EQ(takeContacts(), (Journal{"zone:enter:Mover", "mover:enter:Zone"}));
}

TEST_F(Triggers, ShouldSkipTheReportsOfAColliderTakenAwayByAnEarlierHandler) {
  struct Case {
    bool destroy;
    Journal expected;
  };
  // Pairs go in collider order: A, then B, then C. A's enter takes B away:
  // B hears (if it still exists) its leave at once and never its enter.
  const Case cases[] = {
      {true, {"zone:enter:A", "zone:leave:B", "mover:enter:Zone", "zone:enter:C", "mover:enter:Zone"}},
      {false,
       {"zone:enter:A", "zone:leave:B", "mover:leave:Zone", "mover:enter:Zone", "zone:enter:C", "mover:enter:Zone"}},
  };
  for (const Case& c : cases) {
    World local{ProjectSettings::project()};
    SceneObject& zone = local.create("Zone");
    auto& box = zone.addComponent<BoxCollider>();
    box.setSize({2, 2, 2});
    box.setIsTrigger(true);
    zone.addComponent<ContactLog>().label = "zone";
    auto& taker = zone.addComponent<TakeAwayOnEnter>();
    auto mover = [&](const char* name, Vec3 at) -> SceneObject& {
      SceneObject& o = local.create(name);
      o.transform().setPosition(at);
      o.addComponent<SphereCollider>().setRadius(0.25f);
      o.addComponent<Rigidbody>().setIsKinematic(true);
      o.addComponent<ContactLog>().label = "mover";
      return o;
    };
    mover("A", {0.5f, 0, 0});
    taker.victim = &mover("B", {-0.5f, 0, 0});
    taker.destroy = c.destroy;
    mover("C", {0, 0.5f, 0});
    local.step(0.02f);
    EXPECT_EQ(takeContacts(), c.expected) << (c.destroy ? "destroyed" : "disabled");
    local.step(0.02f);
    EXPECT_EQ(takeContacts(), (Journal{"zone:stay:A", "mover:stay:Zone", "zone:stay:C", "mover:stay:Zone"}));
  }
}

}  // namespace
}  // namespace gs::test
