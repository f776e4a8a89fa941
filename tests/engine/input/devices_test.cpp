// Keyboard, mouse and gamepad events through the mapping: the WASD stick
// with its walk and run lengths, keys by name, virtual buttons, the back
// key, mouse look while captured, gamepad sticks, buttons and triggers.
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "input_test_support.h"

namespace gs::test {
namespace {

// Compares each component with a small tolerance, since the values come out of float scaling;
// `what` tells which step failed.
void expectNear(Vec2 actual, Vec2 expected, const std::string& what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
}

TEST_F(InputTest, KeyboardStickWalksAndRunsWithinTheGamesBands) {
  // The component of a unit diagonal, about 0.707. Walking diagonally gives 0.354 on each axis,
  // which has length 0.5 like a straight walk.
  const float d = std::sqrt(0.5f);
  struct Case {
    std::vector<SDL_Scancode> held;
    Vec2 expected;
  };
  const std::vector<Case> cases = {
      {{SDL_SCANCODE_W}, {0, 0.5f}},
      {{SDL_SCANCODE_S}, {0, -0.5f}},
      {{SDL_SCANCODE_A}, {-0.5f, 0}},
      {{SDL_SCANCODE_W, SDL_SCANCODE_D}, {0.5f * d, 0.5f * d}},  // diagonals keep the walk length
      {{SDL_SCANCODE_W, SDL_SCANCODE_S}, {0, 0}},                // opposite keys cancel
      {{SDL_SCANCODE_W, SDL_SCANCODE_LSHIFT}, {0, 0.9f}},
      {{SDL_SCANCODE_S, SDL_SCANCODE_A, SDL_SCANCODE_LSHIFT}, {-0.9f * d, -0.9f * d}},
      {{SDL_SCANCODE_LSHIFT}, {0, 0}},
  };
  // All cases share one input object, so each lets its keys go and checks for zero before the next
  // begins. Without that, held keys would add to the following case.
  for (const auto& c : cases) {
    for (auto k : c.held) feed(keyEvent(k, true));
    frame();
    std::string what = "keys held: " + std::to_string(c.held.size()) + ", first " + SDL_GetScancodeName(c.held[0]);
    expectNear(input.axis("Joystick"), c.expected, what);
    for (auto k : c.held) feed(keyEvent(k, false));
    frame();
    expectNear(input.axis("Joystick"), {0, 0}, "after letting go: " + what);
  }
}

TEST_F(InputTest, AlwaysRunMakesTheRunKeysWalk) {
  // The map is copied, changed and set again as a whole; the copy alone would change nothing.
  InputMap map = input.map();
  map.keyboardStick.alwaysRun = true;
  input.setMap(map);
  feed(keyEvent(SDL_SCANCODE_W, true));
  frame();
  expectNear(input.axis("Joystick"), {0, 0.9f}, "running by default");
  // With alwaysRun, Shift turns from the run key into the walk key: the same W gives 0.9 without
  // it and 0.5 with it.
  feed(keyEvent(SDL_SCANCODE_LSHIFT, true));
  frame();
  expectNear(input.axis("Joystick"), {0, 0.5f}, "shift walks");
}

TEST_F(InputTest, KeysAreReadByTheirNames) {
  feed(keyEvent(SDL_SCANCODE_LSHIFT, true));
  feed(keyEvent(SDL_SCANCODE_INSERT, true));
  frame();
  EXPECT_TRUE(input.key("Left Shift", ActionEvent::Down));
  EXPECT_TRUE(input.key("left shift", ActionEvent::Press)) << "names are case-insensitive";
  EXPECT_TRUE(input.key("Insert", ActionEvent::Down));
  EXPECT_FALSE(input.key("Home", ActionEvent::Press));
  // Auto-repeat while held is no new press.
  feed(keyEvent(SDL_SCANCODE_LSHIFT, true, true));
  frame();
  EXPECT_FALSE(input.key("Left Shift", ActionEvent::Down));
  EXPECT_TRUE(input.key("Left Shift", ActionEvent::Press));
}

TEST_F(InputTest, UnknownNamesReadAsReleasedAndAreReportedOnce) {
  std::vector<std::string> lines;
  // The listener writes to the local `lines`, so it has to be removed before that vector goes out
  // of scope. Each view is copied into a string, because the text behind it need not last beyond
  // the call.
  int token = addLogListener([&](std::string_view l) { lines.emplace_back(l); });
  frame();
  // Three rounds of four lookups are twelve reads, yet only four lines are expected: one for each
  // unknown name, in the order of first use.
  for (int i = 0; i < 3; ++i) {
    EXPECT_FALSE(input.key("Hyperspace", ActionEvent::Press));
    EXPECT_FALSE(input.action("teleport", ActionEvent::Down));
    EXPECT_FALSE(input.button("Flashlite", ActionEvent::Down));
    EXPECT_EQ(input.axis("Joystik"), (Vec2{0, 0}));
  }
  removeLogListener(token);
  // Stops the test on a wrong count, as the lines below index up to 3.
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_NE(lines[0].find("\"Hyperspace\""), std::string::npos) << lines[0];
  EXPECT_NE(lines[1].find("\"teleport\""), std::string::npos) << lines[1];
  EXPECT_NE(lines[2].find("\"Flashlite\""), std::string::npos) << lines[2];
  EXPECT_NE(lines[3].find("\"Joystik\""), std::string::npos) << lines[3];
}

TEST_F(InputTest, VirtualButtonsAndTheBackKeyFollowTheirKeys) {
  feed(keyEvent(SDL_SCANCODE_F, true));
  feed(keyEvent(SDL_SCANCODE_ESCAPE, true));
  frame();
  EXPECT_TRUE(input.button("Flashlight", ActionEvent::Down));
  // A virtual button whose key is not held stays released while another one is down.
  EXPECT_FALSE(input.button("Reboot", ActionEvent::Press));
  EXPECT_TRUE(input.backKey(ActionEvent::Down));
  EXPECT_FALSE(input.backKey(ActionEvent::Up));
  feed(keyEvent(SDL_SCANCODE_ESCAPE, false));
  frame();
  // The release is an edge of its own, seen in the frame after the event, and the same key can be
  // read both as the back key and by its name.
  EXPECT_TRUE(input.backKey(ActionEvent::Up)) << "the pause screen acts on the back key's release";
  EXPECT_TRUE(input.key("Escape", ActionEvent::Up));
  // Android's back key is the same back key.
  feed(keyEvent(SDL_SCANCODE_AC_BACK, true));
  frame();
  EXPECT_TRUE(input.backKey(ActionEvent::Down));
}

TEST_F(InputTest, CapturedMouseLooksAroundAndFires) {
  input.setMouseCaptured(true);
  ASSERT_TRUE(input.mouseCaptured());
  // 0.1 degrees per pixel at sensitivity 1; moving the mouse up looks up.
  feed(mouseMotionEvent(0, 0, 30, -10));
  feed(mouseMotionEvent(0, 0, 20, 0));
  // While captured, the left button fires wherever the pointer is; the free mouse below has to
  // click on the on-screen button instead.
  feed(mouseButtonEvent(SDL_BUTTON_LEFT, true, 100, 100));
  frame();
  // Both motions of the frame are summed: 50 pixels right and 10 up, times 0.1, give 5 and 1
  // degrees. The sign of y is flipped because window y grows downwards.
  expectNear(input.axis("Touchpad"), {5.0f, 1.0f}, "this frame's look");
  EXPECT_TRUE(input.action("fire", ActionEvent::Down));
  frame();
  expectNear(input.axis("Touchpad"), {0, 0}, "the look is a per-frame movement");
  input.setSensitivity("Touchpad", 3);
  feed(mouseMotionEvent(0, 0, -10, 0));
  frame();
  // -10 pixels times 0.1 degrees times sensitivity 3 is -3.
  expectNear(input.axis("Touchpad"), {-3.0f, 0}, "sensitivity scales the look");
  // Releasing the mouse button after capture ends still lets go of "fire".
  input.setMouseCaptured(false);
  feed(mouseButtonEvent(SDL_BUTTON_LEFT, false, 100, 100));
  frame();
  EXPECT_TRUE(input.action("fire", ActionEvent::Up));
}

TEST_F(InputTest, FreeMouseWorksTheOnScreenControlsInsteadOfLooking) {
  ASSERT_FALSE(input.mouseCaptured());
  // Window y counts from the top: the "fire" button at screen y 100 is window y 400.
  feed(mouseButtonEvent(SDL_BUTTON_LEFT, true, 850, 400));
  // Moves 10 pixels with the button held, and "fire" must stay pressed through it. The release
  // then comes at the new position and still ends the press.
  feed(mouseMotionEvent(860, 400, 10, 0, SDL_BUTTON_LMASK));
  frame();
  EXPECT_TRUE(input.action("fire", ActionEvent::Down));
  expectNear(input.axis("Touchpad"), {0, 0}, "a free mouse does not look");
  feed(mouseButtonEvent(SDL_BUTTON_LEFT, false, 860, 400));
  frame();
  EXPECT_TRUE(input.action("fire", ActionEvent::Up));
  // Dragging on the look pad looks, as a finger does: 50 px of 500 at 40 degrees per height.
  feed(mouseButtonEvent(SDL_BUTTON_LEFT, true, 700, 250));
  feed(mouseMotionEvent(750, 250, 50, 0, SDL_BUTTON_LMASK));
  frame();
  // 50 / 500 * 40 = 4 degrees, and no vertical part since y stays at 250.
  expectNear(input.axis("Touchpad"), {4.0f, 0}, "drag on the pad");
}

TEST_F(InputTest, FocusTakesTheMouseCaptureAwayAndGivesItBack) {
  input.setMouseCaptured(true);
  // The capture is dropped as soon as the event is fed; no frame is needed before the check.
  feed(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
  EXPECT_FALSE(input.mouseCaptured());
  // Motion that arrives without focus is discarded, not saved up for when the focus returns.
  feed(mouseMotionEvent(0, 0, 40, 0));
  frame();
  expectNear(input.axis("Touchpad"), {0, 0}, "no look without focus");
  feed(windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
  // The wish to capture outlasts the loss of focus, so the caller need not ask for it again.
  EXPECT_TRUE(input.mouseCaptured());
}

TEST_F(InputTest, GamepadSticksMoveAndLookWithADeadZone) {
  // Dead zone 0.2: the travel beyond it is stretched back to the full range.
  struct Case {
    float x, y;
    Vec2 expected;
  };
  // For the second case, (0.6 - 0.2) / 0.8 = 0.5. In the first, both axes together have a length
  // of 0.14, which is inside the dead zone.
  const std::vector<Case> cases = {
      {0.1f, 0.1f, {0, 0}},
      {0, -0.6f, {0, 0.5f}},  // pushed forward (SDL's y points down)
      {1.0f, 0, {1.0f, 0}},
      {0, 1.0f, {0, -1.0f}},
  };
  // Both axes are sent in every case, because a stick axis keeps its last value until a new event
  // changes it.
  for (const auto& c : cases) {
    feed(padAxisEvent(3, SDL_CONTROLLER_AXIS_LEFTX, c.x));
    feed(padAxisEvent(3, SDL_CONTROLLER_AXIS_LEFTY, c.y));
    frame();
    Vec2 v = input.axis("Joystick");
    // The tolerance is wider than in expectNear() because SDL carries axis values as 16-bit
    // integers, so a fraction such as 0.6 is not exact.
    EXPECT_NEAR(v.x, c.expected.x, 2e-3f) << c.x << ", " << c.y;
    EXPECT_NEAR(v.y, c.expected.y, 2e-3f) << c.x << ", " << c.y;
  }
  // Full right stick: 30 degrees per second, over a 1/60 s frame.
  feed(padAxisEvent(3, SDL_CONTROLLER_AXIS_RIGHTX, 1.0f));
  frame();
  // 30 degrees per second / 60 frames = 0.5 degrees. No event is fed for the second frame, so the
  // turn comes from the stick's held position and not from its movement.
  EXPECT_NEAR(input.axis("Touchpad").x, 0.5f, 1e-3f);
  frame();
  EXPECT_NEAR(input.axis("Touchpad").x, 0.5f, 1e-3f) << "a held stick keeps turning";
}

TEST_F(InputTest, GamepadButtonsAndTriggersPressTheirControls) {
  // The start button doubles as the back key, like Escape on the keyboard.
  feed(padButtonEvent(3, SDL_CONTROLLER_BUTTON_A, true));
  feed(padButtonEvent(3, SDL_CONTROLLER_BUTTON_START, true));
  feed(padAxisEvent(3, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0.4f));
  frame();
  EXPECT_TRUE(input.action("jump", ActionEvent::Down));
  EXPECT_TRUE(input.backKey(ActionEvent::Down));
  EXPECT_FALSE(input.action("fire", ActionEvent::Press)) << "below the threshold of 0.5";
  feed(padAxisEvent(3, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0.6f));
  frame();
  EXPECT_TRUE(input.action("fire", ActionEvent::Down));
  // Easing off a little does not let go: release is below half the threshold.
  feed(padAxisEvent(3, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0.45f));
  frame();
  EXPECT_TRUE(input.action("fire", ActionEvent::Press));
  EXPECT_FALSE(input.action("fire", ActionEvent::Up));
  // 0.1 is below 0.25, half the threshold, so this time the trigger lets go. The gap between 0.25
  // and 0.5 keeps a finger resting near the threshold from firing repeatedly.
  feed(padAxisEvent(3, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0.1f));
  frame();
  EXPECT_TRUE(input.action("fire", ActionEvent::Up));
}

TEST_F(InputTest, UnpluggingAGamepadLetsGoOfItsButtonsAndSticks) {
  // Two gamepads, 3 and 5, hold the same button, so the removal of one must release only its own
  // share.
  feed(padButtonEvent(3, SDL_CONTROLLER_BUTTON_A, true));
  feed(padButtonEvent(5, SDL_CONTROLLER_BUTTON_A, true));
  feed(padAxisEvent(3, SDL_CONTROLLER_AXIS_LEFTY, -1.0f));
  feed(padAxisEvent(3, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 1.0f));
  frame();
  ASSERT_TRUE(input.action("fire", ActionEvent::Press));
  SDL_Event gone{};
  gone.type = SDL_CONTROLLERDEVICEREMOVED;
  // The removal event names the gamepad by the same number its button and axis events carried.
  gone.cdevice.which = 3;
  feed(gone);
  frame();
  EXPECT_TRUE(input.action("fire", ActionEvent::Up));
  EXPECT_TRUE(input.action("jump", ActionEvent::Press)) << "the other gamepad still holds it";
  // The stick was last reported fully forward and no centring event follows, so the zero has to
  // come from the removal itself.
  EXPECT_EQ(input.axis("Joystick"), (Vec2{0, 0}));
}

TEST_F(InputTest, TheStrongestSourcePushesTheStick) {
  feed(keyEvent(SDL_SCANCODE_W, true));  // 0.5 forward
  // The inverse of the dead zone: a raw 0.44 becomes (0.44 - 0.2) / 0.8 = 0.3 after stretching.
  feed(padAxisEvent(3, SDL_CONTROLLER_AXIS_LEFTX, 0.2f + 0.8f * 0.3f));  // 0.3 right
  frame();
  // 0.5 beats 0.3, and the weaker source is dropped entirely: x is 0, not 0.3.
  expectNear(input.axis("Joystick"), {0, 0.5f}, "the keys push further");
  feed(keyEvent(SDL_SCANCODE_LSHIFT, true));
  // Running gives 0.9 and the full stick 1.0, so the gamepad now wins and nothing of the held W
  // remains in y.
  feed(padAxisEvent(3, SDL_CONTROLLER_AXIS_LEFTX, 1.0f));
  frame();
  expectNear(input.axis("Joystick"), {1.0f, 0}, "the gamepad pushes further");
}

}  // namespace
}  // namespace gs::test
