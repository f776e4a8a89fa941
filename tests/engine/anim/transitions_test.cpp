// [Animation][Transitions] Exit times, cross-fade durations, trigger use,
// transitions from any state, interruption and Play / CrossFade.
#include <gtest/gtest.h>

#include "anim_fixture.h"
#include "engine/core/log.h"

namespace gs::test {
namespace {

// Two looping one-second states, A and B, and a third, C.
std::string controller(const std::string& parameters, const std::string& aTransitions,
                       const std::string& bTransitions = "[]", const std::string& any = "[]") {
  // The parameter and transition lists are pasted in as raw JSON, so each caller must pass a
  // complete array, "[]" when empty. C gets no transitions of its own, so once it plays, only an
  // any-state transition or a direct Play or CrossFade leads out of it.
  return R"({"parameters": )" + parameters + R"(, "clips": {"a": )" + yawClip(1, 90) + R"(, "b": )" +
         yawClip(1, -90) + R"(, "c": )" + yawClip(2, 45) +
         R"(}, "layers": [{"name": "BaseLayer", "states": [
            {"name": "A", "clip": "a", "transitions": )" + aTransitions + R"(},
            {"name": "B", "clip": "b", "transitions": )" + bTransitions + R"(},
            {"name": "C", "clip": "c"}],
          "anyStateTransitions": )" + any + "}]}";
}

class Transitions : public AnimTest {};

TEST_F(Transitions, ShouldWaitForTheExitTimeThenFadeForTheDurationInSeconds) {
  Animator& a = make(controller(R"([{"name": "Go", "type": "bool", "default": true}])",
                                R"([{"to": "B", "hasExitTime": true, "exitTime": 0.5, "duration": 0.25,
                                     "conditions": [{"parameter": "Go", "mode": "if"}]}])"));
  // The first frame enters A without advancing it; then 0.125 of a pass per frame.
  frames(4);
  // Four frames put A at 0, 0.125, 0.25 and 0.375, one frame short of the exit time.
  EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsName("A"));
  EXPECT_FLOAT_EQ(a.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.375f);
  EXPECT_FALSE(a.IsInTransition(0)) << "the condition holds, but the exit time has not come";

  frames(1);  // A reaches 0.5: the fade begins with B at its start
  ASSERT_TRUE(a.IsInTransition(0));
  EXPECT_TRUE(a.GetNextAnimatorStateInfo(0).IsName("B"));
  // The frame that starts a fade advances neither the target nor the progress, so both read zero
  // here.
  EXPECT_FLOAT_EQ(a.GetNextAnimatorStateInfo(0).normalizedTime, 0.0f);
  EXPECT_FLOAT_EQ(a.GetTransitionProgress(0), 0.0f);

  // One frame is 0.125 s of a 0.25 s fade, so progress is 0.5. The source keeps running beneath
  // the fade, from 0.5 to 0.625.
  frames(1);
  EXPECT_TRUE(a.IsInTransition(0));
  EXPECT_FLOAT_EQ(a.GetTransitionProgress(0), 0.5f);
  EXPECT_FLOAT_EQ(a.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.625f);

  frames(1);  // 0.25 s of fade done: B is the current state
  EXPECT_FALSE(a.IsInTransition(0));
  EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsName("B"));
  // B has been running since the fade began, at 0, 0.125 and now 0.25. Becoming the current state
  // must not set it back to the start.
  EXPECT_FLOAT_EQ(a.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.25f);
  EXPECT_FALSE(a.GetNextAnimatorStateInfo(0).valid());
}

TEST_F(Transitions, ShouldTryAnExitTimeBelowOneAgainOnEveryPass) {
  Animator& a = make(controller(R"([{"name": "Go", "type": "bool"}])",
                                R"([{"to": "B", "hasExitTime": true, "exitTime": 0.5, "duration": 0,
                                     "conditions": [{"parameter": "Go", "mode": "if"}]}])"));
  // The exit time was passed while Go was still false. A late condition must not fire in the rest
  // of this pass, although 0.625 lies beyond 0.5.
  frames(6);  // A at 0.625: this pass's chance is gone
  a.SetBool("Go", true);
  // Normalized time counts on past 1 instead of wrapping: 0.625 plus six frames of 0.125 is 1.375,
  // still short of the next chance at 1.5.
  frames(6);  // up to 1.375
  EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsName("A"));
  // With a duration of 0 there is no fade to wait for, so B is already the current state in the
  // frame that reaches the exit time.
  frames(1);  // 1.5: the second pass's exit time
  EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsName("B"));
}

