// TimeReward: pays once more than `timeSeconds` seconds of wall-clock time
// have passed since the last payout (or, in sequence mode, more than the
// current step's period), and keeps the time of the last payout and the step
// in the file "/" + path + ".dat" (a SaveDateTime). The clock is RewardClock.
// Depends on reward_records.h, reward_clock.h and engine/core/event.h.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/serial/record_graph.h"

namespace gs {

class TimeReward {
 public:
  // Period = seconds + 60 × minutes + 3600 × hours. An empty name becomes
  // "timereward" + period. Every constructor ends with Load().
  TimeReward(std::string name, int seconds);
  TimeReward(std::string name, int seconds, int minutes);
  TimeReward(std::string name, int seconds, int minutes, int hours);
  // Sequence mode (see ActiveTimeReward).
  TimeReward(std::string name, std::vector<int> seq, bool reset);
  TimeReward(const TimeReward&) = delete;
  TimeReward& operator=(const TimeReward&) = delete;

  int timeSeconds = 0;  // period [Limit: seconds]
  int index = 0;
  std::vector<int> seq;  // [Limit: seconds]
  std::string path;
  serial::DateTime lastTime;  // last payout (or creation), local time
  bool isSeq = false;
  bool reset = false;
  Event<int> reward;

  void Load();
  void Save(serial::DateTime time, int index);
  // Pays when strictly more than the period has passed, then writes the file.
  void Check();
  int AddCallBack(std::function<void(int)> callback);
  void RemoveCallBack(int token);

 private:
  void construct(std::string name, std::string fallbackName);
};

}  // namespace gs
