// [World][Door][DoorTrigger] Simple doors: how long a motion takes, which
// way they swing, that they end exactly at their pose; their trigger's
// locked and open texts and sound, a key picked up in the doorway, and the
// lock each mission starts with.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/prefs.h"
#include "engine/sound/sound_player.h"
#include "game/progress/preference_keys.h"
#include "game/world/door.h"
#include "game/world/door_trigger.h"
#include "game/world/mission_door_lock.h"
#include "tests/game/world/world_fixture.h"

namespace gs::test {
namespace {

class DoorTest : public WorldTest {
 protected:
  // The fields text is raw JSON members without a leading comma; an empty string leaves the
  // component at its defaults. The door is then looked up by the name Gate, so a test that builds
  // several renames each one before the next call.
  Door& makeDoor(const std::string& fields, float yaw = 0) {
    load(R"({"objects": [{"name": "Gate", "rotation": [0, )" + std::to_string(yaw) + R"(, 0],
      "components": [{"type": "Door")" + (fields.empty() ? "" : ", " + fields) + "}]}]}");
    return component<Door>("Gate");
  }
  // Frames until the door stands still; returns the seconds it moved.
  float runMotion(Door& door) {
    // The five-second cap means a door that never stops gives a result of about 5 instead of
    // hanging the test.
    float start = Time::time();
    while (door.moving() && Time::time() < start + 5) frames(1);
    return Time::time() - start;
  }
};

TEST_F(DoorTest, AMotionTakesOneOverSpeedSecondsAndEndsExactlyAtItsPose) {
  struct Row {
    bool rotating;
    float speed;
    float seconds;
  };
  // The time is one over the speed, turning or sliding alike: speed 2 takes 1 / 2 = 0.5 s and
  // speed 4 takes 0.25 s.
  const Row rows[] = {{true, 1, 1.0f}, {true, 2, 0.5f}, {false, 1, 1.0f}, {false, 4, 0.25f}};
  int n = 0;
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.rotating ? "rotating" : "sliding") + " at speed " + std::to_string(row.speed));
    Door& door = makeDoor(std::string(R"("IsRotatingDoor": )") + (row.rotating ? "true" : "false") +
                          R"(, "Speed": )" + std::to_string(row.speed));
    // Doors of earlier rows are not destroyed here, so the name Gate has to be freed for the next
    // lookup.
    door.gameObject().setName("Door " + std::to_string(n++));
    // An unturned door's right is +x, so this user on the z axis is on neither side of it; a
    // rotating door then takes the +90 swing.
    door.Open({0, 0, 0.1f});
    EXPECT_TRUE(door.IsOpen) << "open from the motion's first step";
    EXPECT_NEAR(runMotion(door), row.seconds, 1.5f * kFrame);
    if (row.rotating)
      EXPECT_NEAR(angle(door.transform().rotation(), Quat::euler(0, 90, 0)), 0.0f, 0.01f);
    else
      EXPECT_EQ(door.transform().position(), (Vec3{0, 0, -1.9f}));
    door.Close();
    EXPECT_FALSE(door.IsOpen);
    EXPECT_NEAR(runMotion(door), row.seconds, 1.5f * kFrame);
    EXPECT_NEAR(angle(door.transform().rotation(), Quat::identity()), 0.0f, 0.01f);
    // Both pose checks run for both kinds, so a sliding door must not have turned nor a rotating
    // one have shifted.
    EXPECT_EQ(door.transform().position(), Vec3{});
  }
}

TEST_F(DoorTest, SwingsAwayFromTheUserByWhichSideOfItsRightTheyStand) {
  struct Row {
    // The side is the sign of the user's offset along the door's right: (2, 0, -1) gives 2 x 0.866
    // + 1 x 0.5 = 2.23, its mirror image gives -2.23, and the door's own position gives 0, which
    // counts as the right.
    Vec3 user;
    // Final heading between 0 and 360 degrees: 30 + 90 = 120 for the right side, and 30 - 90 =
    // -60, read back as 300, for the left.
    float yaw;
  };
  // Turned 30 degrees, its right points along (cos 30, 0, -sin 30).
  const Row rows[] = {{{2, 0, -1}, 120}, {{-2, 0, 1}, 300}, {{0, 0, 0}, 120}};
  int n = 0;
  for (const Row& row : rows) {
    SCOPED_TRACE("user at " + std::to_string(row.user.x) + ", " + std::to_string(row.user.z));
    Door& door = makeDoor("", 30);
    door.gameObject().setName("Door " + std::to_string(n++));
    EXPECT_NEAR(door.StartRotation.y, 30.0f, 1e-3f);
    door.Open(row.user);
    runMotion(door);
    EXPECT_NEAR(door.transform().eulerAngles().y, row.yaw, 0.01f);
  }
}

