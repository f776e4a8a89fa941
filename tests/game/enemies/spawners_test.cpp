// [Enemies][Spawning] The mission's spawner fills the kill target plus three
// in the first frame; the area spawner adds one enemy every interval at
// whole-metre spots of its area while the player is inside, keeps its
// count of the living, and takes the place of the dead; spawn positions
// drop onto the ground; empty lists are refused once.
#include <cmath>
#include <set>

#include "engine/core/paths.h"
#include "game/enemies/mission_enemies.h"
#include "game/enemies/snowman.h"
#include "game/enemies/spawners.h"
#include "game/missions/all_mission_info.h"
#include "game/missions/mission_table.h"
#include "game/progress/player_pref.h"
#include "tests/game/enemies/enemy_fixture.h"

namespace gs::test {
namespace {

// Sets up a spawner in a small world, steps it by frames or seconds, then checks the enemies in
// its list, their positions, its counters and the log. The fixture lays a block and a meshed floor
// under every test. Spawners are added to an object that is switched off, given their fields, and
// then switched on, so that they first run with the fields filled in. The last test goes one level
// higher: MissionEnemies builds the spawners from an edited mission row, and the same fields are
// read back from what it made.
class SpawnTest : public EnemyWorld {
 protected:
  void SetUp() override {
    EnemyWorld::SetUp();
    box({0, 1, 10}, {4, 2, 4});  // a block the mesh goes round
    // Laid after the block, which the mesh has to leave out. The block covers x -2 to 2 and z 8 to
    // 12, and a later test puts an area in its middle.
    floorWithMesh(60);
  }
  SceneObject& point(Vec3 at) {
    SceneObject& p = world.create("Spawn point");
    p.transform().setPosition(at);
    return p;
  }
  // Counts by enemyAlive, because the length of a list alone does not say how many of its enemies
  // still live.
  int living(const std::vector<Ref<SceneObject>>& list) const {
    int n = 0;
    for (const auto& e : list) n += enemyAlive(e.get()) ? 1 : 0;
    return n;
  }
};

TEST_F(SpawnTest, MissionSpawnerMakesTheKillTargetPlusThreeInTheFirstFrame) {
  // The target is set before the manager is switched on, since MaxSpawn is worked out from it: 10
  // + 3 = 13.
  PlayerPref::TotalEnemyToBeKilled = 10;
  SceneObject& manager = world.create("Spawn Manager");
  manager.setActive(false);
  SpawnManager& s = manager.addComponent<SpawnManager>();
  s.NPC = {Template{"enemy_runner"}, Template{"enemy_brute"}};
  // Both points hang two metres up at x -10 and 10. The checks below can then take the absolute x
  // whichever point was used, and a height near 0 shows that the enemy was dropped.
  s.SpawnPoints = {Ref<Transform>(&point({-10, 2, 5}).transform()), Ref<Transform>(&point({10, 2, 5}).transform())};
  s.NPCToSpawn = true;
  manager.setActive(true);
  frames(1);
  EXPECT_EQ(s.MaxSpawn, 13);
  EXPECT_EQ(s.ObjectsNumber, 13);
  ASSERT_EQ(s.spawned().size(), 13u);
  // A set of names shrinks the 13 enemies to one entry per kind, so a size of 2 means that both
  // templates were used.
  std::set<std::string> kinds;
  for (const auto& e : s.spawned()) {
    Vec3 at = e->transform().position();
    EXPECT_NEAR(std::abs(at.x), 10, 1e-3f);
    EXPECT_NEAR(at.y, 0, 0.15f) << "dropped onto the floor (its agent stands on the mesh)";
    kinds.insert(e->name());
  }
  EXPECT_EQ(kinds.size(), 2u) << "both kinds come out";
  // Long enough for a second batch to show if the spawner filled up again after its first frame.
  seconds(5);
  EXPECT_EQ(s.spawned().size(), 13u) << "once per mission";
}

TEST_F(SpawnTest, MissionSpawnerSwitchedOffOrWithEmptyListsMakesNothing) {
  PlayerPref::TotalEnemyToBeKilled = 4;
  // The last field is the number of log lines expected. A spawner that is switched off says
  // nothing even with both lists filled; one empty list gives one line.
  struct Case {
    bool on;
    bool templates;
    bool points;
    int logs;
  } cases[] = {{false, true, true, 0}, {true, false, true, 1}, {true, true, false, 1}};
  for (const Case& c : cases) {
    // The log is emptied for each case, so lines from the case before are not counted.
    log.clear();
    SceneObject& manager = world.create("Spawn Manager");
    manager.setActive(false);
    SpawnManager& s = manager.addComponent<SpawnManager>();
    if (c.templates) s.NPC = {Template{"enemy_runner"}};
    if (c.points) s.SpawnPoints = {Ref<Transform>(&point({0, 0, 5}).transform())};
    s.NPCToSpawn = c.on;
    manager.setActive(true);
    // A whole second of frames, so a count of 1 also shows that the refusal is not repeated frame
    // after frame.
    seconds(1);
    EXPECT_TRUE(s.spawned().empty());
    EXPECT_EQ(logCount("SpawnManager:"), c.logs);
    // Removed at once, so that the next case runs without this manager.
    world.destroyNow(&manager);
  }
}

TEST_F(SpawnTest, AreaSpawnerKeepsUpItsLivingWhilePlayerIsInside) {
  SceneObject& area = world.create("Spawn area");
  area.setActive(false);
  area.transform().setPosition({0, 0.5f, 0});
  area.transform().setLocalScale({8, 1, 8});
  EnemySpawner& s = area.addComponent<EnemySpawner>();
  s.Objectman = {Template{"enemy_runner"}};
  s.MaxObject = 10;
  s.TimeSpawn = 3;
  area.setActive(true);
  // The reach equals the area's scale of 8, measured from its middle: 7.9 m is just inside, and
  // the 8.0 m used at the end no longer counts.
  Health& player = keyboardPlayer({7.9f, 0.5f, 0});
  std::vector<float> spawnTimes;
  std::size_t made = 0;
  // Ten enemies at one per 3 s need about 30 s; the limit of 40 s ends the loop if they fail to
  // come.
  for (int i = 0; i < static_cast<int>(40 / kFrame) && made < 10; ++i) {
    frames(1);
    // The list is looked at after each single frame, so the time noted is that of the frame in
    // which the enemy appeared.
    if (s.spawnList.size() > made) {
      made = s.spawnList.size();
      spawnTimes.push_back(static_cast<float>(world.time().time));
      Vec3 at = s.spawnList.back()->transform().position();
      EXPECT_EQ(at.x, std::round(at.x));
      // A side of 8 m reaches 4 m either way, and the upper end is left out: the whole-metre spots
      // run from -4 to 3.
      EXPECT_GE(at.x, -4.0f);
      EXPECT_LE(at.x, 3.0f);
      EXPECT_GE(at.z, -4.0f);
      EXPECT_LE(at.z, 3.0f);
      EXPECT_NEAR(at.y, 0, 0.15f);
    }
  }
  ASSERT_EQ(made, 10u);
  for (std::size_t i = 1; i < spawnTimes.size(); ++i) EXPECT_NEAR(spawnTimes[i] - spawnTimes[i - 1], 3.0f, 0.05f);
  // Seven seconds hold two more intervals, time enough for an eleventh enemy to appear if the
  // limit did not hold.
  seconds(7);
  EXPECT_EQ(s.spawnList.size(), 10u) << "no more than MaxObject alive";
  // One dies: its place is taken after the interval.
  s.spawnList.front()->getComponentInChildren<EnemyHealth>()->SetDamage(10000);
  // Just over one interval: enough for one replacement, which brings the living back to ten.
  seconds(3.2f);
  EXPECT_EQ(living(s.spawnList), 10);
  EXPECT_EQ(s.ObjectsNumber, 10);
  // At exactly the area's reach the spawner rests.
  for (const auto& e : s.spawnList) e->getComponentInChildren<EnemyHealth>()->SetDamage(10000);
  // All the enemies were killed first, so anyone alive after the next four seconds, longer than
  // one interval, would be a new spawn.
  player.transform().setPosition({8.0f, 0.5f, 0});
  seconds(4);
  EXPECT_FALSE(s.OnActive);
  EXPECT_EQ(living(s.spawnList), 0);
}

TEST_F(SpawnTest, AreaUnderTwoMetresSpawnsAtItsMiddleAndEmptyTemplatesAreRefused) {
  SceneObject& small = world.create("Small area");
  small.setActive(false);
  small.transform().setPosition({5, 0.5f, 5});
  small.transform().setLocalScale({1.5f, 1, 1.5f});
  EnemySpawner& s = small.addComponent<EnemySpawner>();
  s.Objectman = {Template{"enemy_runner"}};
  // There is no player in this test; with PlayerEnter off the spawner works without one.
  s.PlayerEnter = false;
  s.TimeSpawn = 0.5f;
  s.MaxObject = 3;
  small.setActive(true);
  SceneObject& empty = world.create("Empty area");
  empty.setActive(false);
  empty.addComponent<EnemySpawner>().PlayerEnter = false;
  empty.setActive(true);
  // Three enemies at half a second apart need about 1.5 s, so the limit is reached well before the
  // end, and the empty area has many frames in which it could repeat its line.
  seconds(3);
  ASSERT_EQ(s.spawnList.size(), 3u);
  for (const auto& e : s.spawnList) {
    // Three enemies share one spot, so a little drift is allowed, but 0.3 m still rules out the
    // next whole-metre spot.
    EXPECT_NEAR(e->transform().position().x, 5, 0.3f);
    EXPECT_NEAR(e->transform().position().z, 5, 0.3f);
  }
  EXPECT_EQ(logCount("EnemySpawner: \"Empty area\" has no enemy templates"), 1);
}

// The area is under two metres wide, so its one spot is its middle, which lies inside the block.
// Ten intervals of 0.2 s go by without an enemy.
TEST_F(SpawnTest, AnAreaSpotInsideABlockIsGivenUp) {
  SceneObject& area = world.create("Area in a block");
  area.setActive(false);
  area.transform().setPosition({0, 0.5f, 10});
  area.transform().setLocalScale({1.5f, 1, 1.5f});
  EnemySpawner& s = area.addComponent<EnemySpawner>();
  s.Objectman = {Template{"enemy_runner"}};
  s.PlayerEnter = false;
  s.TimeSpawn = 0.2f;
  s.MaxObject = 1;
  area.setActive(true);
  seconds(2);
  EXPECT_TRUE(s.spawnList.empty()) << "no enemy walled in";
  // Beside the block the same spawner puts its enemy out.
  area.transform().setPosition({0, 0.5f, 14});
  // Nothing but the position has changed, so the failed tries must not have used up the single
  // place that MaxObject allows.
  seconds(1);
  EXPECT_EQ(s.spawnList.size(), 1u);
}

TEST_F(SpawnTest, GroundDropFindsTheFloorOrKeepsThePosition) {
  // From a height of 4, a reach of 5 finds the floor, while a reach of 3 ends at height 1 and
  // leaves the position as it was. The long drop from 400 still lands, and at x 200 there is no
  // floor below.
  struct Case {
    Vec3 from;
    float reach;
    Vec3 expected;
  } cases[] = {{{2, 4, 2}, 5, {2, 0, 2}},       {{2, 4, 2}, 3, {2, 4, 2}},
               {{2, 400, 2}, 1000, {2, 0, 2}}, {{200, 4, 0}, 1000, {200, 4, 0}}};
  for (const Case& c : cases) {
    Vec3 at = groundDrop(c.from, c.reach);
    EXPECT_NEAR(distance(at, c.expected), 0, 1e-3f) << c.from.x << "," << c.from.y << " reach " << c.reach;
  }
}

TEST_F(SpawnTest, AMissionsEnemiesComeOutWhereItsRowSaysAndBadEntriesAreOneLineEach) {
  // The shipped table with mission 3's enemies rewritten.
  Json file = Json::parse(*readFile(MissionTable::path("missions")));
  // Four entries are bad and each must cost one log line without stopping the rest: the last area
  // and the snowman still have to come out. Area B serves both the bad areas and the good snowman,
  // so its place is known to exist.
  file["missions"][3]["enemies"] = Json::parse(R"({
    "areas": [{"area": "Nowhere", "kinds": ["enemy_runner"]},
              {"area": "Area B", "kinds": ["enemy_ghost"]},
              {"area": "Area B", "kinds": ["enemy_runner"], "most": 0},
              {"area": "Area A", "kinds": ["enemy_runner", "enemy_spitter"], "size": 12, "most": 2, "every": 4}],
    "snowmen": ["Area B"], "dragons": []})");
  std::string error;
  auto table = MissionTable::fromJson(file, "edited", "edited table", &error);
  ASSERT_TRUE(table) << error;
  PlayerPref::MissionNo = 3;
  SceneObject& a = world.create("Area A");
  a.transform().setPosition({-8, 0, 0});
  world.create("Area B").transform().setPosition({8, 0, 8});
  // Kept off until the edited table is in AllMissionInfo, so that MissionEnemies starts with this
  // table and mission number in place.
  SceneObject& gp = world.create("GP_Manager");
  gp.setActive(false);
  AllMissionInfo& info = world.create("AllMissionInfo").addComponent<AllMissionInfo>();
  info.table = table;
  gp.addComponent<MissionEnemies>();
  gp.setActive(true);
  frames(2);
  EXPECT_EQ(logCount("MissionEnemies: mission 3: "), 4) << "the place, the template, the count and the key";
  EXPECT_EQ(logCount("\"Nowhere\" is not in this scene"), 1);
  EXPECT_EQ(logCount("no enemy template \"enemy_ghost\""), 1);
  EXPECT_EQ(logCount("\"dragons\" is not a kind"), 1);
  std::vector<EnemySpawner*> spawners = world.findObjectsOfType<EnemySpawner>();
  // Of the four areas, the last alone yields a spawner; a refused entry leaves no empty one
  // behind.
  ASSERT_EQ(spawners.size(), 1u);
  EnemySpawner& s = *spawners.front();
  EXPECT_EQ(s.MaxObject, 2);
  EXPECT_EQ(s.TimeSpawn, 4.0f);
  EXPECT_EQ(s.Objectman.size(), 2u);
  EXPECT_NEAR(distance(s.transform().position(), {-8, 0, 0}), 0, 1e-4f);
  // The row's size becomes the scale of the area, which also sets its spots and its reach.
  EXPECT_EQ(s.transform().lossyScale().x, 12.0f);
  std::vector<snowman*> snowmen = world.findObjectsOfType<snowman>();
  ASSERT_EQ(snowmen.size(), 1u);
  EXPECT_NEAR(snowmen.front()->transform().position().x, 8, 1e-3f);
  EXPECT_EQ(snowmen.front()->transform().parent(), nullptr) << "a snowman takes only itself when it blows up";
}

}  // namespace
}  // namespace gs::test
