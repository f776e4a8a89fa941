// [Physics][Skeleton] Kinematic bodies on the bones of a skeleton whose
// world poses an array keeps (BonePoses): they follow their bones wherever
// those are moved from (the root, a bone turned by code, a bone taken off),
// and go on following once the array is let go. Left unposed while nothing
// is near, they still meet a trigger that comes to them, hold up a falling
// box, and answer queries where their bones are.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

#include "engine/core/world.h"
#include "tests/engine/physics/contact_log.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace gs::test {
namespace {

class SkeletonBodies : public ::testing::Test {
 public:
  void SetUp() override {
    root = &world.create("Root").transform();
    arm = bone("Arm", *root, {0, 1.5f, 0});
    hand = bone("Hand", *arm, {0.6f, 0, 0});
    poses = std::make_shared<BonePoses>(*root);
    poses->refresh();
  }
  Transform* bone(const char* name, Transform& parent, Vec3 at) {
    SceneObject& o = world.create(name, &parent);
    o.transform().setLocalPosition(at);
    o.addComponent<BoxCollider>().setSize({0.2f, 0.2f, 0.2f});
    o.addComponent<Rigidbody>().setIsKinematic(true);
    return &o.transform();
  }
  // A short ray down onto the point hits that bone's box.
  void expectHitAt(const Transform& t, const char* when) {
    Vec3 at = t.position();
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast(at + Vec3{0, 0.5f, 0}, {0, -1, 0}, hit, 0.45f)) << when;
    EXPECT_EQ(&hit.collider->transform(), &t) << when;
    // The box's top, turned as its bone is: between its centre and a corner.
    EXPECT_GT(hit.point.y, at.y + 0.09f) << when;
    EXPECT_LT(hit.point.y, at.y + 0.18f) << when;
  }

  World world{ProjectSettings::project()};
  Transform* root = nullptr;
  Transform* arm = nullptr;
  Transform* hand = nullptr;
  std::shared_ptr<BonePoses> poses;
};

TEST_F(SkeletonBodies, ShouldFollowTheirBonesHoweverTheSkeletonIsMoved) {
  struct Case {
    const char* what;
    std::function<void(SkeletonBodies&)> move;
  };
  const Case cases[] = {
      {"the root walks and turns",
       [](SkeletonBodies& t) { t.root->setPositionAndRotation({4, 0, -3}, Quat::euler(0, 90, 0)); }},
      {"the arm is turned", [](SkeletonBodies& t) { t.arm->setLocalRotation(Quat::euler(0, 0, 60)); }},
      {"the hand is stretched", [](SkeletonBodies& t) { t.hand->setLocalPosition({1.2f, 0.3f, 0}); }},
      {"the hand is taken off the skeleton",
       [](SkeletonBodies& t) {
         SceneObject& stand = t.world.create("Stand");
         stand.transform().setPosition({-5, 2, 5});
         t.hand->setParent(&stand.transform(), false);
       }},
      {"the array is let go", [](SkeletonBodies& t) {
         t.poses->detach();
         t.root->setPosition({1, 0, 1});
       }},
  };
  world.step(0.02f);
  expectHitAt(*hand, "at the start");
  for (const Case& c : cases) {
    c.move(*this);
    world.step(0.02f);
    expectHitAt(*hand, c.what);
    expectHitAt(*arm, c.what);
  }
}

TEST_F(SkeletonBodies, ShouldMeetATriggerThatComesToABoneLeftAlone) {
  world.step(0.02f);
  SceneObject& zone = world.create("Zone");
  zone.setActive(false);
  zone.transform().setPosition({20, 1.5f, 0});
  auto& sphere = zone.addComponent<SphereCollider>();
  sphere.setIsTrigger(true);
  sphere.setRadius(0.3f);
  zone.addComponent<Rigidbody>().setIsKinematic(true);
  zone.addComponent<ContactLog>().label = "zone";
  zone.setActive(true);
  takeContacts();
  // The skeleton walks away from where its bodies were last posed; then the
  // trigger comes to its hand.
  for (int i = 1; i <= 20; ++i) {
    root->setPosition({0.25f * static_cast<float>(i), 0, 0});
    world.step(0.02f);
  }
  EXPECT_TRUE(takeContacts().empty());
  zone.transform().setPosition(hand->position());
  world.step(0.02f);
  const std::vector<std::string> met = takeContacts();
  EXPECT_NE(std::find(met.begin(), met.end(), "zone:enter:Hand"), met.end()) << ::testing::PrintToString(met);
  EXPECT_EQ(std::find(met.begin(), met.end(), "zone:enter:Arm"), met.end()) << ::testing::PrintToString(met);
}

TEST_F(SkeletonBodies, ShouldLetATriggerThatHearsOnlyThePlayerMeetThePlayerThatComesToIt) {
  // A fist on the hand that reports only the player, as a zombie's blows do.
  SceneObject& fist = world.create("Fist", hand);
  fist.setActive(false);
  fist.transform().setLocalPosition({0.2f, 0, 0});
  auto& sphere = fist.addComponent<SphereCollider>();
  sphere.setIsTrigger(true);
  sphere.setRadius(0.1f);
  sphere.setTriggerReportTags({"Player"});
  fist.addComponent<ContactLog>().label = "fist";
  fist.setActive(true);
  world.step(0.02f);
  for (int i = 1; i <= 20; ++i) {
    root->setPosition({0, 0, 0.25f * static_cast<float>(i)});
    world.step(0.02f);
  }
  SceneObject& player = world.create("Player");
  player.setActive(false);
  player.setTag("Player");
  player.transform().setPosition({30, 0, 0});
  player.addComponent<BoxCollider>().setSize({0.3f, 0.3f, 0.3f});
  player.addComponent<Rigidbody>().setIsKinematic(true);
  player.setActive(true);
  world.step(0.02f);
  takeContacts();
  player.transform().setPosition(fist.transform().position());
  world.step(0.02f);
  const std::vector<std::string> met = takeContacts();
  EXPECT_NE(std::find(met.begin(), met.end(), "fist:enter:Player"), met.end()) << ::testing::PrintToString(met);
  // And it leaves when the player goes, though nothing else is near.
  player.transform().setPosition({30, 0, 0});
  world.step(0.02f);
  const std::vector<std::string> left = takeContacts();
  EXPECT_NE(std::find(left.begin(), left.end(), "fist:leave:Player"), left.end()) << ::testing::PrintToString(left);
}

TEST_F(SkeletonBodies, ShouldHoldUpABoxFallingOntoABoneLeftAlone) {
  world.step(0.02f);
  root->setPosition({6, 0, 2});
  for (int i = 0; i < 10; ++i) world.step(0.02f);
  SceneObject& box = world.create("Box");
  box.transform().setPosition(arm->position() + Vec3{0, 0.6f, 0});
  box.addComponent<BoxCollider>().setSize({0.3f, 0.3f, 0.3f});
  box.addComponent<Rigidbody>();
  for (int i = 0; i < 60; ++i) world.step(0.02f);
  EXPECT_GT(box.transform().position().y, arm->position().y) << "it lies on the arm, not below it";
  EXPECT_LT(box.transform().position().y, arm->position().y + 0.4f);
}

}  // namespace
}  // namespace gs::test
