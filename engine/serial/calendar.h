// Date-times of the save records as calendar dates and text: the proleptic
// Gregorian calendar of their ticks (100 ns steps since 0001-01-01 00:00).
// Standard library only.
#pragma once

#include <string>

#include "engine/serial/record_graph.h"

namespace gs::serial {

inline constexpr std::int64_t kTicksPerSecond = 10'000'000;

struct CivilTime {
  int year = 1, month = 1, day = 1, hour = 0, minute = 0, second = 0;
  int ticksOfSecond = 0;  // [Limit: 0..9,999,999]
};
CivilTime civilTime(DateTime time);
DateTime fromCivilTime(const CivilTime& civil, DateTimeKind kind = DateTimeKind::Local);
// "2026-12-23T10:15:00.0000000", with "Z" for a UTC time.
std::string isoText(DateTime time);

}  // namespace gs::serial
