// [Menus][Tasks] The task list: what each task counts and its text, the
// list in the menu (progress from the save, the furthest first, claimed
// last, the count on the menu), and the claim, which pays once.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "engine/core/paths.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"

#include "engine/core/prefs.h"
#include "engine/ui/slider.h"
#include "game/menus/mm_manager.h"
#include "game/menus/quest.h"
#include "game/menus/task_rules.h"
#include "game/progress/game_controller.h"
#include "game/progress/player_pref.h"
#include "game/progress/preference_keys.h"
#include "menu_fixture.h"

namespace gs::test {
namespace {

using tasks::TaskStatistics;

// A number of the task table the menu is made from (content/menus/tasks.json).
int shippedTask(int task, const char* what) {
  std::ifstream file(contentPath("menus/tasks.json"));
  Json table = Json::parse(file, nullptr, false);
  EXPECT_FALSE(table.is_discarded()) << "the task table reads";
  return table.is_discarded() ? 0 : table["tasks"][static_cast<std::size_t>(task)][what].get<int>();
}

std::vector<bool> missionsOpen(int count) {
  std::vector<bool> open(14, false);
  for (int i = 0; i < count; ++i) open[static_cast<std::size_t>(i)] = true;
  return open;
}

TEST(TaskRules, EachKindCountsItsOwnStatistic) {
  const TaskStatistics played{120, 12, 330.0f, missionsOpen(4)};
  const struct {
    const char* what;
    int task, goal;
    TaskStatistics stats;
    int progress;
  } cases[] = {
      {"kills past the goal stay above 100", 0, 50, played, 240},
      {"the last kill task counts too", 39, 240, played, 50},
      {"head shots", 3, 8, played, 150},
      {"head shots, task 26", 26, 24, played, 50},
      {"minutes played, whole minutes only", 1, 10, played, 50},
      {"minutes played past the goal", 34, 5, played, 100},
      {"a mission won opens the next: Clear Mission 3 done", 10, 3, played, 100},
      {"Clear Mission 4 waits for mission 3 to be won", 14, 4, played, 75},
      {"Clear Mission 14 counts the missions won so far", 43, 14, played, 21},
      {"Clear Mission 15 names a mission there is not", 44, 15, TaskStatistics{0, 0, 0, std::vector<bool>(14, true)}, 0},
      {"task 27 never moves", 27, 10, played, 0},
      {"a goal of 0", 0, 0, played, 0},
      {"a damaged save's negative kills", 4, 10, TaskStatistics{-30, 0, -5.0f, {}}, 0},
      {"no statistics yet", 8, 50, TaskStatistics{}, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(tasks::progressOf(c.task, c.goal, c.stats), c.progress) << c.what;
}

TEST(TaskRules, TextsFollowTheKinds) {
  EXPECT_EQ(tasks::textOf(0, 10), "Kill 10 Enemyies");
  EXPECT_EQ(tasks::textOf(1, 5), "Loyalty Bonus  5(MINUTE)");
  EXPECT_EQ(tasks::textOf(3, 25), "25 HeadShots");
  EXPECT_EQ(tasks::textOf(2, 1), "Clear Mission 1");
  EXPECT_EQ(tasks::textOf(25, 7), "Clear Mission 7");
  EXPECT_EQ(tasks::textOf(44, 15), "Clear Mission 15");
  EXPECT_EQ(tasks::textOf(27, 9), "");
  int kinds[5] = {};
  for (int i = 0; i < tasks::kTaskCount; ++i) ++kinds[static_cast<int>(tasks::kindOf(i))];
  EXPECT_EQ(kinds[static_cast<int>(tasks::TaskKind::Kill)], 9);
  EXPECT_EQ(kinds[static_cast<int>(tasks::TaskKind::Loyalty)], 10);
  EXPECT_EQ(kinds[static_cast<int>(tasks::TaskKind::HeadShot)], 10);
  EXPECT_EQ(kinds[static_cast<int>(tasks::TaskKind::Mission)], 15);
  EXPECT_EQ(kinds[static_cast<int>(tasks::TaskKind::None)], 1);
}

class TaskListTest : public MenuTest {
 protected:
  // The menu over a save with these statistics; the list open.
  void openWith(int kills, int headShots, float seconds, int missions) {
    plantSave([&](GameController& g) {
      g.TotalZombieKilled = kills;
      g.headShots = headShots;
      g.TotalTimePlayed = seconds;
      g.levels.values() = missionsOpen(missions);
    });
    loadMenu();
    press("Open Tasks");
    settle();
  }
  int goal(int task) { return shippedTask(task, "goal"); }
  int reward(int task) { return shippedTask(task, "medals"); }
  SceneObject& row(int p) { return *tasks().quest[static_cast<std::size_t>(p)].get(); }
  bool rowShows(int p, const char* part) { return row(p).transform().find(part)->gameObject().activeSelf(); }
  SceneObject& claimOf(int p) { return row(p).transform().find("Claim")->gameObject(); }
  int positionOf(int task) {
    for (std::size_t p = 0; p < tasks().items.size(); ++p)
      if (tasks().items[p].No == task) return static_cast<int>(p);
    ADD_FAILURE() << "task " << task << " is not in the list";
    return 0;
  }
};

TEST_F(TaskListTest, TheListShowsTheFurthestFirstAndCountsWhatCanBeClaimed) {
  // Twice the kills the first kill task asks for.
  openWith(2 * goal(0), 0, 0, 1);
  ASSERT_EQ(tasks().items.size(), 45u);
  EXPECT_EQ(tasks().items[0].No, 0);
  EXPECT_EQ(tasks().items[0].Percentage, 200);
  EXPECT_TRUE(rowShows(0, "Claim"));
  EXPECT_FALSE(rowShows(0, "slider_percentage"));
  // The tasks behind keep their order where their progress is equal.
  for (std::size_t p = 1; p + 1 < tasks().items.size(); ++p)
    if (tasks().items[p].Percentage == tasks().items[p + 1].Percentage) {
      EXPECT_LT(tasks().items[p].No, tasks().items[p + 1].No);
    }
  const int claimable = PlayerPref::TotalQuest;
  int shownClaims = 0;
  for (std::size_t p = 0; p < tasks().items.size(); ++p) shownClaims += rowShows(static_cast<int>(p), "Claim");
  EXPECT_EQ(claimable, shownClaims);
  EXPECT_GE(claimable, 1);
  char badge[8];
  std::snprintf(badge, sizeof badge, "%02d", claimable);
  EXPECT_EQ(text("Badge"), badge) << "the menu shows the count from the start";
  EXPECT_EQ(PlayerPrefs::GetInt(prefkey::tempPercentage(0)), 200);
}

TEST_F(TaskListTest, AClaimPaysOnceAndTheTaskGoesToTheEndMarkedDone) {
  openWith(goal(0), 0, 0, 1);
  const int count = PlayerPref::TotalQuest;
  const int medals = gc().TotalMedals;
  ASSERT_EQ(tasks().items[0].No, 0);
  // A double tap on the claim: the second finds the task claimed (or another
  // finished task in its row, which it may claim, once).
  mm().QuestTaskComplete(&claimOf(0));
  mm().QuestTaskComplete(&claimOf(0));
  EXPECT_EQ(gc().TotalMedals, medals + reward(0));
  EXPECT_EQ(PlayerPrefs::GetInt(prefkey::taskCompleted(0)), 1);
  EXPECT_EQ(PlayerPref::TotalQuest, count - 1);
  tasks().resetQuest();
  const QuestItem& last = tasks().items.back();
  EXPECT_EQ(last.No, 0);
  EXPECT_EQ(last.Percentage, -10);
  EXPECT_TRUE(rowShows(44, "Completed"));
  EXPECT_FALSE(rowShows(44, "Text_medal"));
  EXPECT_EQ(reloadSave().TotalMedals, medals + reward(0));

  // Claimed once and for all, whatever calls again.
  tasks().resetQuest();
  mm().QuestTaskComplete(&claimOf(44));
  EXPECT_EQ(gc().TotalMedals, medals + reward(0));
}

TEST_F(TaskListTest, ClaimingTaskFiveStoresItsMarkAndTheCountNeverGoesBelowZero) {
  // Task 5 counts minutes played: exactly enough for it.
  openWith(0, 0, 60.0f * goal(5), 1);
  PlayerPref::TotalQuest = 0;
  const int p = positionOf(5);
  ASSERT_TRUE(rowShows(p, "Claim"));
  // The row's claim button, as a tap presses it: the claim, then the list refreshed.
  claimOf(p).getComponent<Button>()->press();
  EXPECT_EQ(PlayerPrefs::GetInt(prefkey::tempPercentage(5)), -50);
  EXPECT_EQ(PlayerPref::TotalQuest, 0);
  EXPECT_EQ(text("Ready Count"), "0");
  EXPECT_TRUE(rowShows(positionOf(5), "Completed"));
}

TEST_F(TaskListTest, AnUnfinishedTaskCannotBeClaimed) {
  openWith(1, 0, 0, 1);
  const int medals = gc().TotalMedals;
  const int p = positionOf(0);
  ASSERT_FALSE(rowShows(p, "Claim"));
  mm().QuestTaskComplete(&claimOf(p));
  EXPECT_EQ(gc().TotalMedals, medals);
  EXPECT_EQ(PlayerPrefs::GetInt(prefkey::taskCompleted(0)), 0);
}

}  // namespace
}  // namespace gs::test
