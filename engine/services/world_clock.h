// The world clock of the reward services: the date and time prizes wait on,
// kept by the game so that changing the device's clock neither pays nor
// stalls a prize.
//
// The rule. While the device runs, the clock moves only with the device's
// running time (which nobody sets), from the reading it took when it first
// started on this run of the device; a clock set forward or back meanwhile
// is not followed. After a restart of the device it takes the device's
// clock again, but never a time before the last one it gave, so a clock set
// back while the device was off stands still until the device's clock
// passes it (and the prizes, which never see time go back, wait no longer
// than their own period). Every span is measured in universal time, so a
// daylight-saving change moves no claim; dates and times are given and
// stored in local time, as the timer files hold them. A clock set forward
// while the device was off is taken as time that passed: offline, nothing
// can tell the two apart.
//
// What it last gave, with the running time and the device run it was on,
// is kept in the preference store ("WorldClock"), written when it first
// starts and whenever it is read.
//
// Depends on engine/core (prefs) and engine/serial (DateTime, calendar).
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/serial/calendar.h"
#include "engine/serial/record_graph.h"

namespace gs::WorldClock {

// Where the clock takes its readings from; tests put their own in place.
struct Sources {
  // The device's clock: ticks (100 ns) since 0001-01-01 00:00 universal time.
  std::function<std::int64_t()> deviceUtcTicks;
  // Ticks the device has been running, suspended time included; it never
  // goes back while the device runs and starts again at a restart.
  std::function<std::int64_t()> runningTicks;
  // Names this run of the device: the same text until it restarts.
  std::function<std::string()> deviceRun;
  // Local time minus universal time at that universal moment, in ticks.
  std::function<std::int64_t(std::int64_t utcTicks)> utcOffsetTicks;
};

// The device's own sources (the system clock, CLOCK_BOOTTIME, the kernel's
// boot id and the local time zone).
Sources deviceSources();
// Replaces the sources and forgets the clock's reading in this process (the
// stored one is read again on next use).
void setSources(Sources sources);

// Now, in local time (kind Local).
serial::DateTime now();
// Now, in universal ticks.
std::int64_t nowUtcTicks();

// The universal ticks of a date-time: local ones through the time zone (a
// local time that a change of offset skips or repeats reads as one of the
// moments around it), universal ones as they are, unspecified ones as local.
std::int64_t utcTicksOf(serial::DateTime time);
// Seconds from `earlier` to `later` in universal time (negative when
// `later` is the earlier one).
double secondsBetween(serial::DateTime later, serial::DateTime earlier);
// The local calendar day of a date-time, as days since 0001-01-01.
std::int64_t localDayNumber(serial::DateTime time);

// The preference key the clock keeps its last reading under.
inline constexpr const char* kStoreKey = "WorldClock";

}  // namespace gs::WorldClock
