// The task list's kinds, texts and progress.
#include "game/menus/task_rules.h"

#include <array>
#include <algorithm>
#include <cmath>
#include <limits>

namespace gs::tasks {

namespace {

constexpr std::array<int, 9> kKillTasks = {0, 4, 8, 12, 16, 20, 37, 39, 41};
constexpr std::array<int, 10> kLoyaltyTasks = {1, 5, 9, 13, 17, 21, 24, 28, 31, 34};
constexpr std::array<int, 10> kHeadShotTasks = {3, 7, 11, 15, 19, 23, 26, 30, 33, 36};
// In the order of the missions they name: index j says "Clear Mission j + 1".
constexpr std::array<int, 15> kMissionTasks = {2, 6, 10, 14, 18, 22, 25, 29, 32, 35, 38, 40, 42, 43, 44};

template <std::size_t N>
int positionIn(const std::array<int, N>& list, int task) {
  for (std::size_t i = 0; i < N; ++i)
    if (list[i] == task) return static_cast<int>(i);
  return -1;
}

// Never below 0: the list reads a negative value as a claimed task.
int percentOf(long long done, int goal) {
  if (goal <= 0 || done <= 0) return 0;
  return static_cast<int>(std::min<long long>(done * 100 / goal, std::numeric_limits<int>::max()));
}

bool isUnlocked(const TaskStatistics& stats, int mission) {
  return mission >= 0 && mission < static_cast<int>(stats.unlocked.size()) && stats.unlocked[mission];
}

int missionProgress(int k, const TaskStatistics& stats) {
  // Mission k - 1 must be one the game has for its task to mean anything.
  if (k - 1 >= static_cast<int>(stats.unlocked.size())) return 0;
  if (isUnlocked(stats, k)) return 100;
  // Each won mission opened the one after it: missions 1 .. k open so far.
  int won = 0;
  for (int j = 1; j <= k; ++j) won += isUnlocked(stats, j) ? 1 : 0;
  return percentOf(won, k);
}

}  // namespace

TaskKind kindOf(int task) {
  if (positionIn(kKillTasks, task) >= 0) return TaskKind::Kill;
  if (positionIn(kLoyaltyTasks, task) >= 0) return TaskKind::Loyalty;
  if (positionIn(kHeadShotTasks, task) >= 0) return TaskKind::HeadShot;
  if (positionIn(kMissionTasks, task) >= 0) return TaskKind::Mission;
  return TaskKind::None;
}

int missionNumberOf(int task) { return positionIn(kMissionTasks, task) + 1; }

std::string textOf(int task, int goal) {
  switch (kindOf(task)) {
    case TaskKind::Kill: return "Kill " + std::to_string(goal) + " Enemyies";
    case TaskKind::Loyalty: return "Loyalty Bonus  " + std::to_string(goal) + "(MINUTE)";
    case TaskKind::HeadShot: return std::to_string(goal) + " HeadShots";
    case TaskKind::Mission: return "Clear Mission " + std::to_string(missionNumberOf(task));
    case TaskKind::None: return "";
  }
  return "";
}

int progressOf(int task, int goal, const TaskStatistics& stats) {
  switch (kindOf(task)) {
    case TaskKind::Kill: return percentOf(stats.kills, goal);
    case TaskKind::HeadShot: return percentOf(stats.headShots, goal);
    case TaskKind::Loyalty: {
      double seconds = std::isfinite(stats.secondsPlayed) && stats.secondsPlayed > 0 ? stats.secondsPlayed : 0.0;
      return percentOf(static_cast<long long>(std::floor(seconds / 60.0)), goal);
    }
    case TaskKind::Mission: return missionProgress(missionNumberOf(task), stats);
    case TaskKind::None: return 0;
  }
  return 0;
}

}  // namespace gs::tasks
