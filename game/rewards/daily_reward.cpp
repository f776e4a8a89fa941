// DailyReward: the day streak and its file.
#include "game/rewards/daily_reward.h"

#include "engine/core/log.h"
#include "game/rewards/reward_clock.h"
#include "game/rewards/reward_records.h"

namespace gs {

// Keeps a day streak by comparing RewardClock with the time of the last payout whenever Check
// runs. Construction loads the file or starts a new one but pays nothing, so listeners added
// before the first Check hear every payout.
DailyReward::DailyReward(std::string name, int maxDays) {
  path = name.empty() ? "Reward" + std::to_string(maxDays) : std::move(name);
  dia = 1;
  max = maxDays;
  Load();
}

void DailyReward::Load() {
  SaveDaily record;
  if (loadRewardFile(path, record)) {
    log("Yes File Exits True");
    lastTime = record.time;
    dia = record.dia;
    logs("DIA", dia, "Last Time ", logText(lastTime));
    return;
  }
  const serial::DateTime now = RewardClock::now();
  lastTime = now;
  // Day 0 marks a file with no payout yet. With max 4 and no day missed, the days paid are 0, 1,
  // 2, 3, 4, then 1 again.
  dia = 0;
  Save(now, 0);
}

void DailyReward::Save(serial::DateTime time, int day) { saveRewardFile(path, SaveDaily{time, day}); }

void DailyReward::Check() {
  const serial::DateTime now = RewardClock::now();
  const double elapsed = secondsBetween(now, lastTime);
  if (elapsed < 0) {
    // The last payout lies ahead of the clock: the next day starts from now.
    lastTime = now;
    Save(lastTime, dia);
  } else if (elapsed >= kDaySeconds && elapsed < kTwoDaysSeconds) {
    lastTime = now;
    // Listeners run before dia moves on and before the file is written, so dia still holds the day
    // paid.
    reward.invoke(dia);
    if (dia == max) {
      log("Day Passed");
      dia = 1;
    } else {
      ++dia;
    }
    Save(lastTime, dia);
  } else if (elapsed >= kTwoDaysSeconds) {
    dia = 1;
    lastTime = now;
    reward.invoke(1);
    dia = 2;
    Save(lastTime, 2);
  }
}

int DailyReward::AddCallBack(std::function<void(int)> callback) { return reward.addListener(std::move(callback)); }

void DailyReward::RemoveCallBack(int token) { reward.removeListener(token); }

}  // namespace gs
