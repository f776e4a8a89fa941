// A device clock the test moves by hand, for the world clock
// (engine/services/world_clock.h): its clock, its running time, its
// restarts and its time zone. install() puts it in place as a new game
// session would see it; the destructor gives the clock back to the device.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/serial/calendar.h"
#include "engine/services/world_clock.h"

namespace gs::test {

class FakeDeviceClock {
 public:
  static constexpr std::int64_t kSecond = serial::kTicksPerSecond;
  static constexpr std::int64_t kHour = 3'600 * kSecond;
  static constexpr std::int64_t kDay = 24 * kHour;

  explicit FakeDeviceClock(serial::CivilTime utc = {2026, 3, 28, 12, 0, 0, 0})
      : deviceUtc(serial::fromCivilTime(utc).ticks) {}
  ~FakeDeviceClock() { WorldClock::setSources(WorldClock::deviceSources()); }
  FakeDeviceClock(const FakeDeviceClock&) = delete;
  FakeDeviceClock& operator=(const FakeDeviceClock&) = delete;

  // A new game session on this device: the clock forgets what it read.
  void install() {
    WorldClock::setSources({[this] { return deviceUtc; }, [this] { return running; }, [this] { return run; },
                            [this](std::int64_t utc) { return offsetAt(utc); }});
  }
  void restartDevice() {
    run = "run-" + std::to_string(++restarts_);
    running = 0;
  }
  // Time passes: the device's clock and its running time move together.
  void pass(std::int64_t ticks) {
    deviceUtc += ticks;
    running += ticks;
  }
  void passSeconds(double seconds) { pass(static_cast<std::int64_t>(seconds * kSecond)); }
  // The player sets the device's clock: only the clock moves.
  void setClockBy(std::int64_t ticks) { deviceUtc += ticks; }

  // Local time is universal + 1 h, + 2 h from `summerFrom` on.
  std::int64_t offsetAt(std::int64_t utc) const { return summerFrom && utc >= *summerFrom ? 2 * kHour : kHour; }

  std::int64_t deviceUtc;
  std::int64_t running = 5 * kHour;
  std::string run = "run-0";
  std::optional<std::int64_t> summerFrom;

 private:
  int restarts_ = 0;
};

}  // namespace gs::test
