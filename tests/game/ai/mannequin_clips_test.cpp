// [AI][MannequinClips] The zombie mannequin's generated motions pose its
// body as they should: the walk steps left then right, the crawler lies
// reaching ahead, the attack's curve peaks as the blow lands, the scream
// throws the head back, and the get-up ends standing; a misspelt or
// out-of-range parameter is refused with its name.
#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/anim/clip.h"
#include "engine/anim/skeleton.h"
#include "engine/core/world.h"

namespace gs::test {
namespace {

// The mannequin posed by a generated clip at a time.
class GeneratedPose : public ::testing::Test {
 protected:
  // Wraps the generator text as clip "g" of a one-state controller, so the clip plays from the
  // first frame with no transition. Both curve parameters are declared because the attack and
  // scream tests read them back through the animator. The ASSERT needs a function returning void,
  // so the results are left in body and animator.
  void pose(const std::string& generatorJson, float seconds) {
    std::string error;
    auto controller = AnimatorController::fromJson(
        Json::parse(R"({"parameters": [{"name": "AttackCurve", "type": "float"}, {"name": "Screaming", "type": "float"}],
          "clips": {"g": )" + generatorJson + R"(}, "layers": [{"name": "BaseLayer", "states": [{"name": "G", "clip": "g"}]}]})"),
        "test", "test.json", &error);
    ASSERT_TRUE(controller) << error;
    body = &world.create("Body");
    buildSkeleton(world, body->transform(), SkeletonSpec::mannequin());
    animator = &body->addComponent<Animator>();
    animator->setController(controller);
    // Bones are measured in the body's own space; with root motion off the clip cannot carry the
    // body itself along.
    animator->applyRootMotion = false;
    // This first step is not part of the time asked for: the tests count from here, as in 4 + 5
    // steps of 0.0625 s making the 0.5625 s of the attack test.
    frames(1);
    // Adding 0.5 rounds to the nearest whole step: 0.4 s is 6.4 steps, so the pose is taken after
    // 6, at 0.375 s.
    int steps = static_cast<int>(seconds / 0.0625f + 0.5f);
    frames(steps, 0.0625f);
  }
  void frames(int count, float seconds = 0.125f) {
    for (int i = 0; i < count; ++i) world.step(seconds);
  }
  // Distance ahead of the body's origin, +z being forward, whatever the body's place in the world.
  float z(const char* bone) { return body->transform().inverseTransformPoint(animator->findBone(bone)->position()).z; }
  float y(const char* bone) { return body->transform().inverseTransformPoint(animator->findBone(bone)->position()).y; }

  World world{ProjectSettings::project()};
  SceneObject* body = nullptr;
  Animator* animator = nullptr;
};

TEST_F(GeneratedPose, ShouldStepWithTheLeftFootForwardThenTheRight) {
  pose(R"({"generator": "mannequin_walk", "params": {"length": 1}})", 0);
  EXPECT_GT(z("LeftFoot"), z("RightFoot") + 0.2f);
  // Eight steps are 0.5 s, half of the 1 s walk cycle, so the feet must have changed places.
  frames(8, 0.0625f);
  EXPECT_GT(z("RightFoot"), z("LeftFoot") + 0.2f);
  EXPECT_NEAR(y("LeftFoot"), y("RightFoot"), 0.1f);
}

TEST_F(GeneratedPose, ShouldLayTheCrawlerOnTheGroundReachingAhead) {
  pose(R"({"generator": "mannequin_crawl"})", 0.4f);
  EXPECT_LT(y("Head"), 0.6f);
  EXPECT_GT(z("Head"), 0.5f) << "lying face down along +z";
  EXPECT_GT(z("LeftHand"), z("Head") - 0.2f) << "the arms reach past the head";
}

TEST_F(GeneratedPose, ShouldPeakTheAttackCurveWhenTheBlowLands) {
  // With a length of 1 the strike falls at 0.5 s. The curve is read at 0.25 s, well before it, and
  // then just past it, so a curve that stayed high throughout would fail the first check.
  pose(R"({"generator": "mannequin_attack", "params": {"length": 1, "strike": 0.5}})", 0.25f);
  EXPECT_LT(animator->GetFloat("AttackCurve"), 0.1f);
  frames(5, 0.0625f);  // 0.5625 s
  EXPECT_GT(animator->GetFloat("AttackCurve"), 0.9f);
  EXPECT_GT(z("RightHand"), 0.3f) << "the arms strike forward";
}

TEST_F(GeneratedPose, ShouldRaiseTheScreamingCurveWhileTheHeadIsThrownBack) {
  // One second is the middle of the 2 s clip. The curve and the head are read from the same pose,
  // so the two must coincide.
  pose(R"({"generator": "mannequin_scream", "params": {"length": 2}})", 1.0f);
  EXPECT_GT(animator->GetFloat("Screaming"), 0.9f);
  EXPECT_LT(z("Head"), -0.05f);
}

TEST_F(GeneratedPose, ShouldStandUpFromLyingOnTheBack) {
  pose(R"({"generator": "mannequin_getup_back", "params": {"length": 2}})", 0);
  EXPECT_LT(y("Head"), 0.4f);
  // Forty steps are 2.5 s, past the clip's 2 s, so the standing pose must also hold after the end.
  // A clip that started over would be only 0.5 s into rising again.
  frames(40, 0.0625f);
  EXPECT_GT(y("Head"), 1.5f);
}

TEST(MannequinClips, ShouldRefuseAMisspeltOrOutOfRangeParameterByName) {
  struct Case {
    const char* clip;
    const char* expected;
  };
  // One row for each way to be wrong: an unknown name, a number out of range, a number where a
  // boolean belongs and a number where a text belongs.
  const Case cases[] = {
      {R"({"generator": "mannequin_walk", "params": {"sped": 2}})", "unknown parameter \"sped\""},
      {R"({"generator": "mannequin_walk", "params": {"speed": 99}})", "\"speed\" must be a number in"},
      {R"({"generator": "mannequin_death", "params": {"forward": 1}})", "\"forward\" must be true or false"},
      {R"({"generator": "mannequin_attack", "params": {"hand": 2}})", "\"hand\" must be a text"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_EQ(AnimationClip::fromJson(Json::parse(c.clip), "bad", "bad.json", &error), nullptr) << c.clip;
    // Looks for a fragment, so the wording around it may change, but the parameter's name must
    // stay in the message.
    EXPECT_NE(error.find(c.expected), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace gs::test
