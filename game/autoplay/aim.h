// The bot's aiming arithmetic: how far the view must turn to face a point,
// and how many pixels of touch-pad drag turn it that far. Pure functions and
// a small estimator, so they can be tested without a game.
#pragma once

#include "engine/core/math.h"

namespace gs::autoplay {

struct AimError {
  float yaw = 0;    // degrees to turn right (negative: left)
  float pitch = 0;  // degrees to turn up (negative: down)
};

// The turn that brings a view looking along `forward` onto `target` seen
// from `eye`; both angles in degrees in the left-handed y-up frame.
AimError aimError(Vec3 eye, Vec3 forward, Vec3 target);

// Learns how many degrees the view turns per pixel of pad drag from what
// each drag actually did, so the bot needs no knowledge of the mapping.
class PadGain {
 public:
  // [Limit: > 0] starting guess, degrees per pixel.
  explicit PadGain(float degreesPerPixel = 0.2f) : gain_(degreesPerPixel) {}
  // Pixels of drag for a turn of `degrees`.
  float pixelsFor(float degrees) const { return degrees / gain_; }
  // What a drag of `pixels` turned the view by, measured a frame later.
  void observe(float pixels, float degreesTurned);
  float degreesPerPixel() const { return gain_; }

 private:
  float gain_;
};

}  // namespace gs::autoplay
