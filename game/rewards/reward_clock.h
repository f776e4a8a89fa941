// The wall clock of the reward timers: local time as date-time ticks (100 ns
// steps since 0001-01-01 00:00, kind Local), which is what their record files
// hold. Tests put a clock of their own in place; the game uses the system's.
// Depends on engine/serial (record_graph.h for DateTime, calendar.h).
#pragma once

#include <functional>
#include <string>

#include "engine/serial/calendar.h"
#include "engine/serial/record_graph.h"

namespace gs {

namespace RewardClock {
serial::DateTime now();
// Replaces the clock (tests); an empty function restores the system clock.
void set(std::function<serial::DateTime()> clock);
void useSystemClock();
}  // namespace RewardClock

using serial::civilTime;
using serial::CivilTime;
using serial::fromCivilTime;
using serial::kTicksPerSecond;

// Seconds from `earlier` to `later` (negative when the clock went back); the
// kinds are not compared, as the game's own arithmetic does.
double secondsBetween(serial::DateTime later, serial::DateTime earlier);
serial::DateTime addSeconds(serial::DateTime time, double seconds);

// "12/23/2026 10:15:00": how the timers write a date-time into the log.
std::string logText(serial::DateTime time);

}  // namespace gs
