// The frame-driven clock of the reward timers.
#include "app/frame_clock.h"

#include <cmath>
#include <string>

#include "engine/core/world.h"
#include "engine/serial/calendar.h"
#include "engine/services/world_clock.h"

namespace gs {

// Swaps the sources WorldClock reads between the world's frame time and the device's clock; the
// frame sources refer to `world`, which must outlive them, until useDeviceClock() replaces them.
void useFrameClock(const World& world, std::int64_t startUtcTicks, std::int64_t utcOffsetTicks) {
  auto elapsed = [&world] {
    // Rounded to the nearest tick: 1.5 s of unscaled time is 15,000,000 ticks of 100 ns.
    return static_cast<std::int64_t>(std::llround(world.time().unscaledTime * static_cast<double>(serial::kTicksPerSecond)));
  };
  WorldClock::setSources({[=] { return startUtcTicks + elapsed(); }, [=] { return elapsed(); },
                          [startUtcTicks] { return "frames from " + std::to_string(startUtcTicks); },
                          [utcOffsetTicks](std::int64_t) { return utcOffsetTicks; }});
}

void useDeviceClock() { WorldClock::setSources(WorldClock::deviceSources()); }

std::int64_t deviceUtcTicksNow() { return WorldClock::deviceSources().deviceUtcTicks(); }

std::int64_t deviceUtcOffsetTicksNow() {
  // The offset is asked for at the device's present moment, as it can change with the date.
  WorldClock::Sources device = WorldClock::deviceSources();
  return device.utcOffsetTicks(device.deviceUtcTicks());
}

}  // namespace gs
