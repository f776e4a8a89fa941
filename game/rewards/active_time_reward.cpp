// ActiveTimeReward: counted play time and its payouts.
#include "game/rewards/active_time_reward.h"

#include "game/rewards/reward_records.h"

namespace gs {

// Counts seconds of running time and pays when the current period is full. A constructor settles
// the file name and loads the stored count; Start reloads it and raises the flag that Run loops
// on. Run then adds a second at a time to timePass and hands over to Check, which pays if due and
// saves. Start has to come before Run, which otherwise ends at once.
std::string sequenceText(const std::vector<int>& seq) {
  std::string text = "[";
  for (std::size_t i = 0; i < seq.size(); ++i) text += (i ? "," : "") + std::to_string(seq[i]);
  return text + "]";
}

ActiveTimeReward::ActiveTimeReward(std::string name, int seconds) : ActiveTimeReward(std::move(name), seconds, 0, 0) {}

ActiveTimeReward::ActiveTimeReward(std::string name, int seconds, int minutes)
    : ActiveTimeReward(std::move(name), seconds, minutes, 0) {}

ActiveTimeReward::ActiveTimeReward(std::string name, int seconds, int minutes, int hours) {
  // For example, 30 seconds, 2 minutes and 1 hour give 30 + 120 + 3600 = 3750, and the fallback
  // name "timereward3750".
  timeSeconds = seconds + 60 * minutes + 3600 * hours;
  construct(std::move(name), "timereward" + std::to_string(timeSeconds));
}

ActiveTimeReward::ActiveTimeReward(std::string name, std::vector<int> periods, bool wrap) {
  seq = std::move(periods);
  isSeq = true;
  reset = wrap;
  // Reads the member `seq`, because `periods` has been moved from by now.
  construct(std::move(name), "timereward" + sequenceText(seq));
}

void ActiveTimeReward::construct(std::string name, std::string fallbackName) {
  // Must be settled before Load, which finds the file by it.
  path = name.empty() ? std::move(fallbackName) : std::move(name);
  Load();
}

void ActiveTimeReward::Load() {
  SaveRewardActive record;
  if (loadRewardFile(path, record)) {
    timePass = record.timePass;
    index = record.index;
    return;
  }
  timePass = 0;
  index = 0;
  Save(0, 0);
}

void ActiveTimeReward::Save(int time, int step) { saveRewardFile(path, SaveRewardActive{time, step}); }

void ActiveTimeReward::Check() {
  const int steps = static_cast<int>(seq.size());
  if (isSeq) {
    // A step outside the sequence (its end without wrapping, or a foreign
    // file) has nothing more to pay.
    if (index >= 0 && index < steps && timePass >= seq[index]) {
      ++index;
      // The step moves on before the call, so listeners get the new index: with periods [5,10,20]
      // the payouts pass 1, 2 and then 0 when wrapping, or 3 when not.
      if (index == steps && reset) index = 0;
      reward.invoke(index);
      timePass = 0;
    }
  } else if (timePass >= timeSeconds) {
    reward.invoke(index);
    timePass = 0;
  }
  // Saved on payless checks too, so a sudden end loses little counted time.
  Save(timePass, index);
}

int ActiveTimeReward::AddCallBack(std::function<void(int)> callback) { return reward.addListener(std::move(callback)); }

void ActiveTimeReward::RemoveCallBack(int token) { reward.removeListener(token); }

void ActiveTimeReward::Start() {
  run = true;
  Load();
}

void ActiveTimeReward::Stop() {
  Save(timePass, index);
  run = false;
}

Routine ActiveTimeReward::Run() {
  while (run) {
    co_await wait_seconds(1.0f);
    // A second that ends after Stop was not played while running.
    if (!run) break;
    ++timePass;
    Check();
  }
}

}  // namespace gs
