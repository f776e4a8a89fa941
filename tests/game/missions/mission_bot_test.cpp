// [Missions][Autoplay] End to end: the autoplay bot plays mission 0 in the
// test town headless with a fixed seed, as ./play --mission 0 --autoplay
// does (touches that begin on the interface are the interface's), and wins
// it: the complete screen comes up once, the save has mission 1 open and
// the rewards and kills added once, and the log has no error.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

#include "app/game_setup.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "game/autoplay/autoplay_bot.h"
#include "game/enemies/enemy_health.h"
#include "game/missions/gp_flags.h"
#include "game/progress/game_controller.h"
#include "game/progress/player_pref.h"
#include "mission_fixture.h"

namespace gs::test {
namespace {

bool isErrorLine(std::string_view line) {
  std::string l(line);
  std::transform(l.begin(), l.end(), l.begin(), [](unsigned char c) { return std::tolower(c); });
  for (const char* word : {"error", "failed", "cannot", "couldn't", "damaged", "unknown", "not in this scene"})
    if (l.find(word) != std::string::npos) return true;
  return false;
}

TEST_F(MissionTest, TheBotWinsTheFirstMissionHeadless) {
  Random::seed(3);
  keepInterfaceTouchesFromThePad(world);
  playMission(0);
  SceneObject& bot = world.create("Autoplay Bot");
  bot.keepAcrossScenes();
  bot.addComponent<AutoplayBot>();

  const float limit = 600.0f;  // ten minutes of play
  ASSERT_TRUE(stepUntil([&] { return gp().resultShown(); }, limit))
      << "after " << limit << " s the bot had " << PlayerPref::ZombieKilled << " kills";
  stepSeconds(10);  // the bot keeps tapping at the stopped game

  EXPECT_EQ(logCount("Level Completed Sir...."), 1);
  EXPECT_EQ(logCount("Level Failed  Boos...."), 0);
  const int kills = PlayerPref::ZombieKilled;  // the last ones may fall in the win's two seconds
  EXPECT_GE(kills, 10);
  EXPECT_TRUE(log().contains("Mission 0 complete: " + std::to_string(kills) + " kills"));
  EXPECT_TRUE(object("Mission Complete Panel").activeSelf()) << "the bot stays on the complete screen";
  GameController& saved = reloadSave();
  ASSERT_TRUE(saved.levels.inRange(1));
  EXPECT_TRUE(saved.levels[1]);
  EXPECT_FALSE(saved.levels[2]);
  EXPECT_EQ(saved.TotalZombieKilled, kills) << "the kills are added once";
  EXPECT_EQ(saved.coinMoney, kills * 2 + 12);
  EXPECT_GE(saved.TotalMedals, 10);
  EXPECT_LE(saved.TotalMedals, 49);
  for (const std::string& line : log().lines()) EXPECT_FALSE(isErrorLine(line)) << line;
}

// The quest missions are won by their objectives and their kills: the
// first (two places, a bomb to defuse on the way) and the last (the
// helipad, then the helicopter's pick-up).
class QuestBotTest : public MissionTest {
 protected:
  enum class ScriptedEnemies { Kept, Left };

  void playToTheEnd(int mission, ScriptedEnemies scripted = ScriptedEnemies::Kept) {
    Random::seed(3);
    keepInterfaceTouchesFromThePad(world);
    playMission(mission);
    if (scripted == ScriptedEnemies::Left) {
      SceneObject* enemies = world.find("Scripted Enemies");
      ASSERT_TRUE(enemies) << "the mission brings its scripted enemies";
      world.destroy(enemies);  // its spawners
      for (EnemyHealth* enemy : world.findObjectsOfType<EnemyHealth>(true))
        world.destroy(&enemy->transform().root().gameObject());
      step();
      ASSERT_TRUE(world.findObjectsOfType<EnemyHealth>(true).empty());
    }
    world.create("Autoplay Bot").addComponent<AutoplayBot>();
    const float limit = 900.0f;
    ASSERT_TRUE(stepUntil([&] { return gp().resultShown(); }, limit))
        << "after " << limit << " s the bot had " << PlayerPref::ZombieKilled << " kills and the objectives "
        << (PlayerPref::QuestCompleted ? "done" : "not done");
    EXPECT_TRUE(PlayerPref::QuestCompleted);
    EXPECT_EQ(logCount("Level Completed Sir...."), 1);
    EXPECT_EQ(logCount("Level Failed  Boos...."), 0);
    for (const std::string& line : log().lines()) EXPECT_FALSE(isErrorLine(line)) << line;
  }
};

TEST_F(QuestBotTest, TheBotFinishesTheFirstQuestMission) { playToTheEnd(1); }
// The test town packs the last mission's scripted enemies round the
// hospital start, where the bot meets them all at once as the mission
// begins; here the objectives are the subject. The scripted enemies are
// fought in their own mission test, and the town plays this mission with
// them (the README's table).
TEST_F(QuestBotTest, TheBotFinishesTheLastMission) { playToTheEnd(13, ScriptedEnemies::Left); }

}  // namespace
}  // namespace gs::test