TEST_F(DoorTest, ARequestToOpenWhileOpenOrCloseWhileClosedIsIgnored) {
  Door& door = makeDoor("");
  door.Close();
  EXPECT_FALSE(door.moving());
  door.Open({1, 0, 0});
  seconds(0.5f);
  // This user stands on the other side, so an accepted request would end at 270 degrees instead of
  // 90.
  door.Open({-1, 0, 0});
  runMotion(door);
  EXPECT_NEAR(door.transform().eulerAngles().y, 90.0f, 0.01f) << "the first opening went on";
}

TEST_F(DoorTest, TunablesOutOfTheirRangeAreRefusedWithTheFieldNamed) {
  struct Row {
    const char* component;
    const char* field;
  };
  // Each row is the body of one component with a single field out of range, and the field name
  // that the error text must contain.
  const Row rows[] = {{R"("type": "Door", "Speed": 0)", "Speed"},
                      {R"("type": "RaiseSpears", "step": 0)", "step"},
                      {R"("type": "SpearDamage", "damage": -1)", "damage"},
                      {R"("type": "InteractiveDoor", "_colliderLengthOpenScale": 0)", "_colliderLengthOpenScale"},
                      {R"("type": "InteractiveDoor", "_autoCloseDelay": [-1, 5])", "_autoCloseDelay"},
                      {R"("type": "LightCurves", "GraphTimeMultiplier": -1)", "GraphTimeMultiplier"},
                      {R"("type": "TimedDestruct", "_time": -2)", "_time"}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.component);
    std::string error = SceneLoader::loadSceneJson(
        world, Json::parse(std::string(R"({"objects": [{"name": "Thing", "components": [{)") + row.component + "}]}]}"),
        "bad.json");
    EXPECT_NE(error.find("bad.json"), std::string::npos) << error;
    EXPECT_NE(error.find(row.field), std::string::npos) << error;
    // The world is shared by the rows, so an object left behind by one would also be found by the
    // next.
    EXPECT_EQ(world.find("Thing"), nullptr) << "nothing of a refused scene stays";
  }
}

class DoorTriggerTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    // Both texts start switched off, so one that shows was switched on by the trigger. Speed 2
    // makes an opening last 0.5 s, well inside the one-second waits of the tests.
    load(R"({"objects": [
      {"id": "gate", "name": "Gate", "components": [{"type": "Door", "Speed": 2}]},
      {"id": "locked", "name": "Locked Text", "active": false},
      {"id": "open", "name": "Open Text", "active": false},
      {"name": "Doorway", "components": [
        {"type": "BoxCollider", "isTrigger": true, "size": [3, 2, 3]},
        {"type": "SoundPlayer", "id": "clip", "clip": "ui/victory"},
        {"type": "DoorTrigger", "Door": "gate", "DoorLockedText": "locked", "DoorOpenText": "open", "DoorClip": "clip"}]}]})");
    door = &component<Door>("Gate");
    clip = &component<SoundPlayer>("Doorway");
    locked = findInactive("Locked Text");
    open = findInactive("Open Text");
    // The trigger reaches to x = 1.5, so the character starts outside it and walkIn is a real
    // entry.
    player = &character({6, 0.9f, 0});
    frames(2);
  }
  // Visits the objects one by one to reach those that are switched off. The last match wins, and
  // the result is null when there is none.
  SceneObject* findInactive(const std::string& name) {
    SceneObject* found = nullptr;
    world.forEachObject([&](SceneObject& o) {
      if (o.name() == name) found = &o;
    });
    return found;
  }
  void walkIn() {
    // A jump rather than a walk. At x = 0.5 the character is inside the trigger and on the side of
    // the door's right, so the door ends at +90 degrees.
    player->transform().setPosition({0.5f, 0.9f, 0});
    frames(2);
  }
  void walkOut() {
    player->transform().setPosition({6, 0.9f, 0});
    frames(2);
  }
  void unlock(int value) { PlayerPrefs::SetInt(prefkey::kDoor, value); }

  Door* door = nullptr;
  SoundPlayer* clip = nullptr;
  SceneObject* locked = nullptr;
  SceneObject* open = nullptr;
  SceneObject* player = nullptr;
};

