// [World][InteractiveDoor] Doors that open away from whoever walks into
// them, close after their delay, widen their collider while open, switch
// their contents mount, take over an interrupted motion without a jump, and
// answer the use action through the scene registry.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "game/ai/game_scene_manager.h"
#include "game/player/character_manager.h"
#include "game/world/interactive_door.h"
#include "tests/game/world/world_fixture.h"

namespace gs::test {
namespace {

// A door in the x-y plane: its trigger reaches a metre either side of the
// doorway, its leaf hangs from a hinge at x = -0.6 and turns 90 degrees.
std::string doorScene(const std::string& doorFields) {
  // The extra fields are raw JSON members without a leading comma. The leaf hangs 0.6 along x from
  // a hinge at -0.6, so when closed it is centred on the doorway. A 90 degree turn of the hinge
  // carries it to z = -0.6, and a turn of -90 to z = 0.6.
  return R"({"objects": [
    {"id": "door", "name": "Door", "layer": "Interactive", "components": [
      {"type": "BoxCollider", "isTrigger": true, "center": [0, 1, 0], "size": [1.2, 2, 2]},
      {"type": "InteractiveDoor", "_doors": [{"Transform": "hinge", "Rotation": [0, 90, 0]}],
       "_colliderLengthOpenScale": 2, "_contentsMount": "contents")" +
         (doorFields.empty() ? "" : ", " + doorFields) + R"(}],
     "children": [
      {"id": "hinge", "name": "Hinge", "position": [-0.6, 0, 0], "components": [
        {"type": "Rigidbody", "isKinematic": true, "useGravity": false}],
       "children": [{"id": "leaf", "name": "Leaf", "position": [0.6, 1, 0], "components": [
         {"type": "BoxCollider", "size": [1.2, 2, 0.05]}]}]},
      {"id": "contents", "name": "Contents", "position": [0, 0, -3], "children": [
        {"id": "shelf", "name": "Shelf", "components": [{"type": "BoxCollider", "isTrigger": true}]}]}]}]})";
}

class InteractiveDoorTest : public WorldTest {
 protected:
  // Replaces the cached pointers by looking the objects up by name, so a test that builds twice
  // destroys the first door before the second call. The frame at the end runs before a test reads
  // any state.
  void build(const std::string& fields = R"("_autoOpen": true)") {
    load(doorScene(fields));
    door = &component<InteractiveDoor>("Door");
    box = &component<BoxCollider>("Door");
    hinge = &named("Hinge").transform();
    shelf = &component<BoxCollider>("Shelf");
    frames(1);
  }
  // Folds the angle into the range around zero, so 270 degrees reads as -90 and a swing through
  // zero has no false jump of 360.
  float hingeYaw() const { return deltaAngle(0.0f, hinge->localEulerAngles().y); }
  // Runs frames until the door's motion ends, in the frame it ends in (at
  // most `limit` seconds). A motion's fraction is above 0 from its second frame on.
  void untilStill(float limit = 3.0f) {
    // The fraction is 0 both when a motion has just been asked for and when it has ended. A zero
    // therefore counts as the end only after a value above 0 was seen, either here or in the loop.
    bool started = door->normalizedTime() > 0;
    for (int i = 0; i < limit * 60; ++i) {
      frames(1);
      if (door->normalizedTime() > 0)
        started = true;
      else if (started)
        return;
    }
    ADD_FAILURE() << "the door is still moving";
  }

  InteractiveDoor* door = nullptr;
  BoxCollider* box = nullptr;
  Transform* hinge = nullptr;
  BoxCollider* shelf = nullptr;
};

TEST_F(InteractiveDoorTest, OpensAwayFromWhoeverWalksInAndWidensItsColliderToTheFarSide) {
  struct Row {
    bool twoWay;
    float fromZ;       // where the body walks in from
    float yaw;         // the leaf's turn when fully open
    // The box moves to the side away from the walker, whichever way the leaf turns: the one-way
    // door entered from behind swings its leaf to -z while its box goes to +2. At depth 4, a
    // centre of -2 covers z from -4 to 0.
    float colliderZ;   // the open box's centre
  };
  const Row rows[] = {
      {true, 2.5f, 90, -2},    // from the front: swings to the back
      {true, -2.5f, -90, 2},   // from behind: swings to the front
      {false, -2.5f, 90, 2},   // one-way: always the same way
      {false, 2.5f, 90, -2},
  };
  int n = 0;
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.twoWay ? "two-way" : "one-way") + ", from z " + std::to_string(row.fromZ));
    build(std::string(R"("_autoOpen": true, "_isTwoWay": )") + (row.twoWay ? "true" : "false"));
    EXPECT_EQ(door->GetText(), "Door: Press 'Use' to open");
    SceneObject& walker = body("Walker " + std::to_string(n++), {0, 0.9f, row.fromZ});
    frames(1);
    // A fifth of 2.5 is 0.5, inside a trigger that reaches 1 either side of the doorway.
    walker.transform().setPosition({0, 0.9f, row.fromZ * 0.2f});
    frames(2);
    ASSERT_TRUE(door->moving()) << "walking into the trigger opens the door";
    EXPECT_EQ(door->GetText(), "Door: Press 'Use' to close");
    EXPECT_FLOAT_EQ(box->size().z, 4.0f);
    EXPECT_FLOAT_EQ(box->center().z, row.colliderZ);
    untilStill();
    EXPECT_NEAR(angle(hinge->localRotation(), Quat::euler(0, row.yaw, 0)), 0.0f, 0.01f) << "exactly at its open pose";
    // The leaf ends up on the side away from the opener (or, one-way, behind the doorway).
    float leafZ = named("Leaf").transform().position().z;
    EXPECT_NEAR(std::fabs(leafZ), 0.6f, 1e-3f);
    EXPECT_EQ(leafZ < 0, row.yaw > 0);
    // The next build looks up its objects by the same names, so this door has to be gone first;
    // the frame lets the removal happen.
    world.destroy(&named("Door"));
    world.destroy(&walker);
    frames(1);
  }
}

