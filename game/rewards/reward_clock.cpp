// The reward clock and date-time arithmetic on ticks.
#include "game/rewards/reward_clock.h"

#include <cmath>
#include <cstdio>

#include "engine/services/world_clock.h"

namespace gs {

namespace {

std::function<serial::DateTime()>& installedClock() {
  static std::function<serial::DateTime()> clock;
  return clock;
}

}  // namespace

namespace RewardClock {
serial::DateTime now() {
  const auto& clock = installedClock();
  return clock ? clock() : WorldClock::now();
}
void set(std::function<serial::DateTime()> clock) { installedClock() = std::move(clock); }
void useSystemClock() { installedClock() = nullptr; }
}  // namespace RewardClock

double secondsBetween(serial::DateTime later, serial::DateTime earlier) {
  if (!installedClock()) return WorldClock::secondsBetween(later, earlier);
  return static_cast<double>(later.ticks - earlier.ticks) / static_cast<double>(kTicksPerSecond);
}

serial::DateTime addSeconds(serial::DateTime time, double seconds) {
  time.ticks += static_cast<std::int64_t>(std::llround(seconds * static_cast<double>(kTicksPerSecond)));
  return time;
}

std::string logText(serial::DateTime time) {
  const CivilTime c = civilTime(time);
  char text[32];
  std::snprintf(text, sizeof text, "%02d/%02d/%04d %02d:%02d:%02d", c.month, c.day, c.year, c.hour, c.minute,
                c.second);
  return text;
}

}  // namespace gs
