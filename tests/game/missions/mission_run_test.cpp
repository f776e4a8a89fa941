// [Missions][Content] The shipped mission run in the test town: each
// mission puts the player and its zombies where its row says, every death
// reaches the kill count and the statistics once, a won mission leads to the
// next one and a lost one is played again in the same scene, the pause
// button pauses, the introduction leads into the mission, and places the
// scene lacks are reported without losing the mission.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/paths.h"
#include "engine/core/prefs.h"
#include "engine/core/scene_loader.h"
#include "engine/input/input.h"
#include "engine/nav/navigation_system.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/ui/text.h"
#include "game/ai/ai_waypoint_network.h"
#include "game/ai/ai_zombie_state_machine.h"
#include "game/ads/admob_manager.h"
#include "game/menus/loading.h"
#include "game/missions/all_mission_info.h"
#include "game/missions/compass.h"
#include "game/missions/gp_flags.h"
#include "game/missions/mission_setup.h"
#include "game/periphery/flythrough_camera_controller.h"
#include "game/missions/mission_start.h"
#include "game/missions/mission_table.h"
#include "game/missions/quest_flags.h"
#include "game/missions/target.h"
#include "game/missions/typewriter.h"
#include "game/player/character_manager.h"
#include "game/progress/game_controller.h"
#include "game/progress/player_pref.h"
#include "game/progress/preference_keys.h"
#include "mission_fixture.h"
#include "tests/support/test_files.h"