TEST_F(Transitions, ShouldMeasureADurationThatIsNotFixedInPassesOfTheSource) {
  // A lasts 1 s; half a pass of it is 0.5 s = 4 frames.
  Animator& a = make(controller(R"([{"name": "Go", "type": "trigger"}])",
                                R"([{"to": "B", "duration": 0.5, "fixedDuration": false,
                                     "conditions": [{"parameter": "Go", "mode": "if"}]}])"));
  frames(1);
  a.SetTrigger("Go");
  // No exit time is given, so the trigger alone starts the fade on the next frame, with A only
  // 0.125 into its pass.
  frames(1);
  ASSERT_TRUE(a.IsInTransition(0));
  // The starting frame counts as zero, so three more give 0.375 s and the fourth completes the 0.5
  // s.
  frames(3);
  EXPECT_TRUE(a.IsInTransition(0));
  frames(1);
  EXPECT_FALSE(a.IsInTransition(0));
  EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsName("B"));
}

TEST_F(Transitions, ShouldConsumeOnlyTheTriggersOfTheTransitionThatFires) {
  Animator& a = make(controller(R"([{"name": "Hit", "type": "trigger"}, {"name": "Back", "type": "trigger"}])",
                                R"([{"to": "B", "duration": 0, "conditions": [{"parameter": "Hit", "mode": "if"}]}])",
                                R"([{"to": "A", "duration": 0, "conditions": [{"parameter": "Back", "mode": "if"}]}])"));
  frames(1);
  // "Back" is set while A plays, where nothing uses it: it waits.
  a.SetTrigger("Back");
  frames(3);
  EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsName("A"));
  EXPECT_TRUE(a.GetBool("Back"));

  // Hit and Back are now both set, but only A's list is tried this frame. If the switch went on to
  // B's list at once, Back would fire too and the animator would end in A again.
  a.SetTrigger("Hit");
  frames(1);
  EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsName("B"));
  EXPECT_FALSE(a.GetBool("Hit")) << "used by A -> B";
  EXPECT_TRUE(a.GetBool("Back")) << "one transition per frame; B's has not been tried yet";

  // B is the current state now, so the Back set several frames ago finally finds a transition that
  // uses it.
  frames(1);
  EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsName("A"));
  EXPECT_FALSE(a.GetBool("Back"));

  // A trigger reset by name before the frame never fires.
  a.SetTrigger("Hit");
  a.ResetTrigger("Hit");
  frames(2);
  EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsName("A"));
}

TEST_F(Transitions, ShouldLetAnyStateCutIntoAFadeButNotRestartItsOwnTarget) {
  Animator& a = make(controller(R"([{"name": "Go", "type": "bool"}, {"name": "Hit", "type": "trigger"}])",
                                R"([{"to": "B", "duration": 1, "conditions": [{"parameter": "Go", "mode": "if"}]}])",
                                "[]",
                                R"([{"to": "C", "duration": 0.25, "canTransitionToSelf": false,
                                     "conditions": [{"parameter": "Hit", "mode": "if"}]}])"));
  frames(1);
  a.SetBool("Go", true);
  // The first of these frames starts the fade and the second brings it to 0.125 s of its 1 s, so
  // Hit arrives with most of the fade still to come.
  frames(2);
  ASSERT_TRUE(a.GetNextAnimatorStateInfo(0).IsName("B"));
  a.SetTrigger("Hit");
  frames(1);
  // A stays the source, B is dropped, C fades in.
  EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsName("A"));
  EXPECT_TRUE(a.GetNextAnimatorStateInfo(0).IsName("C"));
  EXPECT_FALSE(a.GetBool("Hit"));
  // The new fade began at zero in the frame of the cut, so two frames of 0.125 s complete its 0.25
  // s.
  frames(2);
  ASSERT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsName("C"));
  // The time is kept to show below that C runs on: a restart would put it back at 0.
  float t = a.GetCurrentAnimatorStateInfo(0).normalizedTime;

  a.SetTrigger("Hit");
  frames(1);
  EXPECT_FALSE(a.IsInTransition(0)) << "C may not fade into itself";
  EXPECT_GT(a.GetCurrentAnimatorStateInfo(0).normalizedTime, t);
  EXPECT_TRUE(a.GetBool("Hit")) << "a trigger no transition used stays set";
}

