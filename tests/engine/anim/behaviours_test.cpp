// [Animation][StateBehaviours] Enter, update and exit calls of behaviours
// attached to states, their order across a cross-fade, their fields from the
// asset, and bad behaviour data.
#include <gtest/gtest.h>

#include "anim_fixture.h"

namespace gs::test {
namespace {

// aToB is pasted in as the whole content of A's transition list, and extraParameters directly
// after the "Go" entry, so it has to begin with a comma. "Upper" has weight 0 yet carries a
// behaviour: the journals below expect its calls all the same, marked "@1" for layer 1.
std::string controller(const std::string& aToB, const std::string& extraParameters = "") {
  return R"({"parameters": [{"name": "Go", "type": "trigger"})" + extraParameters + R"(],
    "clips": {"a": )" + yawClip(1, 90) + R"(, "b": )" + yawClip(1, -90) + R"(},
    "layers": [{"name": "BaseLayer", "states": [
      {"name": "A", "clip": "a", "behaviours": [{"type": "JournalBehaviour", "label": "A"}],
       "transitions": [)" + aToB + R"(]},
      {"name": "B", "clip": "b", "behaviours": [{"type": "JournalBehaviour", "label": "B"}]}]},
     {"name": "Upper", "weight": 0, "states": [
      {"name": "U", "clip": "a", "behaviours": [{"type": "JournalBehaviour", "label": "U", "count": 7}]}]}]})";
}

using V = std::vector<std::string>;

class StateBehaviours : public AnimTest {};

TEST_F(StateBehaviours, ShouldEnterTheNextStateBeforeLeavingThePreviousOneDuringACrossFade) {
  Animator& a = make(controller(R"({"to": "B", "duration": 0.25, "conditions": [{"parameter": "Go", "mode": "if"}]})"));
  frames(1);
  // The first frame enters the states without advancing them, so it gives enter calls and no
  // updates. takeJournal() also empties the journal, so each check sees only the frames since the
  // last one.
  EXPECT_EQ(takeJournal(), (V{"enter A", "enter U@1"}));
  frames(1);
  EXPECT_EQ(takeJournal(), (V{"update A", "update U@1"}));

  a.SetTrigger("Go");
  // At 0.125 s a frame the 0.25 s fade needs two more frames after this one. B gets its enter call
  // now but its first update only on the next frame.
  frames(1);  // the fade begins: B entered, A still playing
  EXPECT_EQ(takeJournal(), (V{"enter B", "update A", "update U@1"}));
  frames(1);  // both play
  EXPECT_EQ(takeJournal(), (V{"update A", "update B", "update U@1"}));
  // A is left on the frame that completes the fade and gets no update on it; its exit call comes
  // before B's update.
  frames(1);  // the fade ends: A left, B goes on
  EXPECT_EQ(takeJournal(), (V{"exit A", "update B", "update U@1"}));
  frames(1);
  EXPECT_EQ(takeJournal(), (V{"update B", "update U@1"}));
}

TEST_F(StateBehaviours, ShouldEnterBeforeLeavingEvenWhenTheTransitionTakesNoTime) {
  Animator& a = make(controller(R"({"to": "B", "duration": 0, "conditions": [{"parameter": "Go", "mode": "if"}]})"));
  frames(2);
  // The calls from starting up are thrown away, so the next check holds the transition frame
  // alone.
  takeJournal();
  a.SetTrigger("Go");
  frames(1);
  // With no duration the enter and the exit fall on one frame, and neither A nor B is updated on
  // it, while the other layer goes on as usual.
  EXPECT_EQ(takeJournal(), (V{"enter B", "exit A", "update U@1"}));
}

TEST_F(StateBehaviours, ShouldLeaveTheOldStateBeforeEnteringTheOneAPlayAsks) {
  Animator& a = make(controller(R"({"to": "B", "duration": 0, "conditions": [{"parameter": "Go", "mode": "if"}]})"));
  frames(2);
  takeJournal();
  // Play cuts the old state off instead of passing through a transition, so the order is the
  // reverse of the triggered change above: exit first, then enter.
  a.Play("B");
  frames(1);
  EXPECT_EQ(takeJournal(), (V{"exit A", "enter B", "update U@1"}));
}

