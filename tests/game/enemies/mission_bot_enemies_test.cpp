// [Enemies][Missions][Autoplay] End to end: the autoplay bot plays a town
// mission with every humanoid kind, the bomber and the snowman about
// (mission 6 in the test town, headless, fixed seed) and kills each kind;
// every scripted kill counts toward the mission.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "app/game_setup.h"
#include "engine/core/random.h"
#include "engine/render/particle_system.h"
#include "game/autoplay/autoplay_bot.h"
#include "game/enemies/enemy_health.h"
#include "game/progress/player_pref.h"
#include "tests/game/missions/mission_fixture.h"

namespace gs::test {
namespace {

TEST_F(MissionTest, TheBotMeetsAndKillsEveryKindOfScriptedEnemy) {
  Random::seed(5);
  keepInterfaceTouchesFromThePad(world);
  connectParticlesToPhysics();
  playMission(6);
  // The mission goes on until every kind has fallen: kills alone do not end it.
  PlayerPref::TotalEnemyToBeKilled = 1000;
  SceneObject& bot = world.create("Autoplay Bot");
  bot.keepAcrossScenes();
  bot.addComponent<AutoplayBot>();

  const std::set<std::string> kinds = {"Brute", "Spitter", "Runner", "Bomber", "Snowman"};
  std::set<std::string> killed;
  std::set<ObjectId> seenDead;
  int killsCountedWithThem = 0, scriptedDeaths = 0;
  const float limit = 900.0f;
  for (int frame = 0; frame < static_cast<int>(limit / kFrame) && killed != kinds; ++frame) {
    int before = PlayerPref::ZombieKilled;
    step();
    int fresh = 0;
    for (EnemyHealth* h : world.findObjectsOfType<EnemyHealth>(true)) {
      if (!h->dead() || !seenDead.insert(h->id()).second) continue;
      ++fresh;
      killed.insert(h->transform().root().gameObject().name());
    }
    scriptedDeaths += fresh;
    if (fresh > 0 && PlayerPref::ZombieKilled >= before + fresh) killsCountedWithThem += fresh;
  }
  ParticleSystem::setCollisionQuery(nullptr);
  for (const std::string& k : kinds) EXPECT_TRUE(killed.count(k)) << "the bot never killed a " << k;
  EXPECT_GT(scriptedDeaths, 0);
  EXPECT_EQ(killsCountedWithThem, scriptedDeaths) << "every scripted kill counts toward the mission";
}

}  // namespace
}  // namespace gs::test
