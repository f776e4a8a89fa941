// DailyReward: a streak of days. A check on the day after the last payout
// (86,400 s to just under 172,800 s later) pays the current day and moves to
// the next, wrapping after `max` days; a check two or more days later starts
// the streak again at day 1. The time of the last payout and the day are kept
// in the file "/" + path + ".dat" (a SaveDaily). The clock is RewardClock.
// Depends on reward_records.h, reward_clock.h and engine/core/event.h.
#pragma once

#include <functional>
#include <string>

#include "engine/core/event.h"
#include "engine/serial/record_graph.h"

namespace gs {

class DailyReward {
 public:
  // An empty name becomes "Reward" + maxDays. Ends with Load().
  DailyReward(std::string name, int maxDays);
  DailyReward(const DailyReward&) = delete;
  DailyReward& operator=(const DailyReward&) = delete;

  int dia = 0;  // current day of the streak: 1-based once running, 0 in a fresh file
  int max = 0;  // days in a cycle
  std::string path;
  serial::DateTime lastTime;
  Event<int> reward;  // called with the day paid

  void Load();
  void Save(serial::DateTime time, int dia);
  void Check();
  int AddCallBack(std::function<void(int)> callback);
  void RemoveCallBack(int token);

  static constexpr double kDaySeconds = 86'400.0;
  static constexpr double kTwoDaysSeconds = 172'800.0;
};

}  // namespace gs