TEST_F(StateBehaviours, ShouldHandEachCallTheStatesPlayInformation) {
  Animator& a = make(controller(R"({"to": "B", "duration": 0.25, "conditions": [{"parameter": "Go", "mode": "if"}]})"));
  // The flag is set before the first frame so that the enter calls are journalled with their time
  // as well. The clips last one second, so each frame of 0.125 s adds 0.125 to the normalised
  // time: 0 on entry, then 0.125 and 0.250.
  for (auto* b : a.GetBehaviours<JournalBehaviour>()) b->withTime = true;
  frames(3);
  EXPECT_EQ(takeJournal(), (V{"enter A 0.000", "enter U@1 0.000", "update A 0.125", "update U@1 0.125",
                              "update A 0.250", "update U@1 0.250"}));
}

TEST_F(StateBehaviours, ShouldMakeBehavioursWithTheirFieldsForEveryAnimatedObject) {
  Animator& first = make(controller(R"({"to": "B", "duration": 0, "conditions": [{"parameter": "Go", "mode": "if"}]})"));
  Animator* firstPtr = &first;
  // Behaviours are listed by layer and then by state, A, B and U, so index 2 is the one on the
  // second layer. Its "count" of 7 shows that fields are filled from the asset. They exist before
  // any frame has run.
  std::vector<JournalBehaviour*> mine = first.GetBehaviours<JournalBehaviour>();
  ASSERT_EQ(mine.size(), 3u);
  EXPECT_EQ(mine[0]->label, "A");
  EXPECT_EQ(mine[2]->label, "U");
  EXPECT_EQ(mine[2]->count, 7);

  SceneObject& other = world.create("Other");
  Animator& second = other.addComponent<Animator>();
  // Both components share one controller asset, so the differing pointers show that the instances
  // belong to the component and not to the asset.
  second.setController(firstPtr->controller());
  std::vector<JournalBehaviour*> theirs = second.GetBehaviours<JournalBehaviour>();
  ASSERT_EQ(theirs.size(), 3u);
  EXPECT_NE(theirs[0], mine[0]) << "each controller component has its own behaviours";
}

TEST_F(StateBehaviours, ShouldRejectBadBehaviourDataWhenTheControllerLoads) {
  struct Case {
    const char* behaviour;
    const char* expected;
  };
  // In order: a type that is not registered, a misspelt field, a value of the wrong type and a
  // missing type. Each must fail the whole load instead of being skipped.
  const Case cases[] = {
      {R"({"type": "NoSuchBehaviour"})", "unknown state behaviour \"NoSuchBehaviour\""},
      {R"({"type": "JournalBehaviour", "lable": "x"})", "unknown field \"lable\""},
      {R"({"type": "JournalBehaviour", "count": "seven"})", "JournalBehaviour.count: expected a whole number"},
      {R"({"label": "x"})", "{\"type\": name"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.behaviour);
    std::string error;
    auto ctl = controllerFrom(std::string(R"({"clips": {"a": )") + yawClip(1, 0) +
                                  R"(}, "layers": [{"name": "BaseLayer", "states": [{"name": "A", "clip": "a", "behaviours": [)" +
                                  c.behaviour + "]}]}]}",
                              &error);
    EXPECT_EQ(ctl, nullptr);
    EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    // The message also has to say where the fault lies, by file, layer and state, since a
    // controller may hold many behaviours.
    EXPECT_NE(error.find("test.json: layer \"BaseLayer\", state \"A\""), std::string::npos) << error;
  }
}

// A behaviour that plays another state from inside its own call.
class Redirect : public StateMachineBehaviour {
  GS_STATE_BEHAVIOUR(Redirect, StateMachineBehaviour)

 public:
  void OnStateEnter(Animator& a, const AnimatorStateInfo&, int) override {
    a.SetTrigger("Go");
    // This replaces the set of behaviours that the running call belongs to, so the animator must
    // not go on through its old list when the call returns.
    a.setController(a.controller());  // even replacing the asset mid-call is survivable
  }
};
GS_REGISTER_STATE_BEHAVIOUR(Redirect)

TEST_F(StateBehaviours, ShouldSurviveABehaviourThatReplacesTheControllerFromItsCall) {
  // Redirect stands before the journal behaviour on the same state, so the replacement happens
  // while an entry of the list is still waiting for its call.
  Animator& a = make(R"({"parameters": [{"name": "Go", "type": "trigger"}], "clips": {"a": )" + yawClip(1, 0) +
                     R"(}, "layers": [{"name": "BaseLayer", "states": [
                       {"name": "A", "clip": "a", "behaviours": [{"type": "Redirect"}, {"type": "JournalBehaviour", "label": "A"}]}]}]})");
  frames(3);
  // Each replacement starts afresh, so A is entered on every frame and the
  // journal behaviour after Redirect is never reached through a stale pointer.
  EXPECT_TRUE(takeJournal().empty());
  EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsName("A"));
}

}  // namespace
}  // namespace gs::test
