// The reward timers' clock for sessions that must play the same way again
// (a run of the whole game, a recording and its replay): it starts at a
// given moment and moves with the real length of the frames the world
// steps, never with the device's clock, so prizes wait on frames alone.
#pragma once

#include <cstdint>

namespace gs {

class World;

// From `startUtcTicks` (100 ns ticks since 0001-01-01, universal time), local
// time `utcOffsetTicks` ahead of it; until useDeviceClock().
void useFrameClock(const World& world, std::int64_t startUtcTicks, std::int64_t utcOffsetTicks);
void useDeviceClock();

// The device's clock now, and its local offset now, for a recording's start.
std::int64_t deviceUtcTicksNow();
std::int64_t deviceUtcOffsetTicksNow();

}  // namespace gs
