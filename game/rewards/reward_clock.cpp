// The reward clock and date-time arithmetic on ticks.
#include "game/rewards/reward_clock.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace gs {

namespace {

// Supplies the present time and converts between tick counts and calendar fields. Times are counts
// of 100 ns ticks from 0001-01-01, so differences and shifts are plain integer work, and the two
// day-number functions carry the calendar rules for civilTime and fromCivilTime. The text
// functions build on civilTime. The installed clock is shared by the whole process and replaces
// the system clock while it is set.
constexpr std::int64_t kTicksPerDay = 86'400 * kTicksPerSecond;
// Ticks at 1970-01-01 00:00.
constexpr std::int64_t kUnixEpochTicks = 621'355'968'000'000'000;

// Built on first use, so it also works during the start-up of other static objects. An empty
// function means the system clock.
std::function<serial::DateTime()>& installedClock() {
  static std::function<serial::DateTime()> clock;
  return clock;
}

serial::DateTime systemNow() {
  using namespace std::chrono;
  const system_clock::time_point now = system_clock::now();
  const std::int64_t sinceEpoch = duration_cast<nanoseconds>(now.time_since_epoch()).count() / 100;
  const std::time_t seconds = system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&seconds, &local);
  // localtime_r serves just to get the zone's offset, daylight saving included; at UTC+2 it adds
  // 7200 seconds' worth of ticks.
  return {kUnixEpochTicks + sinceEpoch + static_cast<std::int64_t>(local.tm_gmtoff) * kTicksPerSecond,
          serial::DateTimeKind::Local};
}

// Days since 0001-01-01 of a proleptic Gregorian date, and back (H. Hinnant's
// civil-date algorithms, shifted to year 1).
std::int64_t daysFromCivil(std::int64_t y, unsigned m, unsigned d) {
  // January and February count to the year before, so a leap day falls at the end of the shifted
  // year.
  y -= m <= 2;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  // Month number from March = 0; for March the unsigned sum 3 + -3 wraps round to 0 as intended.
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // The constants net to -306, the days from 0000-03-01 to 0001-01-01, which makes 0001-01-01 day
  // 0.
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468 + 719162;
}

void civilFromDays(std::int64_t days, int& year, int& month, int& day) {
  const std::int64_t z = days - 719162 + 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  // Takes the leap days out before dividing, so the last day of a leap cycle does not spill into
  // the next year.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  year = static_cast<int>(static_cast<std::int64_t>(yoe) + era * 400 + (month <= 2));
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
  // Subtracts as integers first: doubles near 6.4e17 lie 128 ticks apart. The kinds are ignored,
  // so both times should be of the same kind.
  return static_cast<double>(later.ticks - earlier.ticks) / static_cast<double>(kTicksPerSecond);
}

serial::DateTime addSeconds(serial::DateTime time, double seconds) {
  // Rounds to the nearest tick, as truncation could lose one; negative seconds move back.
  time.ticks += static_cast<std::int64_t>(std::llround(seconds * static_cast<double>(kTicksPerSecond)));
  return time;
}

CivilTime civilTime(serial::DateTime time) {
  CivilTime civil;
  // A negative count reads as 0001-01-01 00:00:00, which keeps the remainders below from going
  // negative.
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

serial::DateTime fromCivilTime(const CivilTime& c, serial::DateTimeKind kind) {
  // Fields are not range-checked; an hour of 25 carries into the next day.
  const std::int64_t days = daysFromCivil(c.year, static_cast<unsigned>(c.month), static_cast<unsigned>(c.day));
  const std::int64_t seconds = days * 86'400 + c.hour * 3600 + c.minute * 60 + c.second;
  return {seconds * kTicksPerSecond + c.ticksOfSecond, kind};
}

std::string logText(serial::DateTime time) {
  const CivilTime c = civilTime(time);
  char text[32];
  std::snprintf(text, sizeof text, "%02d/%02d/%04d %02d:%02d:%02d", c.month, c.day, c.year, c.hour, c.minute,
                c.second);
  return text;
}

std::string isoText(serial::DateTime time) {
  const CivilTime c = civilTime(time);
  char text[40];
  // Seven digits because a tick is 10^-7 s: 5 ticks print as .0000005. A local time gets no offset
  // mark.
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%07d%s", c.year, c.month, c.day, c.hour, c.minute,
                c.second, c.ticksOfSecond, time.kind == serial::DateTimeKind::Utc ? "Z" : "");
  return text;
}

}  // namespace gs
