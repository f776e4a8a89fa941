// The reward clock and date-time arithmetic on ticks.
#include "game/rewards/reward_clock.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace gs {

namespace {

// Ticks at 1970-01-01 00:00.
constexpr std::int64_t kUnixEpochTicks = 621'355'968'000'000'000;

// An empty function stands for the system clock. The reference lets set() replace the stored
// function, and the local static exists from the first call on, whatever the order of start-up.
std::function<serial::DateTime()>& installedClock() {
  static std::function<serial::DateTime()> clock;
  return clock;
}

serial::DateTime systemNow() {
  using namespace std::chrono;
  const system_clock::time_point now = system_clock::now();
  const std::int64_t sinceEpoch = duration_cast<nanoseconds>(now.time_since_epoch()).count() / 100;
  // Whole seconds serve only to find the local offset; the fraction stays in sinceEpoch.
  const std::time_t seconds = system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&seconds, &local);
  // At two hours ahead of UTC the offset is 7,200 s, which adds 72,000,000,000 ticks.
  return {kUnixEpochTicks + sinceEpoch + static_cast<std::int64_t>(local.tm_gmtoff) * kTicksPerSecond,
          serial::DateTimeKind::Local};
}

}  // namespace

namespace RewardClock {
serial::DateTime now() {
  const auto& clock = installedClock();
  return clock ? clock() : systemNow();
}
void set(std::function<serial::DateTime()> clock) { installedClock() = std::move(clock); }
void useSystemClock() { installedClock() = nullptr; }
}  // namespace RewardClock

double secondsBetween(serial::DateTime later, serial::DateTime earlier) {
  // Subtracts as integers first: present-day tick counts are too large for a double to hold
  // exactly.
  return static_cast<double>(later.ticks - earlier.ticks) / static_cast<double>(kTicksPerSecond);
}

serial::DateTime addSeconds(serial::DateTime time, double seconds) {
  // Rounds to the nearest tick; negative seconds move the time back.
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