namespace gs::test {
namespace {

// The table is loaded on the first call and kept for the rest of the process, so the returned
// reference stays valid across scene loads. n must be 0 to 13: outside that range the table
// answers null, which is dereferenced here.
const MissionRow& rowOf(int n) {
  static MissionTablePtr table = MissionTable::load("missions");
  return *table->mission(n);
}

// Gives the first body part with the tag, passing over empty references. When none matches, the
// failure is recorded without ending the test and null comes back, so a caller has to check before
// using the result.
Rigidbody* partTagged(AIZombieStateMachine& z, const char* tag) {
  for (const Ref<Rigidbody>& part : z.bodyParts())
    if (Rigidbody* body = part.get(); body && body->gameObject().compareTag(tag)) return body;
  ADD_FAILURE() << "the zombie has no " << tag;
  return nullptr;
}

// A shot to the head: the zombie falls and, with no health left, dies.
void killZombie(AIZombieStateMachine& z) {
  // The null check matters because partTagged carries on after a missing part. The 1000 damage
  // kills a zombie that is still standing, where the head gives no bonus; the counting test needs
  // just 5 once one is lying down.
  if (Rigidbody* head = partTagged(z, "Head")) z.TakeDamage(head->position(), {0, 0, -1}, 1000, head, 0);
}

// The helpers look their objects up in the world on each call and hold no pointers. A restart or
// the next mission loads the scene again, which replaces the player, the zombies and the set-up,
// so anything fetched before such a load must be fetched again.
class MissionRunTest : public MissionTest {
 protected:
  MissionSetup& setup() const { return *world.findObjectOfType<MissionSetup>(); }
  std::vector<AIZombieStateMachine*> livingZombies() const {
    std::vector<AIZombieStateMachine*> out;
    for (AIZombieStateMachine* z : world.findObjectsOfType<AIZombieStateMachine>())
      if (z->health() > 0) out.push_back(z);
    return out;
  }
  // The living are listed afresh for each kill, since the last one has just dropped out and a wave
  // may have added others. The step after each shot gives its death a frame of its own. The
  // assertion inside leaves just this helper: the calling test runs on, and its later checks fail.
  void killZombies(int n) {
    for (int i = 0; i < n; ++i) {
      std::vector<AIZombieStateMachine*> living = livingZombies();
      ASSERT_FALSE(living.empty()) << "no zombie left to kill";
      killZombie(*living.front());
      step();
    }
  }
  Vec3 playerPosition() const { return world.findObjectOfType<CharacterManager>()->transform().position(); }
  // Steps through the win's two seconds and the last kill's slow motion.
  bool waitForResult() {
    // The eight seconds are an upper limit of about 480 frames, and stepping stops on the first
    // frame that shows the result.
    return stepUntil([&] { return gp().resultShown(); }, 8.0f);
  }
};

TEST_F(MissionRunTest, EachMissionPutsThePlayerAndItsZombiesWhereItsRowSays) {
  // Missions 0 and 4 are won by kills alone, while 9, being odd, asks for more. Each round loads
  // over the previous scene in the same world, so everything below is looked up again per mission.
  for (int n : {0, 4, 9}) {
    SCOPED_TRACE("mission " + std::to_string(n));
    const MissionRow& row = rowOf(n);
    playMission(n);
    step(2);
    EXPECT_EQ(PlayerPref::TotalEnemyToBeKilled, row.kills);
    EXPECT_EQ(QuestFlags::ZombieKilledMission, row.killsOnly);

    SceneObject& start = object(row.start);
    Vec3 at = playerPosition();
    // Height is left out of the comparison: the player's own position need not lie at the level of
    // the start marker. On the ground 5 cm are allowed.
    EXPECT_NEAR(at.x, start.transform().position().x, 0.05f);
    EXPECT_NEAR(at.z, start.transform().position().z, 0.05f);
    // The difference is taken as an angle so that the wrap at 360 does no harm: 359.8 against 0.1
    // degrees is 0.3 apart and passes, where plain subtraction would give 359.7.
    EXPECT_NEAR(deltaAngle(world.findObjectOfType<CharacterManager>()->transform().eulerAngles().y,
                           start.transform().eulerAngles().y), 0.0f, 0.5f) << "the player faces the start's way";

    const auto& zombies = setup().spawned();
    // The spawned list holds the zombies of later waves too, including those still inactive, so
    // its size is the row's full total even when few are on the street.
    EXPECT_EQ(static_cast<int>(zombies.size()), row.zombies());
    const AIWaypointNetwork* route = object(row.patrol).getComponent<AIWaypointNetwork>();
    for (const auto& z : zombies) {
      ASSERT_TRUE(z);
      EXPECT_EQ(z->waypointNetwork(), route);
      bool inAnArea = false;
      for (const MissionSpawn& s : row.spawns) {
        Transform& area = object(s.area).transform();
        // In the area's local space its edges lie at 1 and -1 whatever its scale or rotation. With
        // a scale of 3, a zombie 3.1 m from the centre along an axis has a local 1.03 and passes;
        // at 3.3 m it is 1.1 and fails.
        Vec3 local = area.inverseTransformPoint(z->transform().position());
        inAnArea = inAnArea || (std::fabs(local.x) <= 1.05f && std::fabs(local.z) <= 1.05f);
      }
      EXPECT_TRUE(inAnArea) << "each zombie comes out in one of the mission's spawn areas";
    }
    int active = 0;
    // Each true adds one, so this counts the zombies that are out at the start. In a mission with
    // waves that is the first spawn entry's number alone.
    for (const auto& z : zombies) active += z->gameObject().activeInHierarchy();
    EXPECT_EQ(active, row.waves ? row.spawns.front().zombies : row.zombies()) << "waves come out one by one";
    EXPECT_EQ(world.findObjectOfType<Target>() != nullptr, row.waves);

    CompassController* pointer = world.findObjectOfType<CompassController>();
    ASSERT_TRUE(pointer);
    ASSERT_TRUE(pointer->target);
    // The pointer shows the current objective, which stands at the row's place.
    SceneObject* place = world.find(row.objective);
    // A failed assertion here ends the whole test, not just this round, so later missions in the
    // list go unchecked. It has to come before the distance, which dereferences the place.
    ASSERT_TRUE(place) << row.objective;
    EXPECT_LT(distance(pointer->target->transform().position(), place->transform().position()), 0.1f)
        << pointer->target->name() << " is not at " << row.objective;
  }
}

TEST_F(MissionRunTest, EveryDeathIsCountedOnceWithItsStatistics) {
  playMission(0);
  step(5);
  // The three deaths fall within eight frames of the load, while the introduction is still up: the
  // skip test finds the mission not yet started after ten. Deaths therefore count before the
  // mission has begun.
  killZombies(3);
  EXPECT_EQ(PlayerPref::ZombieKilled, 3);
  // The label reads kills made over kills asked for, and mission 0 asks for 10.
  EXPECT_EQ(gp().GPMain.TxtKill->getText(), "3/10");
  EXPECT_EQ(PlayerPrefs::GetInt(prefkey::kTotalEnemiesKillsInAllMissions), 3);
  EXPECT_EQ(PlayerPrefs::GetInt(prefkey::totalEnemiesKillsByWeapon("Gun")), 3) << "the pistol in hand";
  EXPECT_EQ(PlayerPrefs::GetInt(prefkey::totalShots("HeadShot")), 0) << "standing zombies' heads count no head shot";
  // Legs first: the zombie falls; then the head of the one lying there.
  AIZombieStateMachine* fallen = livingZombies().front();
  Rigidbody* legs = partTagged(*fallen, "Lower Body");
  // Five damage to the legs brings the zombie down but leaves it alive. The step after it lets the
  // fall take effect before the head is hit, as a head shot counts on a lying zombie and not on a
  // standing one.
  fallen->TakeDamage(legs->position(), {0, 0, -1}, 5, legs, 0);
  step();
  Rigidbody* head = partTagged(*fallen, "Head");
  // The same 5 damage now kills: the count goes from 3 to 4 below.
  fallen->TakeDamage(head->position(), {0, 0, -1}, 5, head, 0);
  step();
  EXPECT_EQ(PlayerPref::HeadShoot, 1);
  EXPECT_EQ(PlayerPrefs::GetInt(prefkey::totalShots("HeadShot")), 1) << "the head shot reaches its statistic";
  EXPECT_EQ(PlayerPref::ZombieKilled, 4);
  // A death announced again counts no more.
  for (AIZombieStateMachine* z : world.findObjectsOfType<AIZombieStateMachine>())
    if (z->health() <= 0) z->OnDeath.invoke(z);
  // Invoking the event again on the dead must leave both the run's counter and the stored
  // statistic at 4, so the count has to remember which zombies it has already taken in.
  EXPECT_EQ(PlayerPref::ZombieKilled, 4);
  EXPECT_EQ(PlayerPrefs::GetInt(prefkey::kTotalEnemiesKillsInAllMissions), 4);
}

TEST_F(MissionRunTest, AWonMissionIsSavedAndLeadsToTheNextMissionInTheSameScene) {
  playMission(0);
  step(5);
  // Ten kills are what mission 0 asks for, and as an even mission it needs nothing else to be won.
  killZombies(10);
  ASSERT_TRUE(waitForResult());
  EXPECT_TRUE(object("Mission Complete Panel").activeSelf());
  // Exactly one line shows that the win was handled once, though frames go on passing while the
  // result is awaited.
  EXPECT_EQ(logCount("Level Completed Sir...."), 1);
  GameController* gc = controller();
  ASSERT_TRUE(gc);
  // Levels are indexed like missions, from 0, so winning mission 0 unlocks entry 1.
  EXPECT_TRUE(gc->levels[1]);
  EXPECT_EQ(gc->TotalZombieKilled, 10);
  EXPECT_EQ(gc->coinMoney, 32);

  press("Next Mission");
  // The button starts a load that is carried out over the following frames, so the new scene is
  // looked at after three of them.
  step(3);
  EXPECT_EQ(world.activeScene().name(), "MissionTest");
  EXPECT_EQ(PlayerPref::MissionNo, 1);
  EXPECT_EQ(PlayerPref::TotalEnemyToBeKilled, rowOf(1).kills);
  EXPECT_EQ(PlayerPref::ZombieKilled, 0);
  EXPECT_FALSE(PlayerPref::IsGameOver);
  EXPECT_FALSE(object("Mission Intro").activeSelf()) << "the next mission has no menus' introduction";
  EXPECT_TRUE(GP_manager::isGameStarted);
  Vec3 at = playerPosition();
  EXPECT_NEAR(at.x, object(rowOf(1).start).transform().position().x, 0.05f);
  EXPECT_EQ(static_cast<int>(setup().spawned().size()), rowOf(1).zombies());
  // The pointer was taken before the load. Equality shows that the same holder was carried over,
  // not that a new one read the save back.
  EXPECT_EQ(controller(), gc) << "the progress holder lives on";
}

TEST_F(MissionRunTest, ALostMissionIsPlayedAgainFromTheGameOverScreen) {
  playMission(2);
  step(5);
  killZombies(2);
  CharacterManager* player = world.findObjectOfType<CharacterManager>();
  // The damage is far beyond the player's health of about 100, so a single hit is enough. The game
  // over flag follows some frames later, hence the wait.
  player->TakeDamage(1e7f, false, false);
  ASSERT_TRUE(stepUntil([&] { return PlayerPref::IsGameOver; }, 3.0f));
  EXPECT_TRUE(object("Game Over Panel").activeSelf());
  EXPECT_EQ(logCount("Level Failed  Boos...."), 1);
  // The two kills made before the death are dropped here, while the won mission above adds its ten
  // to the same total.
  EXPECT_EQ(controller()->TotalZombieKilled, 0) << "lifetime kills come with a win";

  press("Restart");
  step(3);
  EXPECT_EQ(world.activeScene().name(), "MissionTest");
  EXPECT_EQ(PlayerPref::MissionNo, 2);
  EXPECT_EQ(PlayerPref::ZombieKilled, 0);
  EXPECT_EQ(world.time().timeScale, 1.0f);
  EXPECT_TRUE(object("Mission Restarted").activeInHierarchy()) << "the restart is noted on the task banner";
  EXPECT_FALSE(object("Mission Intro").activeSelf());
  // The full number is alive again, including the two killed before the restart.
  EXPECT_EQ(static_cast<int>(livingZombies().size()), rowOf(2).zombies());
  // The player is looked up anew because the earlier pointer belongs to the scene that the restart
  // replaced.
  EXPECT_GT(world.findObjectOfType<CharacterManager>()->_health, 99.0f);
}

TEST_F(MissionRunTest, ThePauseButtonStopsTheMissionAndResumeGoesOn) {
  playMission(2);
  step(5);
  press("Pause Button");
  step(20);
  EXPECT_TRUE(PlayerPref::IsGamePause);
  EXPECT_TRUE(object("Pause Panel").activeSelf());
  EXPECT_EQ(world.time().timeScale, 0.0f);
  // Frames still run while the time scale is 0, so the mission clock must be exactly equal after
  // 60 of them, not merely close.
  float clock = GP_manager::timer;
  step(60);
  EXPECT_EQ(GP_manager::timer, clock);
  press("Resume");
  // Half a second is given for the panel to slide out, since it is switched off at the end of that
  // movement and not on the press.
  step(30);
  EXPECT_FALSE(PlayerPref::IsGamePause);
  EXPECT_FALSE(object("Pause Panel").activeSelf()) << "the panel slides away";
  EXPECT_EQ(world.time().timeScale, 1.0f);
  step(30);
  EXPECT_GT(GP_manager::timer, clock);
}

TEST_F(MissionRunTest, TheBriefingTypesTheMissionAndLeadsIntoIt) {
  playMission(2);
  EXPECT_TRUE(object("Briefing").activeSelf());
  EXPECT_FALSE(object("First Mission Info").activeSelf());
  EXPECT_FALSE(GP_manager::isGameStarted) << "the zombies wait for the briefing";
  // And so does the player: no walking among zombies that cannot answer.
  Vec3 before = playerPosition();
  // The stick is held fully forward for half a second and then released. Without the release the
  // push would last into the mission and spoil the second measurement.
  Input::current().moveStick("Joystick", {0, 1});
  step(30);
  Input::current().releaseStick("Joystick");
  EXPECT_NEAR(distance(playerPosition(), before), 0.0f, 0.01f);
  // The index leaves 0 once the typing is through, which is why all three lines can be compared in
  // full straight afterwards. The mission itself starts a little later, within the next three
  // seconds.
  ASSERT_TRUE(stepUntil([&] { return object("Location").getComponent<Typewriter>()->detailsTypingIndex > 0; }, 10));
  EXPECT_EQ(text("Name"), "Mission: " + rowOf(2).name);
  EXPECT_EQ(text("Date"), "Date: " + rowOf(2).date);
  EXPECT_EQ(text("Location"), "Location: " + rowOf(2).location);
  EXPECT_FALSE(GP_manager::isGameStarted);
  ASSERT_TRUE(stepUntil([&] { return GP_manager::isGameStarted; }, 3));
  EXPECT_FALSE(object("Mission Intro").activeSelf());
  before = playerPosition();
  Input::current().moveStick("Joystick", {0, 1});
  step(30);
  Input::current().releaseStick("Joystick");
  // The same half second of stick that moved the player less than 1 cm during the briefing must
  // now carry them over a metre.
  EXPECT_GT(distance(playerPosition(), before), 1.0f) << "the player walks once the mission begins";
  EXPECT_TRUE(object("Task Banner").activeSelf());
  EXPECT_EQ(text("Task Banner"), rowOf(2).task);
}

TEST_F(MissionRunTest, TheFirstMissionsInformationCanBeSkippedStraightIntoTheMission) {
  playMission(0);
  step(10);
  EXPECT_TRUE(object("First Mission Info").activeSelf());
  EXPECT_FALSE(GP_manager::isGameStarted);
  press("Skip");
  step(2);
  EXPECT_TRUE(GP_manager::isGameStarted);
  EXPECT_FALSE(object("Mission Intro").activeSelf());
  // These 960 frames give any timer left over from the introduction time to fire. It would show as
  // an active briefing or as a typing index above 0.
  stepSeconds(16);
  EXPECT_FALSE(object("Briefing").activeSelf()) << "a skipped introduction does not come back";
  // The argument takes in inactive objects, which is needed because the introduction has been
  // switched off.
  EXPECT_EQ(world.findObjectOfType<Typewriter>(true)->detailsTypingIndex, 0);
}

// The camera flies in over the town before the first mission only, and
// gives the view back to the player's camera (at its own far clip) when it
// lands or when the briefing is skipped mid-flight.
TEST_F(MissionRunTest, TheTownFlightComesBeforeTheFirstMissionOnlyAndEndsWithItsStart) {
  // Found by name on each call because the flight's object goes away when it ends, so null is the
  // sign that no flight is running. The camera is looked up the same way, as each playMission
  // brings a new one.
  const auto flight = [&] { return world.find("Town Flight"); };
  const auto playerCamera = [&] { return world.find("Main Camera")->getComponent<Camera>(); };
  const auto playerFarClip = [&] { return playerCamera()->farClipPlane; };
  playMission(1);
  step(10);
  EXPECT_EQ(flight(), nullptr) << "no flight before mission 1";
  // Copied from a mission without a flight, where nothing has changed the mask. It is the
  // reference for both ways the flight can end.
  const LayerMask playerLayers = playerCamera()->cullingMask;

  playMission(0);
  step(10);
  ASSERT_NE(flight(), nullptr);
  EXPECT_EQ(playerCamera()->cullingMask.value, 0) << "under the flight the player's camera draws nothing";
  // One second more than the flight's own length, so the check follows if that constant is
  // changed.
  stepSeconds(FlythroughCameraController::kFlightSeconds + 1.0f);
  EXPECT_EQ(flight(), nullptr) << "the flight ends by itself";
  EXPECT_FLOAT_EQ(playerFarClip(), 300.0f);
  EXPECT_EQ(playerCamera()->cullingMask, playerLayers) << "and the player's view is back";

  // Mission 0 is loaded a second time because the first flight has already landed, and the skip
  // must come while one is in the air.
  playMission(0);
  step(10);
  ASSERT_NE(flight(), nullptr);
  press("Skip");
  step(2);
  EXPECT_TRUE(GP_manager::isGameStarted);
  EXPECT_EQ(flight(), nullptr) << "a skipped briefing ends the flight";
  EXPECT_FLOAT_EQ(playerFarClip(), 300.0f);
  EXPECT_EQ(playerCamera()->cullingMask, playerLayers);
}

TEST_F(MissionRunTest, AfterTheLastMissionTheWayGoesOnFromLevelSelection) {
  playMission(13);
  step(5);
  // Mission 13 is odd, so kills alone do not win it. The quest flag is set by hand in place of
  // playing the objective, and the kills then complete the mission.
  PlayerPref::QuestCompleted = true;
  killZombies(rowOf(13).kills);
  ASSERT_TRUE(waitForResult());
  press("Next Mission");
  step(3);
  EXPECT_EQ(world.activeScene().name(), "SelectLevel");
}

// Mission 0 wants Start_Residential, Patrol_Residential and Spawn_Residential_0, none of which is
// here; another start and its second spawn area are. The ground is 0.4 thick and centred at -0.2,
// so its top lies at height 0.
constexpr const char* kBareTown = R"({"objects": [
  {"id": "ground", "name": "Ground", "position": [0, -0.2, 0],
   "components": [{"type": "BoxCollider", "size": [60, 0.4, 60]}]},
  {"id": "park", "name": "Start_Park", "position": [10, 0, 5], "rotation": [0, 90, 0]},
  {"id": "spawn", "name": "Spawn_Residential_1", "position": [-10, 0, -10], "scale": [3, 1, 3]},
  {"template": "mission_run", "id": "mission"}
]})";

