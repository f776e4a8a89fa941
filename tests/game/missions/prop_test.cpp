// [Missions][Props] The time bomb defused by looking at it from close by
// (and only that bomb, and only within reach), and the hostage who follows
// the player to the safe spot in the test town and whose death ends the
// mission.
#include <gtest/gtest.h>

#include "engine/core/scene_loader.h"
#include "engine/render/text_mesh.h"
#include "game/missions/hostage.h"
#include "game/missions/quest_manager.h"
#include "game/missions/time_bomb.h"
#include "game/progress/player_pref.h"
#include "mission_fixture.h"

namespace gs::test {
namespace {

// The camera looks along +z; the first bomb's front is 4.9 m ahead, its
// centre 5.9 m away; a second bomb stands to the side.
constexpr const char* kBombScene = R"({"objects": [
  {"id": "cam", "name": "Weapon Camera", "components": [{"type": "Camera"}]},
  {"id": "bomb", "name": "Bomb", "tag": "timeBomb", "position": [0, 0, 5.9], "components": [
    {"type": "BoxCollider", "size": [2, 2, 2]},
    {"type": "TimeBomb", "TxtTimeBump": "clock", "Bar": "bar", "TxtDiffuse": "defused", "SparkEffect": "sparks"}],
    "children": [
      {"id": "clockObject", "name": "Clock", "components": [{"type": "TextMesh", "id": "clock"}]},
      {"id": "barObject", "name": "Bar", "components": [{"type": "TextMesh", "id": "bar", "text": "------"}]},
      {"id": "defused", "name": "Defused", "active": false},
      {"id": "sparks", "name": "Sparks", "active": false}]},
  {"id": "other", "name": "Other Bomb", "tag": "timeBomb", "position": [30, 0, 0], "components": [
    {"type": "BoxCollider", "size": [2, 2, 2]}, {"type": "TimeBomb"}]}
]})";

class BombTest : public MissionTest {
 protected:
  void SetUp() override {
    ASSERT_EQ(SceneLoader::loadSceneJson(world, Json::parse(kBombScene), "bomb.json"), "");
    step();
  }
  TimeBomb& bomb(const char* name = "Bomb") const { return *object(name).getComponent<TimeBomb>(); }
  std::string bar() const { return object("Bar").getComponent<TextMesh>()->text; }
  void cameraAt(Vec3 at, float yaw = 0) {
    object("Weapon Camera").transform().setPositionAndRotation(at, Quat::euler(0, yaw, 0));
  }
};

TEST_F(BombTest, LookingAtTheBombFromCloseByDefusesIt) {
  stepSeconds(0.1f);
  EXPECT_EQ(object("Clock").getComponent<TextMesh>()->text, "00:00") << "no bomb time given: the clock has run out";
  stepSeconds(1.6f);
  EXPECT_EQ(bar(), "---");
  EXPECT_TRUE(bomb().IsStartDufusingBomp);
  EXPECT_FALSE(bomb("Other Bomb").IsStartDufusingBomp) << "only the bomb looked at is defused";
  stepSeconds(1.5f);
  EXPECT_TRUE(bomb().IsDifuseBump);
  EXPECT_EQ(object("Clock").getComponent<TextMesh>()->text, "STOP");
  EXPECT_TRUE(object("Sparks").activeSelf());
  EXPECT_EQ(PlayerPref::ExtraTask_achivement, 1);
  stepSeconds(2.1f);
  EXPECT_TRUE(object("Defused").activeSelf());
  EXPECT_FALSE(object("Sparks").activeSelf());
}

TEST_F(BombTest, LookingAwayOrSteppingBackPausesTheDefuseWhichThenResumes) {
  stepSeconds(1.6f);
  ASSERT_EQ(bar(), "---");
  cameraAt({0, 0, 0}, 180);  // at the sky behind: the ray hits nothing, the defuse goes on
  stepSeconds(0.2f);
  EXPECT_TRUE(bomb().IsStartDufusingBomp);
  cameraAt({0, 0, -1.5f}, 180);  // stepping back out of reach stops it whatever the ray sees
  step();
  EXPECT_FALSE(bomb().IsStartDufusingBomp);
  const float left = bomb().defusetime;
  stepSeconds(2.0f);
  EXPECT_EQ(bomb().defusetime, left) << "the progress holds while out of reach";
  EXPECT_FALSE(bomb().IsDifuseBump);
  cameraAt({0, 0, 0}, 0);
  stepSeconds(left * 0.5f + 0.2f);  // a resumed defuse lasts half a second per unit left
  EXPECT_TRUE(bomb().IsDifuseBump) << "it finishes from where it stopped";
}

TEST(BombText, TheClockAndTheBar) {
  EXPECT_EQ(bombClockText(125.5f), "02:05");
  EXPECT_EQ(bombClockText(0.0f), "00:00");
  EXPECT_EQ(bombClockText(-3.0f), "00:00");
  EXPECT_STREQ(defuseBarText(6), "------");
  EXPECT_STREQ(defuseBarText(1), "-");
  EXPECT_STREQ(defuseBarText(0), "");
  EXPECT_EQ(defuseBarText(7), nullptr);
}

class HostageTest : public MissionTest {
 protected:
  Hostage& hostage() const { return *world.findObjectOfType<Hostage>(); }
  SceneObject& player() const { return *world.findWithTag("Player"); }
};

TEST_F(HostageTest, TheHostageFollowsThePlayerToTheSafeSpot) {
  playMission(3);
  QuestManager* quests = world.findObjectOfType<QuestManager>();
  ASSERT_TRUE(quests);
  ASSERT_EQ(quests->quest.questEvents.size(), 1u);
  QuestEvent& rescue = *quests->quest.questEvents[0];
  EXPECT_EQ(rescue.name, "Rescue Person 1");
  stepSeconds(1.0f);
  EXPECT_EQ(hostage().behavior, "default") << "the hostage waits for the player";
  player().transform().setPosition(hostage().transform().position() + Vec3{1, 0.95f, 0});
  ASSERT_TRUE(stepUntil([&] { return rescue.status == QuestEvent::EventStatus::DONE; }, 60.0f))
      << "the hostage is " << hostage().TargetDistance << " m from the safe spot";
  EXPECT_TRUE(PlayerPref::QuestCompleted);
  EXPECT_LT(hostage().TargetDistance, 3.5f);
}

TEST_F(HostageTest, TheHostagesDeathEndsTheMission) {
  playMission(5);
  hostage().Die();
  stepSeconds(1.5f);
  EXPECT_FALSE(PlayerPref::IsGameOver);
  stepSeconds(1.0f);
  EXPECT_TRUE(PlayerPref::IsGameOver) << "two seconds after the hostage died";
}

}  // namespace
}  // namespace gs::test