TEST_F(DoorTriggerTest, ALockedDoorShowsTheLockedTextAndStaysShut) {
  ASSERT_TRUE(locked && open);
  unlock(0);
  walkIn();
  EXPECT_TRUE(locked->activeSelf());
  EXPECT_FALSE(open->activeSelf());
  seconds(1);
  EXPECT_FALSE(door->IsOpen);
  EXPECT_FALSE(clip->isPlaying());
  walkOut();
  EXPECT_FALSE(locked->activeSelf());
}

TEST_F(DoorTriggerTest, AnUnlockedDoorOpensAwayFromTheCharacterAndSoundsOnlyWhenItOpens) {
  ASSERT_TRUE(locked && open);
  unlock(1);
  walkIn();
  EXPECT_TRUE(open->activeSelf());
  EXPECT_FALSE(locked->activeSelf());
  EXPECT_TRUE(clip->isPlaying());
  EXPECT_TRUE(door->IsOpen);
  seconds(1);
  // The character stood on the side the door's right points to.
  EXPECT_NEAR(door->transform().eulerAngles().y, 90.0f, 0.01f);
  walkOut();
  EXPECT_FALSE(open->activeSelf());
  // Stopped by hand, so that a playing clip after the second entry could only mean that it was
  // started again.
  clip->stop();
  walkIn();
  EXPECT_TRUE(open->activeSelf());
  EXPECT_FALSE(clip->isPlaying()) << "an open door makes no sound";
  walkOut();
  EXPECT_FALSE(open->activeSelf()) << "nothing closes it, and nothing is left on screen";
  EXPECT_TRUE(door->IsOpen);
}

TEST_F(DoorTriggerTest, TheKeyPickedUpInTheDoorwaySwapsTheTextAndOpensTheDoorThere) {
  ASSERT_TRUE(locked && open);
  unlock(0);
  walkIn();
  ASSERT_TRUE(locked->activeSelf());
  // The character is already inside, so no new entry announces the key; the trigger has to notice
  // the changed preference while it is occupied.
  unlock(1);
  frames(2);
  EXPECT_FALSE(locked->activeSelf());
  EXPECT_TRUE(open->activeSelf());
  EXPECT_TRUE(door->IsOpen);
  EXPECT_TRUE(clip->isPlaying());
  walkOut();
  EXPECT_FALSE(locked->activeSelf());
  EXPECT_FALSE(open->activeSelf());
}

TEST_F(DoorTriggerTest, OnlyACharacterOpensIt) {
  // With the lock off, a door that stays shut can only be due to what entered.
  unlock(1);
  SceneObject& crate = body("Crate", {6, 0.9f, 3});
  frames(1);
  crate.transform().setPosition({0, 0.9f, 0.5f});
  frames(3);
  EXPECT_FALSE(door->IsOpen);
  EXPECT_FALSE(open->activeSelf());
}

TEST_F(DoorTriggerTest, TheLockWrittenAtMissionStartReplacesTheLastMissionsKey) {
  unlock(1);
  // The value returned is also the one stored, and it overwrites the 1 left from before. Called
  // with 3 further down, it gives 1 and the next entry opens the door.
  EXPECT_EQ(LockDoorsAtMissionStart(0), 0);
  EXPECT_EQ(PlayerPrefs::GetInt(prefkey::kDoor), 0);
  walkIn();
  EXPECT_TRUE(locked->activeSelf());
  walkOut();
  EXPECT_EQ(LockDoorsAtMissionStart(3), 1);
  walkIn();
  EXPECT_TRUE(door->IsOpen);
}

}  // namespace
}  // namespace gs::test
