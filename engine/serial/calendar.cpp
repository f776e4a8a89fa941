// Calendar dates of date-time ticks.
#include "engine/serial/calendar.h"

#include <cstdio>

namespace gs::serial {

namespace {

// Converts tick counts to calendar fields and back. Whole days go through a pair of inverse
// day-number functions, and the time of day is split off by division; the text form prints the
// same fields.
constexpr std::int64_t kTicksPerDay = 86'400 * kTicksPerSecond;

// Days since 0001-01-01 of a proleptic Gregorian date, and back (H. Hinnant's
// civil-date algorithms, shifted to year 1).
std::int64_t daysFromCivil(std::int64_t y, unsigned m, unsigned d) {
  // Counts years from March, so a leap day comes last: January becomes month 10 of the year
  // before.
  y -= m <= 2;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // For 0001-01-01, y is 0 and doe is 306, and 306 - 719468 + 719162 gives day 0.
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468 + 719162;
}

void civilFromDays(std::int64_t days, int& year, int& month, int& day) {
  const std::int64_t z = days - 719162 + 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  // Takes out the leap days passed so far, so that dividing by 365 gives a year of 0..399 within
  // the era.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  // January and February belong to the next calendar year, undoing the March start.
  year = static_cast<int>(static_cast<std::int64_t>(yoe) + era * 400 + (month <= 2));
}

}  // namespace

CivilTime civilTime(DateTime time) {
  CivilTime civil;
  // Negative ticks read as 0001-01-01 00:00.
  const std::int64_t ticks = time.ticks < 0 ? 0 : time.ticks;
  civilFromDays(ticks / kTicksPerDay, civil.year, civil.month, civil.day);
  std::int64_t rest = ticks % kTicksPerDay;
  civil.ticksOfSecond = static_cast<int>(rest % kTicksPerSecond);
  rest /= kTicksPerSecond;
  civil.second = static_cast<int>(rest % 60);
  civil.minute = static_cast<int>(rest / 60 % 60);
  civil.hour = static_cast<int>(rest / 3600);
  return civil;
}

DateTime fromCivilTime(const CivilTime& c, DateTimeKind kind) {
  const std::int64_t days = daysFromCivil(c.year, static_cast<unsigned>(c.month), static_cast<unsigned>(c.day));
  const std::int64_t seconds = days * 86'400 + c.hour * 3600 + c.minute * 60 + c.second;
  return {seconds * kTicksPerSecond + c.ticksOfSecond, kind};
}

std::string isoText(DateTime time) {
  const CivilTime c = civilTime(time);
  char text[40];
  // Seven fraction digits show single 100 ns ticks.
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%07d%s", c.year, c.month, c.day, c.hour, c.minute,
                c.second, c.ticksOfSecond, time.kind == DateTimeKind::Utc ? "Z" : "");
  return text;
}

}  // namespace gs::serial
