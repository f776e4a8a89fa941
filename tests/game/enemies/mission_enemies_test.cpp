// [Enemies][Missions] Each mission of the table puts its scripted enemies
// into the test town as it starts: its spawn areas, its mission spawner
// (the kill target plus three) and its snowmen, where its row says, with
// nothing refused; the first mission has none and the last ones the most.
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "game/enemies/enemy_health.h"
#include "game/enemies/mission_enemies.h"
#include "game/enemies/snowman.h"
#include "game/enemies/spawners.h"
#include "game/missions/mission_table.h"
#include "game/progress/player_pref.h"
#include "tests/game/missions/mission_fixture.h"

namespace gs::test {
namespace {

// The most scripted enemies a mission can have about at once.
int mostAtOnce(World& world) {
  int n = 0;
  for (EnemySpawner* s : world.findObjectsOfType<EnemySpawner>()) n += s->MaxObject;
  for (SpawnManager* s : world.findObjectsOfType<SpawnManager>()) n += s->MaxSpawn;
  n += static_cast<int>(world.findObjectsOfType<snowman>().size());
  return n;
}

class MissionEnemiesTest : public MissionTest {
 protected:
  // Plays every mission in the scene and checks its enemies came out as its
  // row says; the most scripted enemies each can have about at once.
  std::vector<int> playEveryMission(const std::string& scene) {
    auto table = MissionTable::load("missions");
    EXPECT_TRUE(table);
    std::vector<int> threat;
    for (int n = 0; table && n < table->size(); ++n) {
      playMission(n, scene);
      step(2);
      const Json& row = table->mission(n)->enemies.value;
      std::size_t areas = row.is_object() && row.contains("areas") ? row["areas"].size() : 0;
      std::size_t snowmen = row.is_object() && row.contains("snowmen") ? row["snowmen"].size() : 0;
      EXPECT_EQ(world.findObjectsOfType<EnemySpawner>().size(), areas) << scene << ", mission " << n;
      EXPECT_EQ(world.findObjectsOfType<snowman>().size(), snowmen) << scene << ", mission " << n;
      std::vector<SpawnManager*> managers = world.findObjectsOfType<SpawnManager>();
      EXPECT_EQ(managers.size(), row.is_object() && row.contains("mission") ? 1u : 0u) << scene << ", mission " << n;
      for (SpawnManager* m : managers) {
        EXPECT_EQ(static_cast<int>(m->spawned().size()), PlayerPref::TotalEnemyToBeKilled + 3) << "mission " << n;
        for (const auto& e : m->spawned()) EXPECT_TRUE(enemyAlive(e.get())) << "mission " << n;
      }
      threat.push_back(mostAtOnce(world));
    }
    EXPECT_EQ(logCount("MissionEnemies:"), 0) << scene << ": every row reads, every place and template is there";
    return threat;
  }
};

TEST_F(MissionEnemiesTest, EveryMissionPutsItsScriptedEnemiesIntoTheTestTown) {
  std::vector<int> threat = playEveryMission("MissionTest");
  ASSERT_EQ(threat.size(), 14u);
  EXPECT_EQ(threat[0], 0) << "the first mission is the zombies' alone";
  for (int late : {11, 12, 13})
    for (int early = 0; early < 7; ++early) EXPECT_GT(threat[late], threat[early]) << late << " against " << early;
}

TEST_F(MissionEnemiesTest, TheTownHasEveryPlaceTheMissionsEnemiesName) {
  auto table = MissionTable::load("missions");
  ASSERT_TRUE(table);
  ASSERT_EQ(world.loadSceneNow("Environment"), "");
  int named = 0;
  auto expectPlace = [&](const Json& place, int n) {
    ++named;
    ASSERT_TRUE(place.is_string()) << "mission " << n;
    EXPECT_TRUE(world.find(place.get<std::string>())) << "mission " << n << ": " << place;
  };
  for (int n = 0; n < table->size(); ++n) {
    const Json& e = table->mission(n)->enemies.value;
    if (!e.is_object()) continue;
    for (const Json& a : e.value("areas", Json::array())) expectPlace(a["area"], n);
    for (const Json& p : e.value("snowmen", Json::array())) expectPlace(p, n);
    if (e.contains("mission"))
      for (const Json& p : e["mission"].value("points", Json::array())) expectPlace(p, n);
  }
  EXPECT_GT(named, 0);
}

}  // namespace
}  // namespace gs::test