TEST_F(InteractiveDoorTest, ClosesExactlyItsDelayAfterOpeningAndGivesBackItsCollider) {
  // A range with equal ends leaves 5 s as the one possible delay.
  build(R"("_autoOpen": true, "_autoClose": true, "_autoCloseDelay": [5, 5])");
  const Vec3 closedSize = box->size(), closedCenter = box->center();
  SceneObject& walker = body("Walker", {0, 0.9f, 2.5f});
  frames(1);
  walker.transform().setPosition({0, 0.9f, 0.4f});
  frames(2);
  // Leaves during the opening to a point beyond both the closed and the widened box, so nobody
  // stands in the trigger while the delay runs.
  walker.transform().setPosition({0, 0.9f, 6});
  ASSERT_GT(door->normalizedTime(), 0);
  untilStill();
  // The delay counts from the end of the opening, and untilStill returns in that very frame.
  const float openedAt = Time::time();
  while (!door->_isClosed && Time::time() < openedAt + 8) frames(1);
  // The flag turns true when the closing starts, not when the leaf is home, so the pose is checked
  // only after a further wait.
  ASSERT_TRUE(door->_isClosed);
  EXPECT_NEAR(Time::time() - openedAt, 5.0f, 1.5f * kFrame);
  EXPECT_FALSE(shelf->enabled()) << "the contents go as soon as it starts closing";
  EXPECT_FLOAT_EQ(box->size().z, 4.0f) << "still covering the leaf while it closes";
  seconds(1.6f);
  EXPECT_NEAR(angle(hinge->localRotation(), Quat::identity()), 0.0f, 0.01f);
  EXPECT_EQ(box->size(), closedSize);
  EXPECT_EQ(box->center(), closedCenter);
  EXPECT_FALSE(door->moving());
}

TEST_F(InteractiveDoorTest, ItsContentsWorkOnlyOnceItIsFullyOpen) {
  build(R"("_autoOpen": true)");
  EXPECT_FALSE(shelf->enabled()) << "a closed cupboard's contents are out of reach";
  SceneObject& walker = body("Walker", {0, 0.9f, 2.5f});
  frames(1);
  walker.transform().setPosition({0, 0.9f, 0.4f});
  // Ends part way through the swing, when the door already counts as open but its contents must
  // still be off.
  seconds(0.75f);
  EXPECT_FALSE(shelf->enabled()) << "half open";
  untilStill();
  EXPECT_TRUE(shelf->enabled());
}

TEST_F(InteractiveDoorTest, ABodyWalkingInWhileItClosesReopensItFromWhereItIsWithoutAJump) {
  build(R"("_autoOpen": true, "_autoClose": true, "_autoCloseDelay": [0.5, 0.5])");
  SceneObject& walker = body("Walker", {0, 0.9f, 2.5f});
  frames(1);
  walker.transform().setPosition({0, 0.9f, 0.4f});
  frames(2);
  walker.transform().setPosition({0, 0.9f, 6});
  untilStill();
  while (!door->_isClosed) frames(1);
  while (door->normalizedTime() < 0.5f) frames(1);
  const float halfClosed = hingeYaw();
  // The two bounds make sure that the leaf was caught in mid-swing; near either end a jump to that
  // pose would be too small to notice.
  ASSERT_GT(halfClosed, 20.0f);
  ASSERT_LT(halfClosed, 70.0f);
  // Back in from behind: a two-way door now swings the other way.
  walker.transform().setPosition({0, 0.9f, -0.4f});
  // From a leaf at 45 degrees, a snap to the open or the closed pose before turning back would be
  // a single step of 45, far above the limit of 5.
  float last = halfClosed, biggestStep = 0;
  for (int i = 0; i < 2 * 60; ++i) {
    frames(1);
    biggestStep = std::max(biggestStep, std::fabs(hingeYaw() - last));
    last = hingeYaw();
    if (i == 0) {
      EXPECT_FALSE(door->_isClosed) << "reopening at once";
    }
    if (door->normalizedTime() == 0) break;
  }
  EXPECT_EQ(door->normalizedTime(), 0.0f) << "fully open again";
  EXPECT_LT(biggestStep, 5.0f) << "the leaf moves on from where it stood, a few degrees a frame";
  EXPECT_NEAR(angle(hinge->localRotation(), Quat::euler(0, -90, 0)), 0.0f, 0.01f);
}

