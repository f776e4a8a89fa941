// The mission clock's text.
#include "game/missions/clock_text.h"

#include <cmath>
#include <cstdio>

namespace gs {

// Splits a time into whole minutes and seconds and formats them: 75.4 rounds to 75 and reads
// "1:15".
ClockReading splitClock(float seconds) {
  // Written as a negation so that NaN, which fails the comparison, also reads 0:00.
  if (!(seconds > 0)) return {};
  long whole = std::lround(static_cast<double>(seconds));
  return {static_cast<int>(whole / 60), static_cast<int>(whole % 60)};
}

std::string missionClockText(float seconds) {
  ClockReading c = splitClock(seconds);
  char text[32];
  std::snprintf(text, sizeof text, "%d:%02d", c.minutes, c.seconds);
  return text;
}

}  // namespace gs
