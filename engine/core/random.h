// The game's random source: one seedable generator (xoshiro128**) so a run
// with a given seed is the same on every machine.
#pragma once

#include <cstdint>

#include "engine/core/math.h"

namespace gs {

class RandomSource {
 public:
  explicit RandomSource(std::uint64_t seed = 0x5eed);
  void seed(std::uint64_t seed);
  std::uint32_t next();
  // Integer in [min, max): the upper bound is excluded; min when max <= min.
  int range(int min, int max);
  // Float in [min, max]: both bounds included.
  float range(float min, float max);
  // Float in [0, 1], both included.
  float value();
  Vec3 insideUnitSphere();
  Vec3 onUnitSphere();
  Vec2 insideUnitCircle();

 private:
  std::uint32_t s_[4];
};

// The shared source the game's rules draw from.
namespace Random {
RandomSource& shared();
inline void seed(std::uint64_t s) { shared().seed(s); }
inline int range(int min, int max) { return shared().range(min, max); }
inline float range(float min, float max) { return shared().range(min, max); }
inline float value() { return shared().value(); }
inline Vec3 insideUnitSphere() { return shared().insideUnitSphere(); }
inline Vec3 onUnitSphere() { return shared().onUnitSphere(); }
inline Vec2 insideUnitCircle() { return shared().insideUnitCircle(); }
}  // namespace Random

}  // namespace gs
