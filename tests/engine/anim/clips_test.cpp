// [Animation][Clips] Normalised time and passes, curve-driven parameters,
// root motion, clip events, clip file errors and the clip generators.
#include <gtest/gtest.h>

#include <algorithm>

#include "anim_fixture.h"
#include "engine/anim/clip_generators.h"
#include "engine/core/description.h"
#include "engine/core/log.h"

namespace gs::test {
namespace {

// Plays clips through an animator and checks normalised time, bone angles, curve parameters, root
// motion and events, then the errors of broken clip files and the clips that generators build.
// Most playing tests write a controller as JSON, run it with frames() in steps of 0.125 s and
// compare the result with values worked out by hand. The first frame after a start or a Play
// advances no time, so n frames give n - 1 steps. Generator tests need no world and sample the
// built clip directly.
class Clips : public AnimTest {};

// A generator of the kind a game registers: a bone swaying about y, its
// numbers read through the engine's parameter reader.
std::shared_ptr<AnimationClip> testSway(ClipParams& p) {
  PoseClipRecipe r;
  r.name = "test_sway";
  // After the name come the default, the lowest and the highest value allowed. For degrees the top
  // is 45, which is why the broken-clip case with 99 is refused.
  r.length = p.number("length", 1, 0.1f, 10);
  float degrees = p.number("degrees", 10, 0, 45);
  r.mirror = p.flag("mirrored", false);
  std::string bone = p.text("bone", "Chest");
  // Key times are fractions of the length. With length 2 and degrees 20 the bone stands at -20 at
  // 0 s, at 20 at 1 s, and at -20 again at 2 s as the loop closes.
  r.poses = {KeyPose{0, {{bone, {0, -degrees, 0}}}, {}}, KeyPose{0.5f, {{bone, {0, degrees, 0}}}, {}}};
  return buildPoseClip(r, p);
}
// The comma expression gives the constant a value, so the registration runs as part of its
// initialisation, before the tests ask for the generator by name. Nothing reads the constant,
// hence maybe_unused.
[[maybe_unused]] const bool testSwayRegistered = (registerClipGenerator("test_sway", testSway), true);

// Counts clip events delivered to it as a named operation.
class Stepper : public Component {
  GS_COMPONENT(Stepper, Component)

 public:
  // The text given here is what an event's "function" has to match for the call to reach this
  // component.
  static void describe(Describe<Stepper>& d) { d.op("Footstep", &Stepper::Footstep); }
  void Footstep(int foot) { feet.push_back(foot); }
  // Keeps the arguments in order of arrival, so a test sees repeats and wrong order as well as the
  // count.
  std::vector<int> feet;
};
GS_REGISTER_COMPONENT(Stepper)

// Takes the root motion itself instead of letting the controller move the body.
class OwnMover : public Component {
  GS_COMPONENT(OwnMover, Component)

