// TimeReward: wall-clock waits and their payouts.
#include "game/rewards/time_reward.h"

#include "game/rewards/active_time_reward.h"
#include "game/rewards/reward_clock.h"
#include "game/rewards/reward_records.h"

namespace gs {

TimeReward::TimeReward(std::string name, int seconds) : TimeReward(std::move(name), seconds, 0, 0) {}

TimeReward::TimeReward(std::string name, int seconds, int minutes) : TimeReward(std::move(name), seconds, minutes, 0) {}

// The three parts add up to one period in seconds: 0 s, 30 min and 12 h give 0 + 1800 + 43200 =
// 45000, and an empty name then becomes "timereward45000".
TimeReward::TimeReward(std::string name, int seconds, int minutes, int hours) {
  timeSeconds = seconds + 60 * minutes + 3600 * hours;
  construct(std::move(name), "timereward" + std::to_string(timeSeconds));
}

TimeReward::TimeReward(std::string name, std::vector<int> periods, bool wrap) {
  seq = std::move(periods);
  isSeq = true;
  reset = wrap;
  // Reads the member seq, because the parameter periods has already been moved from.
  construct(std::move(name), "timereward" + sequenceText(seq));
}

// The path must be set before Load, which reads that file and may write it.
void TimeReward::construct(std::string name, std::string fallbackName) {
  path = name.empty() ? std::move(fallbackName) : std::move(name);
  Load();
}

// With no record to load, the wait starts now and is written at once, so a restart before the
// first payout continues that wait.
void TimeReward::Load() {
  SaveDateTime record;
  if (loadRewardFile(path, record)) {
    lastTime = record.time;
    index = record.index;
    return;
  }
  const serial::DateTime now = RewardClock::now();
  lastTime = now;
  index = 0;
  Save(now, 0);
}

void TimeReward::Save(serial::DateTime time, int step) { saveRewardFile(path, SaveDateTime{time, step}); }

// Pays at most once per call and carries no surplus over: with a period of 43200 s, 100000 s away
// pays once, and the next payout needs more than 43200 s again.
void TimeReward::Check() {
  const serial::DateTime now = RewardClock::now();
  const double elapsed = secondsBetween(now, lastTime);
  if (elapsed < 0) {
    // The last payout lies ahead of the clock: the wait starts now.
    lastTime = now;
    Save(lastTime, index);
    return;
  }
  const int steps = static_cast<int>(seq.size());
  if (isSeq) {
    // A step outside the sequence has nothing more to pay.
    if (index >= 0 && index < steps && elapsed > seq[index]) {
      // Listeners get the step that paid, since index moves on afterwards. With three steps, step
      // 2 pays and index becomes 3; it wraps to 0 if reset is set, otherwise it stays at 3 and
      // nothing more is paid.
      reward.invoke(index);
      ++index;
      if (index == steps && reset) index = 0;
      lastTime = now;
      Save(lastTime, index);
    }
  } else if (elapsed > timeSeconds) {
    reward.invoke(index);
    lastTime = now;
    Save(lastTime, 0);
  }
}

int TimeReward::AddCallBack(std::function<void(int)> callback) { return reward.addListener(std::move(callback)); }

void TimeReward::RemoveCallBack(int token) { reward.removeListener(token); }

}  // namespace gs
