// The clock of the reward timers: the world clock (engine/services/
// world_clock.h), whose time a changed device clock does not move, as
// date-time ticks of local time (100 ns steps since 0001-01-01 00:00, kind
// Local), which is what the timer files hold. Spans between two of its
// times are measured in universal time, so a daylight-saving change moves
// no prize.
//
// A timer whose last payout lies ahead of the clock (a file written by a
// clock that ran ahead) takes the present as its last payout: a clock set
// back never pays, and waits no longer than the timer's own period.
//
// Tests put a plain clock of their own in place, whose ticks are read as
// they are.
// Depends on engine/services (world_clock.h) and engine/serial.
#pragma once

#include <functional>
#include <string>

#include "engine/serial/calendar.h"
#include "engine/serial/record_graph.h"

namespace gs {

namespace RewardClock {
serial::DateTime now();
// Replaces the clock (tests); an empty function restores the world clock.
void set(std::function<serial::DateTime()> clock);
void useSystemClock();
}  // namespace RewardClock

using serial::civilTime;
using serial::CivilTime;
using serial::fromCivilTime;
using serial::kTicksPerSecond;

// Seconds from `earlier` to `later` (negative when the clock went back).
double secondsBetween(serial::DateTime later, serial::DateTime earlier);
serial::DateTime addSeconds(serial::DateTime time, double seconds);

// "12/23/2026 10:15:00": how the timers write a date-time into the log.
std::string logText(serial::DateTime time);

}  // namespace gs
