// [Tweens] Value tweens with callbacks by operation name, stopping, paths.
#include <gtest/gtest.h>

#include "engine/core/tween.h"
#include "probe.h"

namespace gs::test {
namespace {

TEST(Tweens, ShouldCallUpdateAndCompleteOperationsByName) {
  journal().clear();
  World world{ProjectSettings::project()};
  SceneObject& o = world.create("Bomb");
  Probe& p = o.addComponent<Probe>();
  p.label = "bomb";
  std::vector<float> values;
  // Linear from 0 to 6 over 1 s means 0.1 per frame, so 30 frames should give 3.
  Tweens::value(o, 0.0f, 6.0f, 1.0f,
                {.ease = Ease::Linear, .onComplete = "Poke", .update = [&](float v) { values.push_back(v); }});
  for (int i = 0; i < 30; ++i) world.step(1.0f / 60.0f);
  ASSERT_FALSE(values.empty());
  // The tolerance is just over one frame's change of 0.1, so it does not matter whether the tween
  // first advances in the frame it starts or in the next.
  EXPECT_NEAR(values.back(), 3.0f, 0.11f);
  EXPECT_TRUE(Tweens::running(o));
  // This makes 70 frames in all, ten past the end, which shows that the final value is exact and
  // "Poke" is called once, not again in each frame after the end.
  for (int i = 0; i < 40; ++i) world.step(1.0f / 60.0f);
  EXPECT_FLOAT_EQ(values.back(), 6.0f);
  EXPECT_EQ(std::count(journal().begin(), journal().end(), "bomb:Poke"), 1);
  EXPECT_FALSE(Tweens::running(o));
}

TEST(Tweens, ShouldStopTheTweensOfAnObject) {
  World world{ProjectSettings::project()};
  SceneObject& o = world.create("Marker");
  // Five units in 0.25 s are 20 per second, so six frames cover about 2; the check against -1
  // leaves room for a late first frame.
  Tweens::moveTo(o, {0, -5, 0}, 0.25f, {.ease = Ease::Linear});
  for (int i = 0; i < 6; ++i) world.step(1.0f / 60.0f);
  float y = o.transform().position().y;
  EXPECT_LT(y, -1.0f);
  Tweens::stop(o);
  // Half a second is more than the tween had left, so a tween still running would have moved the
  // object.
  for (int i = 0; i < 30; ++i) world.step(1.0f / 60.0f);
  EXPECT_FLOAT_EQ(o.transform().position().y, y);
}

TEST(Tweens, ShouldPlaceObjectsOnAPathThroughItsPoints) {
  // Both legs are 10 long, so halfway along the path is exactly the corner point.
  std::vector<Vec3> path{{0, 0, 0}, {10, 0, 0}, {10, 0, 10}};
  EXPECT_EQ(Tweens::pointOnPath(path, 0), path[0]);
  EXPECT_EQ(Tweens::pointOnPath(path, 1), path[2]);
  Vec3 mid = Tweens::pointOnPath(path, 0.5f);
  EXPECT_NEAR(mid.x, 10, 1e-4f);
  EXPECT_NEAR(mid.z, 0, 1e-4f);
}

}  // namespace
}  // namespace gs::test