 public:
  void afterAnimationMove() override {
    // Adds up the movement of each frame, so after one whole pass the total is the clip's full
    // root travel.
    total += gameObject().getComponent<Animator>()->deltaPosition();
    // Counts the first frame too, though it advances no time: nine frames give 9 calls but only
    // eight steps of movement.
    ++calls;
  }
  Vec3 total;
  int calls = 0;
};
GS_REGISTER_COMPONENT(OwnMover)

TEST_F(Clips, ShouldCountPassesInTheWholePartOfNormalisedTimeLoopingOrNot) {
  Animator& a = make(R"({"clips": {"loop": )" + yawClip(0.5f, 90) + R"(, "once": )" + yawClip(0.5f, 90, false) +
                     R"(}, "layers": [{"name": "BaseLayer", "states": [{"name": "L", "clip": "loop"}, {"name": "O", "clip": "once"}]}]})");
  Transform* hips = findBone("Hips");
  frames(11);  // 10 advancing frames of 0.125 s = 1.25 s = 2.5 passes
  AnimatorStateInfo info = a.GetCurrentAnimatorStateInfo(0);
  EXPECT_FLOAT_EQ(info.normalizedTime, 2.5f);
  EXPECT_EQ(static_cast<int>(info.normalizedTime), 2);
  EXPECT_TRUE(info.loop);
  EXPECT_FLOAT_EQ(info.length, 0.5f);
  // Half way through a pass the hips have turned half way.
  EXPECT_NEAR(hips->localEulerAngles().y, 45.0f, 0.01f);

  a.Play("O");
  // Play starts the count afresh and its first frame advances nothing: 11 steps of 0.125 s are
  // 1.375 s, or 2.75 passes of a 0.5 s clip.
  frames(12);
  info = a.GetCurrentAnimatorStateInfo(0);
  EXPECT_FLOAT_EQ(info.normalizedTime, 2.75f) << "a clip that does not loop keeps counting";
  EXPECT_FALSE(info.loop);
  EXPECT_NEAR(hips->localEulerAngles().y, 90.0f, 0.01f) << "and holds its last pose";
}

TEST_F(Clips, ShouldDriveAFloatParameterFromTheCurveOfTheClipPlaying) {
  Animator& a = make(R"({"parameters": [{"name": "Screaming", "type": "float"}, {"name": "Go", "type": "trigger"}],
    "clips": {"scream": {"length": 2, "loop": false, "curves": {"Screaming": [[0, 0, 0, 0], [1, 1, 0, 0], [2, 0, 0, 0]]}},
              "idle": )" + yawClip(1, 0) + R"(},
    "layers": [{"name": "BaseLayer", "states": [
      {"name": "Scream", "clip": "scream",
       "transitions": [{"to": "Idle", "duration": 0, "conditions": [{"parameter": "Go", "mode": "if"}]}]},
      {"name": "Idle", "clip": "idle"}]}]})");
  frames(5);  // 0.5 s into the scream: with flat tangents the curve is at 0.5 there
  EXPECT_NEAR(a.GetFloat("Screaming"), 0.5f, 1e-4f);
  frames(4);  // 1 s: the peak
  EXPECT_NEAR(a.GetFloat("Screaming"), 1.0f, 1e-4f);
  a.SetFloat("Screaming", 7);
  // This step takes the clip to 1.125 s, just past its peak, where the curve is slightly under 1.
  // A value below 1 therefore shows that the 7 was overwritten.
  frames(1);
  EXPECT_LT(a.GetFloat("Screaming"), 1.0f) << "the clip, not code, owns a curve parameter";
  a.SetTrigger("Go");
  // With a transition of duration 0, a single frame is enough to reach Idle and have its missing
  // curve take effect.
  frames(1);
  EXPECT_FLOAT_EQ(a.GetFloat("Screaming"), 0.0f) << "a state without the curve drives it to 0";
}

TEST_F(Clips, ShouldMoveTheBodyByTheRootMotionAccumulatedOverTheClip) {
  // Two metres forward per one-second pass, on a body turned to face +x.
  std::string json = R"({"clips": {"walk": {"length": 1, "loop": true,
      "root": {"position": [[0, [0, 0, 0]], [1, [0, 0, 2]]]}}},
    "layers": [{"name": "BaseLayer", "states": [{"name": "Walk", "clip": "walk"}]}]})";
  make(json);
  // A turn of 90 degrees about y carries the clip's forward z onto world x, so 1.5 passes of 2 m
  // end at x = 3 with z unchanged.
  body->transform().setRotation(Quat::euler(0, 90, 0));
  frames(13);  // 12 advancing frames = 1.5 s = 1.5 passes, across a loop
  EXPECT_NEAR(body->transform().position().x, 3.0f, 1e-3f);
  EXPECT_NEAR(body->transform().position().z, 0.0f, 1e-3f);
  // The delta covers the last frame alone and is in world axes: 2 m/s for 0.125 s is 0.25 m, along
  // x because the body is turned.
  EXPECT_NEAR(animator->deltaPosition().x, 0.25f, 1e-4f);

  // With an owner that takes the move itself, the controller moves nothing.
  SceneObject& other = world.create("Other");
  OwnMover& mover = other.addComponent<OwnMover>();
  other.addComponent<Animator>().setController(controllerFrom(json));
  // Nine frames make eight steps, 1 s in all: one full pass of 2 m, along z because this object
  // was never turned.
  frames(9);
  EXPECT_EQ(mover.calls, 9);
  EXPECT_NEAR(mover.total.z, 2.0f, 1e-3f);
  // Compared exactly, not within a tolerance, because nothing at all may have been added to the
  // position.
  EXPECT_EQ(other.transform().position(), Vec3());
}

TEST_F(Clips, ShouldTurnTheBodyByTheRootRotation) {
  make(R"({"clips": {"turn": {"length": 1, "loop": true, "root": {"rotation": [[0, [0, 0, 0]], [1, [0, 90, 0]]]}}},
    "layers": [{"name": "BaseLayer", "states": [{"name": "Turn", "clip": "turn"}]}]})");
  frames(5);  // half a pass
  EXPECT_NEAR(body->transform().eulerAngles().y, 45.0f, 0.01f);
  // Read after the move, rootRotation() is the body's rotation, already at 45, with the last
  // frame's turn of 90 * 0.125 = 11.25 degrees on top.
  EXPECT_NEAR(animator->rootRotation().eulerAngles().y, 45.0f + 11.25f, 0.01f);
}

