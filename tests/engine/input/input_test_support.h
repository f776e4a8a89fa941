// Shared set-up of the input tests: a world with its input on a known
// mapping and screen size, SDL event builders, and a component that runs
// test code in the frame and physics-step hooks.
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/description.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/input/input_map.h"
#include "engine/render/screen.h"

namespace gs::test {

// A 1000 x 500 screen. Joystick: lower-left 400 x 300 pixels, radius 100 px,
// floating. Touchpad: the right half, 40 degrees per screen height. Buttons
// "jump" (600..700 x 50..150) and "fire" (800..900 x 50..150) on the pad.
inline constexpr const char* kTestMap = R"({
  "sticks": {"Joystick": {"area": [0, 0, 0.4, 0.6], "radius": 0.2, "floating": true}},
  "pads": {"Touchpad": {"area": [0.5, 0, 0.5, 1], "degreesPerScreenHeight": 40, "sensitivity": 1}},
  "buttons": {
    "jump": {"area": [0.6, 0.1, 0.1, 0.2], "keys": ["Space"], "gamepad": ["a"]},
    "fire": {"area": [0.8, 0.1, 0.1, 0.2], "mouse": ["left"], "gamepad": ["righttrigger"]},
    "crouch": {"keys": ["C"]},
    "reload": {"keys": ["R"]}
  },
  "virtualButtons": {"Flashlight": {"keys": ["F"]}, "Reboot": {"keys": ["F5"]}},
  "backKey": {"keys": ["Escape", "AC Back"], "gamepad": ["start"]},
  "keyboardStick": {"stick": "Joystick", "up": ["W"], "down": ["S"], "left": ["A"], "right": ["D"],
                    "walkLength": 0.5, "runLength": 0.9, "runKeys": ["Left Shift"]},
  "mouse": {"lookPad": "Touchpad", "degreesPerPixel": 0.1, "actsAsTouch": true},
  "gamepad": {"moveStick": "left", "move": "Joystick", "lookStick": "right", "look": "Touchpad",
              "lookDegreesPerSecond": 30, "deadZone": 0.2, "triggerThreshold": 0.5}
})";

inline InputMap parsedMap(const char* text) {
  InputMap map;
  std::string err = InputMap::parse(text, "test map", map);
  EXPECT_EQ(err, "");
  return map;
}

inline SDL_Event keyEvent(SDL_Scancode code, bool down, bool repeat = false) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.keysym.scancode = code;
  e.key.repeat = repeat ? 1 : 0;
  return e;
}

// Window points from the top-left corner, as SDL reports the mouse.
inline SDL_Event mouseButtonEvent(Uint8 button, bool down, int x, int y) {
  SDL_Event e{};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.button = button;
  e.button.x = x;
  e.button.y = y;
  return e;
}

inline SDL_Event mouseMotionEvent(int x, int y, int dx, int dy, Uint32 buttons = 0) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = x;
  e.motion.y = y;
  e.motion.xrel = dx;
  e.motion.yrel = dy;
  e.motion.state = buttons;
  return e;
}

// Fractions of the window from its top-left corner, as SDL reports fingers.
inline SDL_Event fingerEvent(Uint32 type, SDL_FingerID finger, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = 7;
  e.tfinger.fingerId = finger;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

inline SDL_Event padButtonEvent(SDL_JoystickID pad, SDL_GameControllerButton button, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
  e.cbutton.which = pad;
  e.cbutton.button = static_cast<Uint8>(button);
  return e;
}

inline SDL_Event padAxisEvent(SDL_JoystickID pad, SDL_GameControllerAxis axis, float value) {
  SDL_Event e{};
  e.type = SDL_CONTROLLERAXISMOTION;
  e.caxis.which = pad;
  e.caxis.axis = static_cast<Uint8>(axis);
  e.caxis.value = static_cast<Sint16>(value * 32767.0f);
  return e;
}

inline SDL_Event windowEvent(SDL_WindowEventID id) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = static_cast<Uint8>(id);
  return e;
}

// Runs test code from the frame hooks, as a game component reads input.
class InputReader : public Component {
  GS_COMPONENT(InputReader, Component)

 public:
  std::function<void()> onStep;
  std::function<void()> onFrame;
  void physicsStep() override {
    if (onStep) onStep();
  }
  void frameUpdate() override {
    if (onFrame) onFrame();
  }
};

class InputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Screen::setSize(1000, 500);
    input.setMap(parsedMap(kTestMap));
  }
  void TearDown() override { Screen::setSize(1280, 720); }

  void frame() { world.step(1.0f / 60.0f); }
  void feed(const SDL_Event& e) { input.handleEvent(e); }
  InputReader& reader() { return world.create("reader").addComponent<InputReader>(); }

  World world;
  Input& input = world.system<Input>();
};

}  // namespace gs::test
