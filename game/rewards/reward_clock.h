// The wall clock of the reward timers: local time as date-time ticks (100 ns
// steps since 0001-01-01 00:00, kind Local), which is what their record files
// hold. Tests put a clock of their own in place; the game uses the system's.
// Depends on engine/serial/record_graph.h (DateTime).
#pragma once

#include <functional>
#include <string>

#include "engine/serial/record_graph.h"

namespace gs {

namespace RewardClock {
serial::DateTime now();
// Replaces the clock (tests); an empty function restores the system clock.
void set(std::function<serial::DateTime()> clock);
void useSystemClock();
}  // namespace RewardClock

inline constexpr std::int64_t kTicksPerSecond = 10'000'000;

// Seconds from `earlier` to `later` (negative when the clock went back); the
// kinds are not compared, as the game's own arithmetic does.
double secondsBetween(serial::DateTime later, serial::DateTime earlier);
serial::DateTime addSeconds(serial::DateTime time, double seconds);

struct CivilTime {
  int year = 1, month = 1, day = 1, hour = 0, minute = 0, second = 0;
  int ticksOfSecond = 0;  // [Limit: 0..9,999,999]
};
CivilTime civilTime(serial::DateTime time);
serial::DateTime fromCivilTime(const CivilTime& civil, serial::DateTimeKind kind = serial::DateTimeKind::Local);
// "12/23/2026 10:15:00": how the timers write a date-time into the log.
std::string logText(serial::DateTime time);
// "2026-12-23T10:15:00.0000000", with "Z" for a UTC time.
std::string isoText(serial::DateTime time);

}  // namespace gs
