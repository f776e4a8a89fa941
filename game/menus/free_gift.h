// The main menu's free gift pays once a day: the local date it was last
// taken is kept in the preference "FreeGiftDay", on the reward timers'
// clock (which tests replace).
//
// Depends on engine/core (prefs), progress (preference keys), rewards (the clock).
#pragma once

#include <string>

namespace gs::FreeGift {

// Today's local date as "2027-01-03".
std::string today();
// Whether the gift has not been taken today.
bool availableToday();
// Records today as the day it was taken (and writes the store).
void markTakenToday();

}  // namespace gs::FreeGift
