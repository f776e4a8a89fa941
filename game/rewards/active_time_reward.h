// ActiveTimeReward: pays once every `timeSeconds` seconds of play counted
// while it runs (or, in sequence mode, after each period of `seq` in turn),
// and keeps its count in the file "/" + path + ".dat" (a SaveRewardActive)
// so that play time carries over between sessions. The owner starts Run()
// as one of its timed routines, so the count follows game time.
// Depends on reward_records.h and engine/core (event, routine).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/routine.h"

namespace gs {

class ActiveTimeReward {
 public:
  // Period = seconds + 60 × minutes + 3600 × hours. An empty name becomes
  // "timereward" + period. Every constructor ends with Load().
  ActiveTimeReward(std::string name, int seconds);
  ActiveTimeReward(std::string name, int seconds, int minutes);
  ActiveTimeReward(std::string name, int seconds, int minutes, int hours);
  // Sequence mode: the periods of the steps, and whether to wrap to step 0
  // after the last. An empty name becomes "timereward" + the periods' text.
  ActiveTimeReward(std::string name, std::vector<int> seq, bool reset);
  ActiveTimeReward(const ActiveTimeReward&) = delete;
  ActiveTimeReward& operator=(const ActiveTimeReward&) = delete;

  int timeSeconds = 0;   // period [Limit: seconds]
  int index = 0;         // step of the sequence, or passed through unchanged
  int timePass = 0;      // seconds counted since the last payout
  std::vector<int> seq;  // periods per step (sequence mode) [Limit: seconds]
  std::string path;      // file base name
  bool isSeq = false;
  bool reset = false;
  Event<int> reward;     // called with `index` at each payout
  bool run = false;      // counting

  void Load();
  void Save(int time, int index);
  // Pays when the period has been counted, then writes the file.
  void Check();
  // Returns the token RemoveCallBack takes.
  int AddCallBack(std::function<void(int)> callback);
  void RemoveCallBack(int token);
  void Start();
  void Stop();
  // While running: every second of game time counts one second and checks.
  // Start it once per timer, as a routine of the owning component.
  Routine Run();

 private:
  void construct(std::string name, std::string fallbackName);
};

// "[5,10,20]": the text form of a sequence in a timer's default file name.
std::string sequenceText(const std::vector<int>& seq);

}  // namespace gs
