// Frame boundaries of the kit: Down and Up last exactly one frame, quick
// taps are never lost, input fed during a frame belongs to the next one,
// and presses are seen by exactly one physics step.
#include <vector>

#include "input_test_support.h"

namespace gs::test {
namespace {

struct Edges {
  bool down, press, up;
  bool operator==(const Edges&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Edges& e) {
  return out << "{down " << e.down << ", press " << e.press << ", up " << e.up << "}";
}

Edges jumpEdges(Input& input) {
  return {input.action("jump", ActionEvent::Down), input.action("jump", ActionEvent::Press),
          input.action("jump", ActionEvent::Up)};
}

TEST_F(InputTest, PressHoldReleaseGivesDownOnceThenHeldThenUpOnce) {
  feed(keyEvent(SDL_SCANCODE_SPACE, true));
  EXPECT_EQ(jumpEdges(input), (Edges{false, false, false})) << "nothing before the next frame";
  frame();
  EXPECT_EQ(jumpEdges(input), (Edges{true, true, false}));
  frame();
  EXPECT_EQ(jumpEdges(input), (Edges{false, true, false}));
  feed(keyEvent(SDL_SCANCODE_SPACE, false));
  frame();
  EXPECT_EQ(jumpEdges(input), (Edges{false, false, true}));
  frame();
  EXPECT_EQ(jumpEdges(input), (Edges{false, false, false}));
}

TEST_F(InputTest, QuickTapsWithinOneFrameSpreadOverFollowingFrames) {
  // Two full taps between two frames: each press gets its own Down frame.
  for (int i = 0; i < 2; ++i) {
    feed(keyEvent(SDL_SCANCODE_SPACE, true));
    feed(keyEvent(SDL_SCANCODE_SPACE, false));
  }
  std::vector<Edges> seen;
  for (int i = 0; i < 5; ++i) {
    frame();
    seen.push_back(jumpEdges(input));
  }
  std::vector<Edges> expected{{true, true, false}, {false, false, true}, {true, true, false},
                              {false, false, true}, {false, false, false}};
  EXPECT_EQ(seen, expected);
}

TEST_F(InputTest, ATapShorterThanAFrameIsSeenByEveryKindOfReader) {
  // Touch down and up on the on-screen "jump" between two frames.
  input.touchDown(1, {650, 100});
  input.touchUp(1, {650, 100});
  frame();
  EXPECT_EQ(jumpEdges(input), (Edges{true, true, false}));
  frame();
  EXPECT_EQ(jumpEdges(input), (Edges{false, false, true}));
}

TEST_F(InputTest, OtherControlsAreNotHeldBackByOneThatWaits) {
  feed(keyEvent(SDL_SCANCODE_SPACE, true));
  feed(keyEvent(SDL_SCANCODE_SPACE, false));
  feed(keyEvent(SDL_SCANCODE_R, true));
  frame();
  EXPECT_TRUE(input.action("jump", ActionEvent::Down));
  EXPECT_TRUE(input.action("reload", ActionEvent::Down)) << "reload arrived after jump's release, yet is not delayed";
}

TEST_F(InputTest, TwoSourcesHoldOneButtonUntilBothLetGo) {
  feed(keyEvent(SDL_SCANCODE_SPACE, true));
  frame();
  input.touchDown(4, {650, 100});
  frame();
  EXPECT_EQ(jumpEdges(input), (Edges{false, true, false})) << "a second holder is no new press";
  feed(keyEvent(SDL_SCANCODE_SPACE, false));
  frame();
  EXPECT_EQ(jumpEdges(input), (Edges{false, true, false}));
  input.touchUp(4, {650, 100});
  frame();
  EXPECT_EQ(jumpEdges(input), (Edges{false, false, true}));
}

TEST_F(InputTest, InputFedDuringAFrameIsSeenByAllReadersInTheNextFrame) {
  // A bot that presses "fire" in its frame update sits between two readers;
  // neither sees the press in that frame, both see it in the next.
  std::vector<int> before, after;
  int frameNo = 0;
  reader().onFrame = [&] { before.push_back(input.action("fire", ActionEvent::Down)); };
  reader().onFrame = [&] {
    if (frameNo == 1) input.pressAction("fire");
  };
  reader().onFrame = [&] { after.push_back(input.action("fire", ActionEvent::Down)); };
  for (frameNo = 0; frameNo < 4; ++frameNo) frame();
  EXPECT_EQ(before, (std::vector<int>{0, 0, 1, 0}));
  EXPECT_EQ(after, (std::vector<int>{0, 0, 1, 0}));
}

class PhysicsStepEdges : public InputTest {
 protected:
  void SetUp() override {
    InputTest::SetUp();
    reader().onStep = [&] {
      ++steps;
      if (input.button("Reboot", ActionEvent::Down)) ++stepDowns;
      if (input.button("Reboot", ActionEvent::Up)) ++stepUps;
    };
    reader().onFrame = [&] {
      if (input.button("Reboot", ActionEvent::Down)) ++frameDowns;
    };
  }
  int steps = 0, stepDowns = 0, stepUps = 0, frameDowns = 0;
};

TEST_F(PhysicsStepEdges, APressInAFrameWithoutStepsIsSeenByTheNextStep) {
  // 0.005 s frames: the first three run no physics step (0.02 s each).
  feed(keyEvent(SDL_SCANCODE_F5, true));
  world.step(0.005f);
  ASSERT_EQ(steps, 0);
  EXPECT_EQ(frameDowns, 1);
  world.step(0.005f);
  world.step(0.005f);
  EXPECT_EQ(stepDowns, 0);
  world.step(0.005f);
  ASSERT_EQ(steps, 1);
  EXPECT_EQ(stepDowns, 1) << "a press made while no step ran is not lost";
  EXPECT_EQ(frameDowns, 1) << "frame readers saw it once, in its own frame";
}

TEST_F(PhysicsStepEdges, APressInAFrameWithSeveralStepsIsSeenByOneOfThem) {
  feed(keyEvent(SDL_SCANCODE_F5, true));
  world.step(0.06f);  // three physics steps
  ASSERT_EQ(steps, 3);
  EXPECT_EQ(stepDowns, 1);
  feed(keyEvent(SDL_SCANCODE_F5, false));
  world.step(0.06f);
  EXPECT_EQ(stepDowns, 1);
  EXPECT_EQ(stepUps, 1);
}

TEST_F(PhysicsStepEdges, APressAndReleaseBetweenStepsAreEachSeenOnce) {
  world.step(0.02f);
  feed(keyEvent(SDL_SCANCODE_F5, true));
  feed(keyEvent(SDL_SCANCODE_F5, false));
  // The press lands in the first of these frames, the release in the second;
  // neither frame runs a step.
  world.step(0.005f);
  world.step(0.005f);
  EXPECT_EQ(stepDowns, 0);
  world.step(0.01f);
  EXPECT_EQ(stepDowns, 1);
  EXPECT_EQ(stepUps, 1);
  world.step(0.02f);
  EXPECT_EQ(stepDowns, 1);
  EXPECT_EQ(stepUps, 1);
}

TEST_F(PhysicsStepEdges, PressesWhileTimeStandsStillAreNotKeptForLaterSteps) {
  world.setTimeScale(0);
  feed(keyEvent(SDL_SCANCODE_F5, true));
  world.step(0.05f);
  EXPECT_EQ(frameDowns, 1) << "the pause screen sees the press";
  feed(keyEvent(SDL_SCANCODE_F5, false));
  world.step(0.05f);
  world.setTimeScale(1);
  world.step(0.05f);
  ASSERT_GT(steps, 0);
  EXPECT_EQ(stepDowns, 0);
  EXPECT_EQ(stepUps, 0);
}

TEST_F(InputTest, LosingFocusLetsGoOfEverythingHeld) {
  feed(keyEvent(SDL_SCANCODE_SPACE, true));
  feed(keyEvent(SDL_SCANCODE_W, true));
  input.touchDown(2, {850, 100});
  frame();
  ASSERT_TRUE(input.action("fire", ActionEvent::Press));
  ASSERT_GT(input.axis("Joystick").y, 0);
  // The key releases happen in another window and never arrive.
  feed(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
  frame();
  EXPECT_EQ(jumpEdges(input), (Edges{false, false, true}));
  EXPECT_TRUE(input.action("fire", ActionEvent::Up));
  EXPECT_FALSE(input.key("W", ActionEvent::Press));
  EXPECT_EQ(input.axis("Joystick"), (Vec2{0, 0}));
}

TEST_F(InputTest, LosingFocusRightAfterATapStillEndsReleased) {
  feed(keyEvent(SDL_SCANCODE_SPACE, true));
  feed(keyEvent(SDL_SCANCODE_SPACE, false));
  feed(keyEvent(SDL_SCANCODE_SPACE, true));
  feed(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
  for (int i = 0; i < 5; ++i) frame();
  EXPECT_FALSE(input.action("jump", ActionEvent::Press)) << "the second press, waiting behind the first, is let go too";
}

}  // namespace
}  // namespace gs::test
