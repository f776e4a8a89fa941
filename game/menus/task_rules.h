// The 45 tasks of the main menu's task list: what kind each is, its text,
// and how far along it is. Kept apart from the panel that shows them, so
// the rules read (and are tested) on their own.
//
// Kinds by task index:
//   kill       0, 4, 8, 12, 16, 20, 37, 39, 41        "Kill " + T + " Enemyies"
//   loyalty    1, 5, 9, 13, 17, 21, 24, 28, 31, 34    "Loyalty Bonus  " + T + "(MINUTE)"
//   head shot  3, 7, 11, 15, 19, 23, 26, 30, 33, 36   T + " HeadShots"
//   mission    2, 6, 10, ... 44 (every fourth, then 38, 40, 42, 43, 44)
//                                                      "Clear Mission 1" ... "Clear Mission 15"
//   none       27 (no text)
// T is the task's goal from the task table.
//
// Progress is a whole percentage, never below 0 (the list reads a negative
// one as claimed); a goal of 0 gives 0, and progress above 100 stays above
// 100 (the list puts the furthest first):
//   kill       lifetime kills * 100 / T
//   head shot  lifetime head shots * 100 / T
//   loyalty    whole minutes played * 100 / T
//   mission    "Clear Mission k" is 100 once mission k - 1 has been won (it
//              opened mission k); until then, the share of missions 1 .. k
//              won so far
// Task 27 never progresses, nor does a mission task naming a mission the
// game does not have ("Clear Mission 15" of fourteen).
//
// Depends on nothing but the standard library.
#pragma once

#include <string>
#include <vector>

namespace gs::tasks {

inline constexpr int kTaskCount = 45;

enum class TaskKind { Kill, Loyalty, HeadShot, Mission, None };

TaskKind kindOf(int task);
// The k of "Clear Mission k" for a mission task, else 0.
int missionNumberOf(int task);
// The task's text with its goal; "" for task 27 and indices outside the list.
std::string textOf(int task, int goal);

// What progress is computed from: the saved statistics and which missions
// are open (entry i: mission i unlocked; mission 0 always is).
struct TaskStatistics {
  int kills = 0;
  int headShots = 0;
  float secondsPlayed = 0;
  std::vector<bool> unlocked;
};

// Progress of the task in percent (see the file comment).
int progressOf(int task, int goal, const TaskStatistics& stats);

}  // namespace gs::tasks