TEST_F(MissionRunTest, PlacesTheSceneLacksAreReportedAndTheMissionStillPlays) {
  // The mission is chosen before the scene is loaded, the same order as in playMission, so the
  // set-up finds its row when it starts.
  ASSERT_EQ(chooseMission(0), "");
  ASSERT_EQ(SceneLoader::loadSceneJson(world, Json::parse(kBareTown), "bare_town.json"), "");
  // As a scene loaded from its file: the navigation mesh is built.
  world.system<NavigationSystem>().sceneLoaded(world.activeScene());
  step(2);
  EXPECT_TRUE(log().contains("names the start \"Start_Residential\", which is not in this scene"));
  EXPECT_TRUE(log().contains("the player starts at \"Start_Park\" instead"));
  EXPECT_TRUE(log().contains("names the patrol route \"Patrol_Residential\", which is not in this scene"));
  EXPECT_TRUE(log().contains("names the spawn area \"Spawn_Residential_0\", which is not in this scene"));
  Vec3 at = playerPosition();
  // These are the coordinates of Start_Park, the start that stands in for the missing one.
  EXPECT_NEAR(at.x, 10.0f, 0.05f);
  EXPECT_NEAR(at.z, 5.0f, 0.05f);
  // The missing area's zombies come out in the one that is there, so the
  // mission can still be won.
  EXPECT_EQ(static_cast<int>(setup().spawned().size()), rowOf(0).zombies());
}

