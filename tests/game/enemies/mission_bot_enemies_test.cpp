// [Enemies][Missions][Autoplay] End to end: the autoplay bot plays a town
// mission with every humanoid kind, the bomber and the snowman about
// (mission 6 in the test town, headless, fixed seed) and kills each kind;
// every scripted kill counts toward the mission. The player is kept alive
// against the zombies, not against a bomber.
#include <gtest/gtest.h>

#include <set>

#include "app/game_setup.h"
#include "engine/core/random.h"
#include "engine/render/particle_system.h"
#include "game/ai/ai_zombie_state_machine.h"
#include "game/autoplay/autoplay_bot.h"
#include "game/enemies/enemy_health.h"
#include "game/player/character_manager.h"
#include "game/missions/gp_flags.h"
#include "game/missions/mission_setup.h"
#include "game/progress/player_pref.h"
#include "tests/game/missions/mission_fixture.h"

namespace gs::test {
namespace {

class EnemyMissionTest : public MissionTest {
 protected:
  // A few zombies lead the bot round the district; the rest of the crowd,
  // packed into the small test town, would leave no room to meet anyone else.
  // Those kept are on the streets: the town's own zombies of other
  // districts stand switched off and would lead nobody anywhere.
  void thinTheZombies() {
    std::vector<AIZombieStateMachine*> zombies = world.findObjectsOfType<AIZombieStateMachine>();
    ASSERT_GT(zombies.size(), kZombiesKept) << "the mission's zombies are out";
    for (std::size_t i = kZombiesKept; i < zombies.size(); ++i)
      world.destroy(&zombies[i]->transform().root().gameObject());
  }
  // Plays the mission again from its end screen and thins the new scene's
  // zombies once they are out: the scene changes a frame after the press,
  // and its zombies come with the mission's set-up after that.
  void replay() {
    const ObjectId lostRun = gp().id();
    press("Restart");
    ASSERT_TRUE(stepUntil(
        [&] {
          GP_manager* run = world.findObjectOfType<GP_manager>();
          MissionSetup* setup = world.findObjectOfType<MissionSetup>();
          return run && run->id() != lostRun && setup && !setup->spawned().empty();
        },
        5.0f))
        << "the mission starts again with its zombies";
    thinTheZombies();
  }
  static constexpr std::size_t kZombiesKept = 5;
};

TEST_F(EnemyMissionTest, TheBotMeetsAndKillsEveryKindOfScriptedEnemy) {
  Random::seed(5);
  keepInterfaceTouchesFromThePad(world);
  connectParticlesToPhysics();
  playMission(6);
  // The mission goes on until every kind has fallen: kills alone do not end it.
  PlayerPref::TotalEnemyToBeKilled = 1000;
  thinTheZombies();
  if (HasFatalFailure()) return;
  SceneObject& bot = world.create("Autoplay Bot");
  bot.keepAcrossScenes();
  bot.addComponent<AutoplayBot>();

  const std::set<std::string> kinds = {"Brute", "Spitter", "Runner", "Bomber", "Snowman"};
  std::set<std::string> killed;
  std::set<ObjectId> seenDead;
  int killsCountedWithThem = 0, scriptedDeaths = 0, waitedOnLoss = 0, replays = 0;
  const float limit = 900.0f;
  for (int frame = 0; frame < static_cast<int>(limit / kFrame) && killed != kinds; ++frame) {
    // A mission lost (a bomber got through, or the player fell) is played again.
    if (gp().resultShown() && PlayerPref::IsGameOver && ++waitedOnLoss > 120) {
      replay();
      if (HasFatalFailure()) return;
      waitedOnLoss = 0;
      ++replays;
    }
    // The town's zombies alone are a crowd: the player is kept on its feet,
    // so that the run is about meeting each kind, not outliving the crowd
    // (a bomber that gets through still loses the mission).
    if (CharacterManager* player = world.findObjectOfType<CharacterManager>()) player->_health = 100;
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
  EXPECT_LE(replays, 3) << "the bot holds its own";
}

}  // namespace
}  // namespace gs::test
