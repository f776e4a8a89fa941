// The mission clock as the HUD shows it: minutes (no leading zero) and
// two-digit seconds, "0:05", "1:00", "12:34". The time is rounded to whole
// seconds first and then split, so 59.6 s reads "1:00", never "0:60".
//
// Depends on: nothing.
#pragma once

#include <string>

namespace gs {

struct ClockReading {
  int minutes = 0;
  int seconds = 0;  // [0, 59]
};

// Whole minutes and seconds of a time in seconds (negative times read 0:00).
ClockReading splitClock(float seconds);
std::string missionClockText(float seconds);

}  // namespace gs
