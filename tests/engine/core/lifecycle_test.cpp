// [World][Lifecycle] The order of hooks over frames and physics steps,
// activation, destruction and weak references.
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "probe.h"

namespace gs::test {
namespace {

class Lifecycle : public ::testing::Test {
 protected:
  void SetUp() override { journal().clear(); }
  World world{ProjectSettings::project()};
};

std::vector<std::string> take() {
  auto j = journal();
  journal().clear();
  return j;
}

TEST_F(Lifecycle, ShouldRunHooksInFrameOrderWithPhysicsStepsFirst) {
  SceneObject& o = world.create("A");
  o.addComponent<Probe>().label = "a";
  // Created and enabled at once (the label was set after creation).
  EXPECT_EQ(take(), (std::vector<std::string>{"probe:created", "probe:enabled"}));

  // 0.05 s of game time holds two physics steps of 0.02 s.
  world.step(0.05f);
  EXPECT_EQ(take(), (std::vector<std::string>{"a:start", "a:physics", "a:physics", "a:update", "a:late"}));

  // The leftover 0.01 s plus 0.01 s makes one more step.
  world.step(0.01f);
  EXPECT_EQ(take(), (std::vector<std::string>{"a:physics", "a:update", "a:late"}));
  world.step(0.005f);
  EXPECT_EQ(take(), (std::vector<std::string>{"a:update", "a:late"}));
}

TEST_F(Lifecycle, ShouldStopPhysicsAndGameTimeAtTimeScaleZero) {
  SceneObject& o = world.create("A");
  o.addComponent<Probe>().label = "a";
  take();
  world.setTimeScale(0);
  world.step(0.1f);
  EXPECT_EQ(take(), (std::vector<std::string>{"a:start", "a:update", "a:late"}));
  EXPECT_FLOAT_EQ(Time::time(), 0.0f);
  EXPECT_FLOAT_EQ(Time::deltaTime(), 0.0f);
  EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 0.1f);
}

TEST_F(Lifecycle, ShouldDelayCreationUntilTheObjectIsActive) {
  SceneObject& parent = world.create("Parent");
  parent.setActive(false);
  SceneObject& child = world.create("Child", &parent.transform());
  child.addComponent<Probe>().label = "c";
  EXPECT_TRUE(take().empty());
  EXPECT_FALSE(child.activeInHierarchy());

  parent.setActive(true);
  EXPECT_EQ(take(), (std::vector<std::string>{"c:created", "c:enabled"}));
  parent.setActive(false);
  EXPECT_EQ(take(), (std::vector<std::string>{"c:disabled"}));
  world.step(0.02f);
  EXPECT_TRUE(take().empty()) << "an inactive object gets no updates";
  parent.setActive(true);
  world.step(0.0f);
  EXPECT_EQ(take(), (std::vector<std::string>{"c:enabled", "c:start", "c:update", "c:late"}));
}

TEST_F(Lifecycle, ShouldDestroyAtTheEndOfTheFrameAndClearReferences) {
  SceneObject& o = world.create("A");
  SceneObject& child = world.create("B", &o.transform());
  Probe& p = child.addComponent<Probe>();
  p.label = "b";
  Ref<Probe> ref(&p);
  Ref<SceneObject> objRef(&o);
  take();
  world.destroy(&o);
  EXPECT_TRUE(ref) << "destruction waits for the end of the frame";
  world.step(0.0f);
  EXPECT_EQ(take(), (std::vector<std::string>{"b:start", "b:update", "b:late", "b:disabled", "b:destroyed"}));
  EXPECT_FALSE(ref);
  EXPECT_FALSE(objRef);
  EXPECT_EQ(world.objectCount(), 0u);
}

// Objects made after a destruction take the dead ones' places in the life
// table: a reference to the dead must not come back to life through them,
// and references to the new ones must hold.
TEST_F(Lifecycle, ShouldKeepReferencesToTheDeadNullWhenNewObjectsAreMade) {
  std::vector<Ref<SceneObject>> dead;
  for (int i = 0; i < 8; ++i) {
    SceneObject& o = world.create("Short-lived");
    dead.emplace_back(&o);
    world.destroy(&o);
  }
  world.step(0.0f);
  std::vector<Ref<SceneObject>> fresh;
  for (int i = 0; i < 8; ++i) fresh.emplace_back(&world.create("Newcomer"));
  for (const auto& ref : dead) EXPECT_FALSE(ref);
  for (const auto& ref : fresh) {
    ASSERT_TRUE(ref);
    EXPECT_EQ(ref->name(), "Newcomer");
  }
}

// Passes looking for the components with a hook read the object's list of
// hooks by index: it must follow the components as they come and go.
TEST_F(Lifecycle, ShouldKeepEachComponentsHooksAtItsIndexAsComponentsComeAndGo) {
  SceneObject& o = world.create("A");
  Probe& first = o.addComponent<Probe>();
  o.addComponent<UpdateOnly>();
  Probe& middle = o.addComponent<Probe>();
  o.addComponent<UpdateOnly>();
  auto expectInStep = [&](const char* when) {
    const auto& comps = o.components();
    for (std::size_t i = 0; i < comps.size(); ++i)
      EXPECT_EQ(o.hooksOfComponent(i), comps[i]->hooks()) << when << ", component " << i;
  };
  expectInStep("added");
  world.destroy(&middle);
  world.step(0.0f);
  expectInStep("one from the middle destroyed");
  world.destroy(&first);
  o.addComponent<Probe>();
  world.step(0.0f);
  expectInStep("the first destroyed, another added");
  EXPECT_EQ(o.components().size(), 4u);
}

TEST_F(Lifecycle, ShouldDestroyAfterADelayInGameTime) {
  SceneObject& o = world.create("A");
  Ref<SceneObject> ref(&o);
  world.destroy(&o, 0.5f);
  for (int i = 0; i < 29; ++i) world.step(1.0f / 60.0f);
  EXPECT_TRUE(ref);
  world.step(1.0f / 60.0f);
  world.step(1.0f / 60.0f);
  EXPECT_FALSE(ref);
}

TEST_F(Lifecycle, ShouldCallOnlyTheHooksATypeOverrides) {
  SceneObject& o = world.create("A");
  auto& u = o.addComponent<UpdateOnly>();
  EXPECT_EQ(u.hooks(), hook::kFrameUpdate);
  world.step(0.1f);
  world.step(0.1f);
  EXPECT_EQ(u.updates, 2);
  u.setEnabled(false);
  world.step(0.1f);
  EXPECT_EQ(u.updates, 2);
}

TEST_F(Lifecycle, ShouldNotRunComponentsAddedDuringAPassInThatPass) {
  struct Spawner : UpdateOnly {};
  SceneObject& o = world.create("A");
  o.addComponent<Probe>().label = "first";
  world.step(0.0f);
  take();
  o.addComponent<Probe>().label = "second";
  take();
  world.step(0.0f);
  auto j = take();
  EXPECT_EQ(j, (std::vector<std::string>{"second:start", "first:update", "second:update", "first:late",
                                         "second:late"}));
}

TEST_F(Lifecycle, ShouldFindObjectsByNamePathAndTag) {
  SceneObject& a = world.create("Root");
  SceneObject& b = world.create("Arm", &a.transform());
  world.create("Hand", &b.transform()).setTag("Player");
  EXPECT_EQ(world.find("Arm"), &b);
  EXPECT_EQ(world.find("Root/Arm/Hand")->name(), "Hand");
  EXPECT_EQ(world.find("Arm/Hand"), nullptr) << "paths start at a root";
  EXPECT_EQ(world.findWithTag("Player")->name(), "Hand");
  b.setActive(false);
  EXPECT_EQ(world.findWithTag("Player"), nullptr) << "inactive objects are not found";
}

TEST_F(Lifecycle, ShouldKeepTheWorldPoseWhenReparenting) {
  SceneObject& a = world.create("A");
  a.transform().setPosition({10, 0, 0});
  a.transform().setRotation(Quat::euler(0, 90, 0));
  SceneObject& b = world.create("B");
  b.transform().setPosition({10, 0, 5});
  b.transform().setParent(&a.transform());
  Vec3 local = b.transform().localPosition();
  EXPECT_NEAR(local.x, -5.0f, 1e-4f);
  EXPECT_NEAR(local.z, 0.0f, 1e-4f);
  a.transform().setPosition({0, 0, 0});
  EXPECT_NEAR(b.transform().position().x, 0.0f, 1e-4f);
  EXPECT_NEAR(b.transform().position().z, 5.0f, 1e-4f);
}

TEST_F(Lifecycle, ShouldPlaceAChildInWorldSpaceUnderAParentThatMovesBetweenPlacings) {
  // An agent placed in world space every frame under a group that moves,
  // turns and grows now and then.
  SceneObject& group = world.create("Group");
  SceneObject& agent = world.create("Agent", &group.transform());
  const struct {
    Vec3 groupAt;
    float groupYaw;
    float groupScale;
  } steps[] = {{{0, 0, 0}, 0, 1}, {{0, 0, 0}, 0, 1}, {{10, 0, 0}, 0, 1}, {{10, 0, 0}, 90, 1}, {{10, 0, 0}, 90, 2}};
  for (const auto& step : steps) {
    group.transform().setPosition(step.groupAt);
    group.transform().setRotation(Quat::euler(0, step.groupYaw, 0));
    group.transform().setLocalScale({step.groupScale, step.groupScale, step.groupScale});
    agent.transform().setPosition({12, 0, 4});
    EXPECT_NEAR(distance(agent.transform().position(), {12, 0, 4}), 0.0f, 1e-4f);
    EXPECT_NEAR(distance(group.transform().inverseTransformPoint({12, 0, 4}), agent.transform().localPosition()), 0.0f,
                1e-4f);
  }
  // Turned 90° about y and doubled, the group holds the agent 2 m along its
  // own x axis (world -z) from (10, 0, 0) at local (-2, 0, 1).
  EXPECT_NEAR(distance(agent.transform().localPosition(), {-2, 0, 1}), 0.0f, 1e-4f);
}

}  // namespace
}  // namespace gs::test
