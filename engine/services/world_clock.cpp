// The world clock: the device's running time carried on from the last reading.
#include "engine/services/world_clock.h"

#include <time.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <optional>

#include "engine/core/prefs.h"

namespace gs::WorldClock {

namespace {

using serial::kTicksPerSecond;
constexpr std::int64_t kTicksPerDay = 86'400 * kTicksPerSecond;
// Ticks at 1970-01-01 00:00.
constexpr std::int64_t kUnixEpochTicks = 621'355'968'000'000'000;

struct Reading {
  std::string deviceRun;
  std::int64_t running = 0;
  std::int64_t utc = 0;
};

struct State {
  Sources sources = deviceSources();
  std::optional<Reading> anchor;  // the reading this process carries on from
};

State& state() {
  static State s;
  return s;
}

std::optional<Reading> storedReading() {
  const std::string text = PlayerPrefs::GetString(kStoreKey);
  const std::size_t bar1 = text.find('|');
  const std::size_t bar2 = bar1 == std::string::npos ? bar1 : text.find('|', bar1 + 1);
  if (bar2 == std::string::npos) return std::nullopt;
  Reading r;
  r.deviceRun = text.substr(0, bar1);
  try {
    r.running = std::stoll(text.substr(bar1 + 1, bar2 - bar1 - 1));
    r.utc = std::stoll(text.substr(bar2 + 1));
  } catch (const std::exception&) {
    return std::nullopt;
  }
  return r;
}

void store(const Reading& r) {
  PlayerPrefs::SetString(kStoreKey, r.deviceRun + "|" + std::to_string(r.running) + "|" + std::to_string(r.utc));
}

// The first reading of this process: carried on from the stored one while
// the device has run on since, else the device's clock, never before the
// stored one.
Reading firstReading(const Sources& s) {
  Reading now{s.deviceRun(), s.runningTicks(), s.deviceUtcTicks()};
  if (std::optional<Reading> last = storedReading()) {
    const bool sameRun = !now.deviceRun.empty() && last->deviceRun == now.deviceRun && now.running >= last->running;
    if (sameRun) now.utc = last->utc + (now.running - last->running);
    else if (now.utc < last->utc) now.utc = last->utc;
  }
  store(now);
  PlayerPrefs::Save();
  return now;
}

std::int64_t systemUtcTicks() {
  using namespace std::chrono;
  return kUnixEpochTicks + duration_cast<nanoseconds>(system_clock::now().time_since_epoch()).count() / 100;
}

std::int64_t bootTicks() {
  timespec t{};
  if (clock_gettime(CLOCK_BOOTTIME, &t) != 0) clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<std::int64_t>(t.tv_sec) * kTicksPerSecond + t.tv_nsec / 100;
}

std::string bootId() {
  std::ifstream in("/proc/sys/kernel/random/boot_id");
  std::string id;
  std::getline(in, id);
  return id;
}

std::int64_t zoneOffsetTicks(std::int64_t utcTicks) {
  const std::time_t seconds = static_cast<std::time_t>((utcTicks - kUnixEpochTicks) / kTicksPerSecond);
  std::tm local{};
  if (!localtime_r(&seconds, &local)) return 0;
  return static_cast<std::int64_t>(local.tm_gmtoff) * kTicksPerSecond;
}

}  // namespace

Sources deviceSources() { return {systemUtcTicks, bootTicks, bootId, zoneOffsetTicks}; }

void setSources(Sources sources) {
  state().sources = std::move(sources);
  state().anchor.reset();
}

std::int64_t nowUtcTicks() {
  State& s = state();
  if (!s.anchor) s.anchor = firstReading(s.sources);
  const std::int64_t running = s.sources.runningTicks();
  // A running time that went back belongs to another run of the device
  // than the one read first (a process kept across a restart cannot be,
  // but a replaced source can): carry on from there as at a first reading.
  if (running < s.anchor->running) s.anchor = firstReading(s.sources);
  Reading now{s.anchor->deviceRun, running, s.anchor->utc + (running - s.anchor->running)};
  store(now);
  return now.utc;
}

serial::DateTime now() {
  const std::int64_t utc = nowUtcTicks();
  return {utc + state().sources.utcOffsetTicks(utc), serial::DateTimeKind::Local};
}

std::int64_t utcTicksOf(serial::DateTime time) {
  if (time.kind == serial::DateTimeKind::Utc) return time.ticks;
  // The offset of the local time read as universal is right except within
  // a change of offset; a second look with the first guess settles it.
  const auto& offset = state().sources.utcOffsetTicks;
  const std::int64_t guess = time.ticks - offset(time.ticks);
  const std::int64_t second = time.ticks - offset(guess);
  return std::min(guess, second);
}

double secondsBetween(serial::DateTime later, serial::DateTime earlier) {
  return static_cast<double>(utcTicksOf(later) - utcTicksOf(earlier)) / static_cast<double>(kTicksPerSecond);
}

std::int64_t localDayNumber(serial::DateTime time) {
  std::int64_t local = time.ticks;
  if (time.kind == serial::DateTimeKind::Utc) local += state().sources.utcOffsetTicks(time.ticks);
  return local / kTicksPerDay;
}

}  // namespace gs::WorldClock