TEST_F(MissionTest, LevelSelectionStartsUnlockedMissionsOnly) {
  writeFileText(dataDir() + "/ads.json", R"({"fillRate": 0})");
  ASSERT_EQ(world.loadSceneNow("SelectLevel"), "");
  step();
  auto* ads = world.findObjectOfType<AdmobManager>();
  auto* loading = world.findObjectOfType<Loading>();
  ASSERT_TRUE(ads && loading);
  // Replaces the scene that a chosen mission leads to, so it has to be set before LoadLevel is
  // called.
  ads->missionScene = "MissionTest";
  // The labels number missions from 1 and the rows from 0, so the third button shows row 2, the
  // one that LoadLevel(2) below asks for.
  EXPECT_EQ(text("Mission 1"), "1. " + rowOf(0).name);
  EXPECT_EQ(text("Mission 3"), "3. " + rowOf(2).name);
  loading->LoadLevelTask(2);
  loading->LoadLevel(2);
  stepSeconds(2);
  EXPECT_EQ(world.activeScene().name(), "SelectLevel") << "a locked mission does not start";
  // Unlocking entry 2 is the one change between the two attempts, so the same pair of calls must
  // now go through. Both pointers are still good because the refused attempt left the scene in
  // place.
  controller()->levels[2] = true;
  loading->LoadLevelTask(2);
  loading->LoadLevel(2);
  stepSeconds(2);
  EXPECT_EQ(world.activeScene().name(), "MissionTest");
  EXPECT_EQ(PlayerPref::MissionNo, 2);
  EXPECT_TRUE(object("Briefing").activeSelf()) << "entered from the menus: the briefing";
}

}  // namespace
}  // namespace gs::test