TEST_F(InteractiveDoorTest, NeitherTriggersNorItsOwnLeavesOpenIt) {
  build(R"("_autoOpen": true)");
  SceneObject& sense = world.create("Zombie Senses");
  sense.transform().setPosition({0, 1, 8});
  // A moving body whose collider is itself a trigger. The door's own leaf needs no set-up, as it
  // lies inside the door's trigger from the start.
  sense.addComponent<SphereCollider>().setIsTrigger(true);
  sense.addComponent<Rigidbody>().setIsKinematic(true);
  frames(2);
  sense.transform().setPosition({0, 1, 0.5f});
  seconds(0.5f);
  EXPECT_TRUE(door->_isClosed);
  EXPECT_FALSE(door->moving());
  EXPECT_FLOAT_EQ(hingeYaw(), 0.0f);
}

TEST_F(InteractiveDoorTest, ADoorSetOpenStartsInItsOpenPoseWithTheLongerCollider) {
  // Nobody opened this door, so it takes the pose and collider of one opened from the front: +90
  // degrees and a centre of -2.
  build(R"("_isClosed": false)");
  EXPECT_NEAR(angle(hinge->localRotation(), Quat::euler(0, 90, 0)), 0.0f, 0.01f);
  EXPECT_FLOAT_EQ(box->size().z, 4.0f);
  EXPECT_FLOAT_EQ(box->center().z, -2.0f);
  EXPECT_TRUE(shelf->enabled());
  EXPECT_EQ(door->GetText(), "Door: Press 'Use' to close");
}

TEST_F(InteractiveDoorTest, ALeafWithoutItsObjectIsSkippedAndADoorWithoutABoxStillSwings) {
  // The entry without an object comes first, so skipping it must not keep the post after it from
  // turning.
  load(R"({"objects": [{"name": "Gate", "components": [
      {"type": "SphereCollider", "isTrigger": true, "radius": 1.5},
      {"type": "InteractiveDoor", "_autoOpen": true, "_doors": [{"Transform": null, "Rotation": [0, 45, 0]},
                                                                 {"Transform": "post", "Rotation": [0, 90, 0]}]}],
    "children": [{"id": "post", "name": "Post", "components": [{"type": "Rigidbody", "isKinematic": true}]}]}]})");
  // This scene does not go through build, so the box, hinge and shelf pointers stay null;
  // untilStill needs the door alone.
  door = &component<InteractiveDoor>("Gate");
  frames(1);
  SceneObject& walker = body("Walker", {0, 0.9f, 4});
  frames(1);
  walker.transform().setPosition({0, 0.9f, 1});
  frames(2);
  untilStill();
  EXPECT_NEAR(angle(named("Post").transform().localRotation(), Quat::euler(0, 90, 0)), 0.0f, 0.01f);
  // The open length scale applies to a box, so the sphere keeps its radius.
  EXPECT_FLOAT_EQ(component<SphereCollider>("Gate").radius(), 1.5f);
}

TEST_F(InteractiveDoorTest, TheUseActionFindsTheDoorByItsColliderAndOpensAndClosesIt) {
  // The registry exists before the door is built, so the door can be found in it by its collider's
  // id afterwards.
  world.create("Game Scene Manager").addComponent<GameSceneManager>();
  build("");
  auto* registry = GameSceneManager::instance();
  ASSERT_NE(registry, nullptr);
  EXPECT_EQ(registry->GetInteractiveItem<InteractiveDoor>(box->id()), door);
  EXPECT_EQ(registry->GetInteractiveItem(box->id())->priority(), 0);

  SceneObject& user = world.create("User");
  // Behind the door and outside its trigger, which ends at z = -1. The opening comes from
  // Activate, and the swing of -90 from where the user stands.
  user.transform().setPosition({0, 0.9f, -1.5f});
  user.addComponent<CapsuleCollider>();
  auto& player = user.addComponent<CharacterManager>();
  frames(1);
  door->Activate(nullptr);
  EXPECT_FALSE(door->moving()) << "nobody to open it";
  door->Activate(&player);
  untilStill();
  EXPECT_NEAR(angle(hinge->localRotation(), Quat::euler(0, -90, 0)), 0.0f, 0.01f) << "away from the user behind it";
  door->Activate(&player);
  EXPECT_TRUE(door->_isClosed);
  untilStill();
  EXPECT_NEAR(angle(hinge->localRotation(), Quat::identity()), 0.0f, 0.01f);
}

}  // namespace
}  // namespace gs::test
