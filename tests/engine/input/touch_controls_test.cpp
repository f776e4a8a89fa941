// The on-screen controls: the stick under a finger, the look pad, buttons
// drawn on the pad, the interface taking touches (and the synthetic ones
// handed to it), touch play, sensitivity, the layout and views the HUD
// draws from, and the bot's synthetic touches.
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "input_test_support.h"

namespace gs::test {
namespace {

void expectNear(Vec2 actual, Vec2 expected, const std::string& what, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
  EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
}

TEST_F(InputTest, FloatingStickReadsTheFingerFromWhereItLanded) {
  // Radius 0.2 of a 500 px high screen: 100 px of travel.
  input.touchDown(1, {200, 150});
  frame();
  expectNear(input.axis("Joystick"), {0, 0}, "just landed");
  StickView view = input.stickView("Joystick");
  EXPECT_TRUE(view.pressed);
  expectNear(view.centre, {200, 150}, "the base sits under the finger");
  EXPECT_FLOAT_EQ(view.radius, 100);
  input.touchMove(1, {200, 200});
  frame();
  expectNear(input.axis("Joystick"), {0, 0.5f}, "half way up");
  input.touchMove(1, {500, 150});  // beyond the rim, outside the area too
  frame();
  expectNear(input.axis("Joystick"), {1, 0}, "clamped to the rim");
  expectNear(input.stickView("Joystick").knob, {100, 0}, "the knob stops at the rim");
  input.touchUp(1, {500, 150});
  frame();
  expectNear(input.axis("Joystick"), {0, 0}, "let go");
  EXPECT_FALSE(input.stickView("Joystick").pressed);
}

TEST_F(InputTest, FixedStickReadsTheFingerFromTheAreasCentre) {
  InputMap map = input.map();
  map.sticks[0].floating = false;
  input.setMap(map);
  // The area is 0..400 x 0..300 pixels: its centre is (200, 150).
  input.touchDown(1, {250, 150});
  frame();
  expectNear(input.axis("Joystick"), {0.5f, 0}, "a touch off-centre pushes at once");
  expectNear(input.stickView("Joystick").centre, {200, 150}, "the base stays put");
}

TEST_F(InputTest, FingersOnScreenComeInThroughSdlAsWell) {
  // Finger positions are fractions of the window from the top-left corner.
  feed(fingerEvent(SDL_FINGERDOWN, 9, 0.2f, 0.7f));   // screen (200, 150)
  feed(fingerEvent(SDL_FINGERMOTION, 9, 0.2f, 0.6f)); // screen (200, 200)
  frame();
  expectNear(input.axis("Joystick"), {0, 0.5f}, "stick by SDL finger", 1e-3f);
  feed(fingerEvent(SDL_FINGERDOWN, 10, 0.65f, 0.8f));  // "jump" at (650, 100)
  frame();
  EXPECT_TRUE(input.action("jump", ActionEvent::Down));
  feed(fingerEvent(SDL_FINGERUP, 10, 0.65f, 0.8f));
  feed(fingerEvent(SDL_FINGERUP, 9, 0.2f, 0.6f));
  frame();
  EXPECT_TRUE(input.action("jump", ActionEvent::Up));
  expectNear(input.axis("Joystick"), {0, 0}, "stick released");
}

TEST_F(InputTest, TouchpadGivesEachFramesDragInDegrees) {
  // 40 degrees per screen height of 500 px: 0.08 degrees per pixel.
  input.touchDown(1, {700, 250});
  input.touchMove(1, {725, 250});
  input.touchMove(1, {750, 240});
  frame();
  expectNear(input.axis("Touchpad"), {4.0f, -0.8f}, "the whole drag of the frame");
  frame();
  expectNear(input.axis("Touchpad"), {0, 0}, "a resting finger does not look");
  input.touchMove(1, {650, 250});
  input.touchUp(1, {640, 250});
  frame();
  expectNear(input.axis("Touchpad"), {-8.8f, 0.8f}, "the last movement before lifting counts");
  EXPECT_FALSE(input.controlView("Touchpad").pressed);
}

TEST_F(InputTest, ButtonsDrawnOnThePadTakeTheTouch) {
  input.touchDown(1, {850, 100});  // "fire" lies on the pad
  input.touchMove(1, {880, 100});
  frame();
  EXPECT_TRUE(input.action("fire", ActionEvent::Down));
  expectNear(input.axis("Touchpad"), {0, 0}, "the finger on fire does not look");
  // A second finger may look at the same time.
  input.touchDown(2, {700, 400});
  input.touchMove(2, {710, 400});
  frame();
  expectNear(input.axis("Touchpad"), {0.8f, 0}, "look while firing");
  EXPECT_TRUE(input.action("fire", ActionEvent::Press));
}

TEST_F(InputTest, OneFingerPerStickAndPad) {
  input.touchDown(1, {100, 100});
  input.touchDown(2, {300, 100});
  input.touchMove(2, {300, 200});
  frame();
  expectNear(input.axis("Joystick"), {0, 0}, "a second finger on a held stick is ignored");
  input.touchUp(1, {100, 100});
  input.touchMove(2, {300, 250});
  frame();
  expectNear(input.axis("Joystick"), {0, 0}, "nor does it take the stick over later");
}

TEST_F(InputTest, TheInterfaceKeepsTheTouchesItTakes) {
  // A pause button in the top-right corner.
  input.setTouchFilter([](Vec2 p) { return p.x > 900 && p.y > 400; });
  input.touchDown(1, {950, 450});
  input.touchMove(1, {800, 300});
  frame();
  expectNear(input.axis("Touchpad"), {0, 0}, "the pause button's touch does not look");
  input.touchUp(1, {850, 100});
  frame();
  EXPECT_FALSE(input.action("fire", ActionEvent::Up)) << "nor press what it ends on";
}

// The bot taps an end screen's button with a finger of its own: the touch
// the interface takes reaches it as a player's would. A real finger gets
// there through the window's events, so it is not handed on a second time.
TEST_F(InputTest, SyntheticTouchesTheInterfaceTakesAreHandedToIt) {
  struct Handed {
    InterfaceTouch phase;
    int pointer;
    Vec2 at;
  };
  std::vector<Handed> handed;
  input.setTouchFilter([](Vec2 p) { return p.x > 900 && p.y > 400; });
  input.setInterfaceTouches(
      [&](InterfaceTouch phase, int pointer, Vec2 at) { handed.push_back({phase, pointer, at}); });

  input.touchDown(1, {950, 450});
  input.touchDown(2, {100, 100});  // on the stick: the kit's
  EXPECT_TRUE(handed.empty()) << "nothing reaches the interface before the frame it belongs to";
  frame();
  input.touchMove(1, {960, 460});
  frame();
  input.touchUp(1, {960, 460});
  frame();
  ASSERT_EQ(handed.size(), 3u);
  EXPECT_EQ(handed[0].phase, InterfaceTouch::Down);
  EXPECT_EQ(handed[1].phase, InterfaceTouch::Move);
  EXPECT_EQ(handed[2].phase, InterfaceTouch::Up);
  expectNear(handed[0].at, {950, 450}, "down where the finger landed");
  expectNear(handed[2].at, {960, 460}, "up where it was lifted");
  for (const Handed& h : handed) {
    EXPECT_EQ(h.pointer, handed[0].pointer) << "one finger, one pointer";
    EXPECT_GE(h.pointer, Input::kSyntheticPointerBase) << "apart from the mouse's and real fingers' ids";
  }
  EXPECT_TRUE(input.stickView("Joystick").pressed) << "the stick's finger stays the kit's";

  // A button the interface covers: the bot's press goes to the interface.
  input.setTouchFilter([](Vec2) { return true; });
  input.pressAction("fire");
  frame();
  EXPECT_FALSE(input.action("fire", ActionEvent::Press));
  ASSERT_EQ(handed.size(), 4u);
  EXPECT_NE(handed[3].pointer, handed[0].pointer);

  feed(fingerEvent(SDL_FINGERDOWN, 3, 0.95f, 0.1f));
  frame();
  feed(fingerEvent(SDL_FINGERUP, 3, 0.95f, 0.1f));
  frame();
  EXPECT_EQ(handed.size(), 4u) << "a real finger is not handed on";
}

// The on-screen controls are for a touch player: a finger on the screen
// starts touch play, any other way of playing ends it.
TEST_F(InputTest, TouchPlayStartsWithAFingerAndEndsWithAnyOtherDevice) {
  EXPECT_FALSE(input.touchPlay()) << "a desktop game starts without the touch controls";
  struct Step {
    const char* what;
    std::function<void()> feed;
    bool touchPlay;
  };
  const std::vector<Step> steps = {
      {"a finger", [&] { feed(fingerEvent(SDL_FINGERDOWN, 1, 0.7f, 0.5f)); }, true},
      {"a key", [&] { feed(keyEvent(SDL_SCANCODE_W, true)); }, false},
      {"a synthetic finger", [&] { input.touchDown(4, {700, 250}); }, true},
      {"the held mouse looking",
       [&] {
         input.setMouseCaptured(true);
         feed(mouseMotionEvent(10, 10, 5, 0));
       },
       false},
      {"a finger", [&] { feed(fingerEvent(SDL_FINGERDOWN, 5, 0.7f, 0.5f)); }, true},
      {"the free mouse on the controls",
       [&] {
         input.setMouseCaptured(false);
         feed(mouseButtonEvent(SDL_BUTTON_LEFT, true, 750, 250));
       },
       false},
      {"the bot's press", [&] { input.pressAction("jump"); }, true},
      {"a gamepad stick at rest", [&] { feed(padAxisEvent(3, SDL_CONTROLLER_AXIS_LEFTX, 0.1f)); }, true},
      {"a gamepad stick pushed", [&] { feed(padAxisEvent(3, SDL_CONTROLLER_AXIS_LEFTX, 0.8f)); }, false},
      {"a finger again", [&] { feed(fingerEvent(SDL_FINGERDOWN, 2, 0.2f, 0.5f)); }, true},
      {"a gamepad button", [&] { feed(padButtonEvent(3, SDL_CONTROLLER_BUTTON_A, true)); }, false},
  };
  for (const Step& s : steps) {
    s.feed();
    frame();
    EXPECT_EQ(input.touchPlay(), s.touchPlay) << "after " << s.what;
  }
  input.setTouchPlayPinned(true);
  feed(keyEvent(SDL_SCANCODE_1, true));
  frame();
  EXPECT_TRUE(input.touchPlay()) << "pinned: the bot presses number keys but plays by touch";
  input.setTouchPlayPinned(false);
  EXPECT_FALSE(input.touchPlay());
}

TEST_F(InputTest, SensitivityScalesTheAxes) {
  EXPECT_FLOAT_EQ(input.sensitivity("Touchpad"), 1.0f);
  input.setSensitivity("Touchpad", 5);
  input.setSensitivity("Joystick", 1.5f);
  input.touchDown(1, {700, 250});
  input.touchMove(1, {710, 250});
  input.touchDown(2, {200, 150});
  input.touchMove(2, {200, 200});
  frame();
  expectNear(input.axis("Touchpad"), {4.0f, 0}, "5 x 0.8 degrees");
  expectNear(input.axis("Joystick"), {0, 0.75f}, "1.5 x half way");
  input.touchMove(2, {200, 250});
  frame();
  expectNear(input.axis("Joystick"), {0, 1.0f}, "the stick never reads beyond 1");
  // Nonsense is refused and the old value kept.
  input.setSensitivity("Touchpad", -2);
  input.setSensitivity("Touchpad", std::nanf(""));
  EXPECT_FLOAT_EQ(input.sensitivity("Touchpad"), 5.0f);
}

TEST_F(InputTest, TheLayoutCanBeMovedAndIsDrawnInPixels) {
  ControlView fire = input.controlView("fire");
  expectNear(fire.min, {800, 50}, "fire's corner");
  expectNear(fire.max, {900, 150}, "fire's far corner");
  input.setControlArea("fire", {0.0f, 0.8f, 0.1f, 0.2f});
  EXPECT_EQ(input.controlArea("fire"), (TouchArea{0.0f, 0.8f, 0.1f, 0.2f}));
  input.touchDown(1, {50, 450});
  frame();
  EXPECT_TRUE(input.action("fire", ActionEvent::Down));
  EXPECT_TRUE(input.controlView("fire").pressed);
  // Areas outside the screen are refused.
  input.setControlArea("fire", {0.95f, 0.0f, 0.1f, 0.1f});
  EXPECT_EQ(input.controlArea("fire"), (TouchArea{0.0f, 0.8f, 0.1f, 0.2f}));
  // The layout follows the screen size.
  Screen::setSize(2000, 1000);
  expectNear(input.controlView("fire").min, {0, 800}, "after a resize");
}

TEST_F(InputTest, TheBotTouchesTheControlsAsAPlayerWould) {
  input.moveStick("Joystick", {0.0f, 0.75f});
  input.dragPad("Touchpad", {25, 0});
  input.pressAction("jump");
  frame();
  expectNear(input.axis("Joystick"), {0, 0.75f}, "bot stick");
  expectNear(input.axis("Touchpad"), {2.0f, 0}, "bot pad, 25 px");
  EXPECT_TRUE(input.action("jump", ActionEvent::Down));
  EXPECT_TRUE(input.stickView("Joystick").pressed) << "the HUD shows the bot's thumb";
  input.moveStick("Joystick", {3.0f, 4.0f});  // clamped to length 1
  input.releaseAction("jump");
  frame();
  expectNear(input.axis("Joystick"), {0.6f, 0.8f}, "bot stick clamped");
  expectNear(input.axis("Touchpad"), {0, 0}, "the pad finger rests");
  EXPECT_TRUE(input.action("jump", ActionEvent::Up));
  input.releaseStick("Joystick");
  input.releasePad("Touchpad");
  frame();
  expectNear(input.axis("Joystick"), {0, 0}, "bot let go");
  EXPECT_FALSE(input.controlView("Touchpad").pressed);
}

TEST_F(InputTest, TheBotsTouchesAvoidButtonsOnTheControlsAreas) {
  // Move "jump" over the pad's centre (750, 250): the bot's pad finger must
  // land elsewhere, or it would jump instead of looking.
  input.setControlArea("jump", {0.7f, 0.4f, 0.1f, 0.2f});
  input.dragPad("Touchpad", {10, 0});
  frame();
  EXPECT_FALSE(input.action("jump", ActionEvent::Press));
  expectNear(input.axis("Touchpad"), {0.8f, 0}, "looked");
}

TEST_F(InputTest, TheBotsPressesGoThroughTheSameFrameRules) {
  input.pressAction("fire");
  input.releaseAction("fire");
  input.pressAction("fire");
  frame();
  EXPECT_TRUE(input.action("fire", ActionEvent::Down));
  frame();
  EXPECT_TRUE(input.action("fire", ActionEvent::Up));
  frame();
  EXPECT_TRUE(input.action("fire", ActionEvent::Down));
  // A button without an on-screen place cannot be touched.
  input.pressAction("crouch");
  frame();
  EXPECT_FALSE(input.action("crouch", ActionEvent::Press));
}

}  // namespace
}  // namespace gs::test
