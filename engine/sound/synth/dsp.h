// Small DSP building blocks for the synthesiser: biquad filters (RBJ
// cookbook), band-limited oscillators (polyBLEP) and coloured noise.
#pragma once

#include <cmath>

#include "engine/core/random.h"
#include "engine/sound/synth/recipe.h"

namespace gs::synth {

inline constexpr float kTwoPi = 6.28318530718f;

class Biquad {
 public:
  void set(FilterType type, float frequency, float q, float gainDb, float sampleRate);
  float process(float x) {
    float y = b0_ * x + z1_;
    z1_ = b1_ * x - a1_ * y + z2_;
    z2_ = b2_ * x - a2_ * y;
    return y;
  }

 private:
  float b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
  float z1_ = 0, z2_ = 0;
};

// Correction around a sawtooth's jump that removes most of its aliasing.
inline float polyBlep(float t, float dt) {
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0f;
  }
  if (t > 1.0f - dt) {
    t = (t - 1.0f) / dt;
    return t * t + t + t + 1.0f;
  }
  return 0.0f;
}

// One oscillator sample at phase t in [0, 1) advancing dt per sample.
inline float oscillator(Wave wave, float t, float dt) {
  switch (wave) {
    case Wave::Sine: return std::sin(kTwoPi * t);
    case Wave::Saw: return 2.0f * t - 1.0f - polyBlep(t, dt);
    case Wave::Square: {
      float u = t + 0.5f;
      if (u >= 1.0f) u -= 1.0f;
      return (t < 0.5f ? 1.0f : -1.0f) + polyBlep(t, dt) - polyBlep(u, dt);
    }
    case Wave::Triangle: return 4.0f * std::fabs(t - 0.5f) - 1.0f;
  }
  return 0.0f;
}

class Noise {
 public:
  Noise(NoiseColor color, RandomSource& rng) : color_(color), rng_(rng) {}
  float next();

 private:
  NoiseColor color_;
  RandomSource& rng_;
  float b_[7] = {0, 0, 0, 0, 0, 0, 0};
};

}  // namespace gs::synth
