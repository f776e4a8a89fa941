// [Math] Rotations in the left-handed frame, Euler order, curves and the
// random source's ranges.
#include <gtest/gtest.h>

#include "engine/core/curve.h"
#include "engine/core/math.h"
#include "engine/core/random.h"

namespace gs::test {
namespace {

void expectNear(Vec3 a, Vec3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

TEST(Math, ShouldTurnClockwiseSeenFromAboveForPositiveYaw) {
  // Left-handed, y up: +90 degrees of yaw turns forward (z) into right (x).
  expectNear(Quat::euler(0, 90, 0) * Vec3::forward(), Vec3::right());
  // Positive pitch looks down.
  expectNear(Quat::euler(90, 0, 0) * Vec3::forward(), Vec3::down());
  // Positive roll turns right into up.
  expectNear(Quat::euler(0, 0, 90) * Vec3::right(), Vec3::up());
}

TEST(Math, ShouldReadEulerAnglesBackInTheOrderTheyCompose) {
  // Each pitch stays short of straight up or down, where yaw and roll turn about the same axis and
  // many triples describe one rotation.
  const Vec3 cases[] = {{10, 20, 30}, {0, 270, 0}, {350, 45, 5}, {80, 200, 100}, {0, 0, 0}};
  for (Vec3 e : cases) {
    Quat q = Quat::euler(e);
    Vec3 back = q.eulerAngles();
    Quat again = Quat::euler(back);
    // This compares the rotations themselves. The check after it is stricter: the numbers must
    // match without wrapping, so 350 has to come back as 350, not -10.
    EXPECT_LT(angle(q, again), 1e-2f) << e.x << "," << e.y << "," << e.z;
    expectNear(back, e, 2e-2f);
  }
}

TEST(Math, ShouldBuildLookAndFromToRotations) {
  Vec3 dir = Vec3{1, 0, 1}.normalized();
  expectNear(Quat::lookRotation(dir) * Vec3::forward(), dir);
  // The direction is level, so the up axis must stay exactly up. A tilted direction would tilt it
  // as well.
  expectNear(Quat::lookRotation(dir) * Vec3::up(), Vec3::up());
  // Opposite vectors have a zero cross product and so no axis of their own. Any half turn that
  // lands on the target will do, so only the result is checked.
  expectNear(Quat::fromToRotation(Vec3::forward(), Vec3::back()) * Vec3::forward(), Vec3::back());
  expectNear(Quat::fromToRotation({1, 0, 0}, {0, 1, 0}) * Vec3{1, 0, 0}, {0, 1, 0});
  EXPECT_NEAR(signedAngle(Vec3::forward(), Vec3::right(), Vec3::up()), 90.0f, 1e-3f);
  EXPECT_NEAR(signedAngle(Vec3::forward(), Vec3::left(), Vec3::up()), -90.0f, 1e-3f);
  // A zero vector has no direction, and the angle must come out as 0 rather than as a division by
  // zero.
  EXPECT_FLOAT_EQ(angle(Vec3::zero(), Vec3::up()), 0.0f);
  Quat half = slerp(Quat::identity(), Quat::euler(0, 90, 0), 0.5f);
  EXPECT_NEAR(angle(half, Quat::euler(0, 45, 0)), 0.0f, 1e-2f);
}

TEST(Math, ShouldEvaluateCurvesThroughTheirKeys) {
  AnimationCurve line = AnimationCurve::linear(0, 0, 2, 10);
  EXPECT_NEAR(line.evaluate(1), 5, 1e-4f);
  EXPECT_NEAR(line.evaluate(-1), 0, 1e-4f) << "clamped before the first key";
  EXPECT_NEAR(line.evaluate(3), 10, 1e-4f);
  // The tangents are flat at every key, so the curve eases in and out. At 0.4 it gives about 0.896
  // where a straight line gives 0.8, and at 0.1 about 0.104 instead of 0.2.
  AnimationCurve bump({{0, 0, 0, 0}, {0.5f, 1, 0, 0}, {1, 0, 0, 0}}, AnimationCurve::Wrap::Loop);
  EXPECT_NEAR(bump.evaluate(0.5f), 1, 1e-5f);
  EXPECT_NEAR(bump.evaluate(1.5f), 1, 1e-5f) << "looping";
  EXPECT_GT(bump.evaluate(0.4f), 0.8f);
  EXPECT_LT(bump.evaluate(0.1f), 0.2f);
}

TEST(Math, ShouldDrawIntegersBelowTheUpperBoundAndFloatsWithinBoth) {
  RandomSource r(42);
  bool sawMin = false;
  // The upper bound is left out for integers but allowed for floats. Seeing 0 at least once shows
  // that the lower bound can really be drawn.
  for (int i = 0; i < 2000; ++i) {
    int n = r.range(0, 3);
    ASSERT_GE(n, 0);
    ASSERT_LT(n, 3);
    sawMin = sawMin || n == 0;
    float f = r.range(2.0f, 4.0f);
    ASSERT_GE(f, 2.0f);
    ASSERT_LE(f, 4.0f);
  }
  EXPECT_TRUE(sawMin);
  // An empty integer range gives back its lower bound.
  EXPECT_EQ(r.range(5, 5), 5);
  RandomSource a(7), b(7);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(a.next(), b.next()) << "the same seed gives the same run";
}

TEST(Math, ShouldRepeatAndClampLikeTheGameExpects) {
  EXPECT_FLOAT_EQ(repeat(-0.5f, 2.0f), 1.5f);
  EXPECT_FLOAT_EQ(repeat(5.0f, 2.0f), 1.0f);
  // The short way round is taken across 360: 20, not -340.
  EXPECT_FLOAT_EQ(deltaAngle(350.0f, 10.0f), 20.0f);
  EXPECT_FLOAT_EQ(lerp(0.0f, 10.0f, 2.0f), 10.0f);
  // A vector this short counts as having no direction, so it becomes zero instead of being scaled
  // up to length 1.
  EXPECT_EQ(Vec3(0, 0, 1e-7f).normalized(), Vec3::zero());
}

}  // namespace
}  // namespace gs::test
