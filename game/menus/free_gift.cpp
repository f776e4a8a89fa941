// The free gift's once-a-day rule.
#include "game/menus/free_gift.h"

#include <cstdio>

#include "engine/core/prefs.h"
#include "game/progress/preference_keys.h"
#include "game/rewards/reward_clock.h"

namespace gs::FreeGift {

// Turns the reward clock's time into a zero-padded day string, which is stored on taking the gift
// and compared for exact equality, so changing the format makes an already stored day differ.
std::string today() {
  CivilTime now = civilTime(RewardClock::now());
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d", now.year, now.month, now.day);
  return buffer;
}

bool availableToday() { return PlayerPrefs::GetString(prefkey::kFreeGiftDay) != today(); }

void markTakenToday() {
  PlayerPrefs::SetString(prefkey::kFreeGiftDay, today());
  PlayerPrefs::Save();
}

}  // namespace gs::FreeGift
