// [Autoplay] The bot's aiming arithmetic.
#include <gtest/gtest.h>

#include "game/autoplay/aim.h"

namespace gs::autoplay {
namespace {

// Checks the angles from a view direction to a target, in degrees with right and up positive, and
// the estimate of how far the view turns per dragged pixel.
struct AimCase {
  const char* what;
  Vec3 forward;
  Vec3 target;
  float yaw, pitch;
};

TEST(Aim, ShouldTurnTowardsTargetsInTheLeftHandedFrame) {
  const AimCase cases[] = {
      {"straight ahead", {0, 0, 1}, {0, 0, 10}, 0, 0},
      {"to the right", {0, 0, 1}, {10, 0, 0}, 90, 0},
      {"to the left", {0, 0, 1}, {-10, 0, 0}, -90, 0},
      {"up ahead", {0, 0, 1}, {0, 10, 10}, 0, 45},
      {"level again from a downward look", Vec3{0, -1, 1}.normalized(), {0, 0, 10}, 0, 45},
      {"behind and to the right", {0, 0, 1}, {1, 0, -1}, 135, 0},
  };
  for (const auto& c : cases) {
    AimError e = aimError({0, 0, 0}, c.forward, c.target);
    EXPECT_NEAR(e.yaw, c.yaw, 1e-3f) << c.what;
    EXPECT_NEAR(e.pitch, c.pitch, 1e-3f) << c.what;
  }
}

TEST(Aim, ShouldLearnThePadGainFromWhatDragsDid) {
  PadGain g(1.0f);
  // Each drag of 40 pixels turns the view by 2 degrees, which pulls the first guess of 1 down to
  // 0.05; a turn of 10 degrees then needs 10 / 0.05 = 200 pixels.
  for (int i = 0; i < 40; ++i) g.observe(40.0f, 40.0f * 0.05f);
  EXPECT_NEAR(g.degreesPerPixel(), 0.05f, 1e-3f);
  EXPECT_NEAR(g.pixelsFor(10.0f), 200.0f, 5.0f);
  // Noise, reversed turns and tiny drags teach it nothing.
  g.observe(1.0f, 30.0f);
  g.observe(40.0f, -2.0f);
  // This would mean 0.00125 degrees per pixel, a fortieth of the learnt gain.
  g.observe(40.0f, 0.05f);
  EXPECT_NEAR(g.degreesPerPixel(), 0.05f, 1e-3f);
}

}  // namespace
}  // namespace gs::autoplay