TEST_F(Transitions, ShouldHonourTheInterruptionSourceOfTheFadeUnderWay) {
  struct Case {
    const char* interruption;
    bool cutIn;
  };
  // Next appears only in B's list, so it can cut in only where the destination's transitions are
  // tried during the fade. With "source" A's list is tried, and its single transition is the one
  // already under way.
  for (Case c : {Case{"none", false}, Case{"destination", true}, Case{"source", false}}) {
    SCOPED_TRACE(c.interruption);
    // A fades into B over 1 s; B -> C is the destination's own transition.
    Animator& a = make(controller(R"([{"name": "Go", "type": "bool"}, {"name": "Next", "type": "bool"}])",
                                  std::string(R"([{"to": "B", "duration": 1, "interruption": ")") + c.interruption +
                                      R"(", "conditions": [{"parameter": "Go", "mode": "if"}]}])",
                                  R"([{"to": "C", "duration": 0.5, "conditions": [{"parameter": "Next", "mode": "if"}]}])"));
    frames(1);
    a.SetBool("Go", true);
    // These two frames start the fade and bring it to 0.125 s. One more makes 0.25 s of 1 s, so
    // without a cut A must still be fading into B.
    frames(2);
    a.SetBool("Next", true);
    frames(1);
    if (c.cutIn) {
      // B became the source, A was left.
      EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsName("B"));
      EXPECT_TRUE(a.GetNextAnimatorStateInfo(0).IsName("C"));
    } else {
      EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsName("A"));
      EXPECT_TRUE(a.GetNextAnimatorStateInfo(0).IsName("B"));
    }
    // The body is destroyed at once, not at the end of a frame, so that nothing of this round is
    // left when the next one makes its animator.
    world.destroyNow(body);
  }
}

TEST_F(Transitions, ShouldPlayANamedStateAtOnceAtTheTimeAsked) {
  Animator& a = make(controller("[]", "[]"));
  frames(3);
  a.Play("B");
  // Play is checked after the next frame, and that frame enters the state without advancing it, so
  // B reads exactly 0. IsName takes the name with or without its layer.
  frames(1);
  EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsName("BaseLayer.B"));
  EXPECT_FLOAT_EQ(a.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f);

  a.Play("BaseLayer.A", 0, 0.5f);
  frames(1);
  EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsName("A"));
  EXPECT_FLOAT_EQ(a.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f);

  // Without a time, a state already playing goes on.
  a.Play("A");
  // A was entered at 0.5 and the repeated Play changes nothing, so the frame simply adds its
  // 0.125. A restart would read 0.
  frames(1);
  EXPECT_FLOAT_EQ(a.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.625f);

  std::vector<std::string> lines;
  int token = addLogListener([&](std::string_view l) { lines.emplace_back(l); });
  a.Play("Nowhere");
  frames(1);
  // The listener holds a reference to the local list, so it is removed before the ASSERT below,
  // which can leave the test early.
  removeLogListener(token);
  EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsName("A"));
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("no state"), std::string::npos);

  // The first frame starts the fade with C as the next state, and two more complete the 0.25 at
  // 0.125 each.
  a.CrossFade("C", 0.25f);
  frames(1);
  EXPECT_TRUE(a.GetNextAnimatorStateInfo(0).IsName("C"));
  frames(2);
  EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsName("C"));
}

}  // namespace
}  // namespace gs::test