TEST_F(Clips, ShouldCallEventsOncePerPassWithTheirArguments) {
  make(R"({"clips": {"steps": {"length": 1, "loop": true,
      "events": [{"time": 0.25, "function": "Footstep", "int": 0}, {"time": 0.75, "function": "Footstep", "int": 1}]}},
    "layers": [{"name": "BaseLayer", "states": [{"name": "Walk", "clip": "steps"}]}]})");
  Stepper& s = body->addComponent<Stepper>();
  std::vector<std::string> heard;
  // The listener must hear the same events that reach the component, so both ways of delivery are
  // checked in one run.
  animator->addEventListener([&](const AnimationEvent& e) { heard.push_back(e.function); });
  // Sixteen steps cover two passes. The events at 0.25 s and 0.75 s fall exactly on the ends of
  // steps, so one counted in both neighbouring frames, or in neither, would change the list.
  frames(17);  // 2 s
  EXPECT_EQ(s.feet, (std::vector<int>{0, 1, 0, 1}));
  EXPECT_EQ(heard.size(), 4u);
}

TEST_F(Clips, ShouldRejectBrokenClipsWithTheReason) {
  struct Case {
    const char* clip;
    const char* expected;
  };
  // Some numbers are valid JSON but do not fit their type. 1e39 is beyond the largest float, about
  // 3.4e38, and 4294967297 is 2^32 + 1, which would turn into a harmless-looking 1 if cut to 32
  // bits.
  const Case cases[] = {
      {R"({"loop": true})", "\"length\" (seconds) is required"},
      {R"({"length": -1})", "\"length\" must be a number of seconds above 0"},
      {R"({"length": 1, "bones": {"Hips": {"rotation": [[0, [1, 2]]]}}})", "bone \"Hips\" rotation key 0"},
      {R"({"length": 1, "bones": {"Hips": {"rotation": [[-1, [0, 0, 0]]]}}})", "time must be a number >= 0"},
      {R"({"length": 1, "speed": 3})", "unknown key \"speed\""},
      {R"({"length": 1, "events": [{"time": 2, "function": "X"}]})", "outside the clip"},
      {R"({"length": 1, "events": [{"time": 0.5, "function": "X", "int": 1, "float": 2}]})", "one argument at most"},
      {R"({"length": 1e39})", "\"length\" (seconds) is required"},
      {R"({"length": 1, "events": [{"time": 0.5, "function": "X", "int": 4294967297}]})", "\"int\" is not an argument"},
      {R"({"length": 1, "events": [{"time": 0.5, "function": "X", "float": 1e39}]})", "\"float\" is not an argument"},
      {R"({"generator": "moonwalk"})", "no clip generator \"moonwalk\""},
      {R"({"generator": "test_sway", "params": {"degres": 2}})", "unknown parameter \"degres\""},
      {R"({"generator": "test_sway", "params": {"degrees": 99}})", "\"degrees\" must be a number in"},
      {R"({"generator": "test_sway", "params": {"mirrored": 1}})", "\"mirrored\" must be true or false"},
      {R"({"generator": "test_sway", "params": {"bone": 3}})", "\"bone\" must be a text"},
      {R"({"generator": "poses", "params": {"length": 1}})", "\"poses\" needs at least one pose"},
      {R"({"generator": "poses", "params": {"poses": [{"at": 2}]}})", "\"at\" must lie in [0, 1]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.clip);
    std::string error;
    EXPECT_EQ(AnimationClip::fromJson(Json::parse(c.clip), "bad", "bad.json", &error), nullptr);
    // Only a part of the message is looked for, so the text around it may change without breaking
    // the case.
    EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    // rfind with position 0 can match only at the very start, so this demands that the message
    // open with the file and the clip.
    EXPECT_EQ(error.rfind("bad.json: clip \"bad\": ", 0), 0u) << error;
  }
}

TEST_F(Clips, ShouldRefuseAssetNamesThatLeaveTheContentFolder) {
  // In "a/../../b.json" the first ".." only returns to the content folder and the second climbs
  // above it, so looking at the start of a name is not enough.
  for (const char* name : {"../secrets", "/etc/passwd", "a/../../b.json", "", "x//y"}) {
    SCOPED_TRACE(name);
    std::string error;
    EXPECT_EQ(AnimationClip::load(name, &error), nullptr);
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(AnimatorController::load(name, &error), nullptr);
  }
}

TEST_F(Clips, ShouldLoadClipsAndControllersByName) {
  std::string error;
  ClipRef step = AnimationClip::load("step", &error);
  ASSERT_NE(step, nullptr) << error;
  // Compares the references, not the contents: the second load must hand back the same clip
  // object.
  EXPECT_EQ(AnimationClip::load("step", &error), step) << "loaded once for the run";
  EXPECT_NE(AnimatorController::load("walker", &error), nullptr) << error;
  EXPECT_EQ(AnimationClip::load("no_such_clip", &error), nullptr);
  // The same string served the loads before, so finding the requested name in it shows that this
  // failure wrote its own message.
  EXPECT_NE(error.find("no_such_clip"), std::string::npos) << error;
}

TEST(ClipGenerators, ShouldMakeARegisteredGeneratorsClipFromItsParameters) {
  std::string error;
  ClipRef clip = AnimationClip::fromJson(
      Json::parse(R"({"generator": "test_sway", "params": {"length": 2, "degrees": 20, "bone": "Head"},
                      "curves": {"Sway": [[0, 0], [2, 1]]}})"),
      "sway", "sway.json", &error);
  ASSERT_NE(clip, nullptr) << error;
  EXPECT_FLOAT_EQ(clip->length, 2);
  const BoneTrack* head = clip->track("Head");
  ASSERT_NE(head, nullptr);
  EXPECT_NEAR(angle(clip->sampleRotation(*head, 1.0f), Quat::euler(0, 20, 0)), 0, 0.01f);
  EXPECT_NEAR(angle(clip->sampleRotation(*head, 2.0f), Quat::euler(0, -20, 0)), 0, 0.01f) << "the loop closes";
  // The "bone" parameter replaces the default Chest instead of adding to it, so no track for Chest
  // may remain.
  EXPECT_EQ(clip->track("Chest"), nullptr);
  ASSERT_EQ(clip->curves.size(), 1u) << "the file's curves are added to the generated clip";
  const std::vector<std::string> names = clipGeneratorNames();
  // The list must hold the engine's own generator beside the one registered by this test.
  EXPECT_NE(std::find(names.begin(), names.end(), "poses"), names.end());
  EXPECT_NE(std::find(names.begin(), names.end(), "test_sway"), names.end());
}

