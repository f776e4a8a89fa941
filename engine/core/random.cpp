// xoshiro128** seeded through splitmix64.
#include "engine/core/random.h"

namespace gs {

namespace {
// Produces repeatable random numbers from four 32-bit words of state. The seed method fills the
// state through splitmix, next advances it, and the other draws are built on next, so the order of
// calls decides what each caller gets.
std::uint64_t splitmix(std::uint64_t& x) {
  std::uint64_t z = (x += 0x9e3779b97f4a7c15ull);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  return z ^ (z >> 31);
}
// k must be 1..31, since a shift by 32 is undefined.
std::uint32_t rotl(std::uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }
}  // namespace

RandomSource::RandomSource(std::uint64_t s) { seed(s); }

void RandomSource::seed(std::uint64_t s) {
  std::uint64_t x = s;
  // The two calls mix different values of x and so give different results, which means the state
  // can't be all zero, where next would stay stuck.
  std::uint64_t a = splitmix(x), b = splitmix(x);
  s_[0] = static_cast<std::uint32_t>(a);
  s_[1] = static_cast<std::uint32_t>(a >> 32);
  s_[2] = static_cast<std::uint32_t>(b);
  s_[3] = static_cast<std::uint32_t>(b >> 32);
}

std::uint32_t RandomSource::next() {
  std::uint32_t result = rotl(s_[1] * 5, 7) * 9;
  // Taken before s_[1] changes below; the order of these steps defines the sequence.
  std::uint32_t t = s_[1] << 9;
  s_[2] ^= s_[0];
  s_[3] ^= s_[1];
  s_[1] ^= s_[2];
  s_[0] ^= s_[3];
  s_[2] ^= t;
  s_[3] = rotl(s_[3], 11);
  return result;
}

int RandomSource::range(int min, int max) {
  if (max <= min) return min;
  // Widened first, as max - min can overflow an int. For range(-2, 3) the span is 5 and the limit
  // 4294967295, so just one raw value is redrawn.
  std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
  // Rejection keeps the draw uniform for any span.
  std::uint64_t limit = (0x100000000ull / span) * span;
  std::uint64_t r;
  do r = next();
  while (r >= limit);
  return static_cast<int>(min + static_cast<std::int64_t>(r % span));
}

// 24 bits fit a float exactly, and dividing by 16777215 lets the top value reach 1.
float RandomSource::value() { return static_cast<float>(next() >> 8) / static_cast<float>((1u << 24) - 1); }

float RandomSource::range(float min, float max) { return min + (max - min) * value(); }

Vec3 RandomSource::insideUnitSphere() {
  for (;;) {
    // About half the points in the cube are accepted, so the number of draws used varies.
    Vec3 v{range(-1.0f, 1.0f), range(-1.0f, 1.0f), range(-1.0f, 1.0f)};
    if (v.sqrMagnitude() <= 1.0f) return v;
  }
}

Vec3 RandomSource::onUnitSphere() {
  for (;;) {
    Vec3 v = insideUnitSphere();
    // Points too near the centre are redrawn, as their direction would be imprecise or undefined.
    if (v.sqrMagnitude() > 1e-6f) return v.normalized();
  }
}

Vec2 RandomSource::insideUnitCircle() {
  for (;;) {
    Vec2 v{range(-1.0f, 1.0f), range(-1.0f, 1.0f)};
    if (v.sqrMagnitude() <= 1.0f) return v;
  }
}

namespace Random {
RandomSource& shared() {
  static RandomSource source;
  return source;
}
}  // namespace Random

}  // namespace gs