TEST(ClipGenerators, ShouldMirrorTheSecondHalfOfACycleAndCloseTheLoop) {
  PoseClipRecipe r;
  r.length = 2;
  r.mirror = true;
  r.smooth = false;
  // A single key pose at 0 is enough: mirroring supplies the pose at half the length, 1 s, with
  // left and right exchanged, and the loop returns to the first pose at 2 s.
  r.poses = {KeyPose{0, {{"LeftUpperLeg", {20, 0, 0}}, {"Spine", {0, 10, 0}}}, {}}};
  r.rootVelocity = {0, 0, 1};
  auto clip = buildPoseClip(r);
  const BoneTrack* right = clip->track("RightUpperLeg");
  ASSERT_NE(right, nullptr);
  EXPECT_NEAR(angle(clip->sampleRotation(*right, 1.0f), Quat::euler(20, 0, 0)), 0, 0.01f);
  // Mirroring reverses a turn about y, so the spine's 10 degrees become -10, which eulerAngles()
  // reports as 350.
  EXPECT_NEAR(clip->sampleRotation(*clip->track("Spine"), 1.0f).eulerAngles().y, 350.0f, 0.01f);
  EXPECT_NEAR(angle(clip->sampleRotation(*clip->track("LeftUpperLeg"), 2.0f), Quat::euler(20, 0, 0)), 0, 0.01f);
  Vec3 move;
  Quat turn;
  // The span crosses the loop ends at 2 s and 4 s. At 1 m/s its 3 s give 3 m, whereas subtracting
  // the wrapped times, 0.5 - 1.5, would give -1.
  clip->rootDelta(1.5f, 4.5f, move, turn);
  EXPECT_NEAR(move.z, 3.0f, 1e-4f);
  EXPECT_EQ(mirrorBoneName("LeftHand"), "RightHand");
  // A bone without a side keeps its name, which is how the spine above is mirrored onto itself.
  EXPECT_EQ(mirrorBoneName("Head"), "Head");
}

}  // namespace
}  // namespace gs::test
