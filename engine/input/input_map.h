// The input mapping: which on-screen controls the touch kit has and where
// they sit, and which keys, mouse buttons and gamepad buttons and sticks
// drive them, the virtual buttons and the back key. Read from
// content/settings/input.json (so it changes without rebuilding) and checked
// on load: every key of the file is known, every name resolves, every number
// is in range, or the load fails with one message naming the file and the
// entry. Depends on engine/input/input.h (TouchArea) and SDL2's name tables.
//
// The file:
//   {"sticks":  {"Joystick": {"area": [x, y, w, h], "radius": 0.13,
//                             "floating": true, "sensitivity": 1}},
//    "pads":    {"Touchpad": {"area": [...], "degreesPerScreenHeight": 36,
//                             "sensitivity": 5}},
//    "buttons": {"fire": {"area": [...], "keys": ["F"], "mouse": ["left"],
//                         "gamepad": ["righttrigger"]}, ...},
//    "virtualButtons": {"Flashlight": {"keys": ["F"], "gamepad": ["dpup"]}},
//    "backKey": {"keys": ["Escape", "AC Back"], "gamepad": ["back"]},
//    "keyboardStick": {"stick": "Joystick", "up": ["W"], "down": ["S"],
//                      "left": ["A"], "right": ["D"], "walkLength": 0.5,
//                      "runLength": 0.9, "runKeys": ["Left Shift"],
//                      "alwaysRun": false},
//    "mouse": {"lookPad": "Touchpad", "degreesPerPixel": 0.022,
//              "invertY": false, "actsAsTouch": true},
//    "gamepad": {"moveStick": "left", "move": "Joystick", "lookStick": "right",
//                "look": "Touchpad", "lookDegreesPerSecond": 24,
//                "invertY": false, "deadZone": 0.15, "triggerThreshold": 0.5}}
// Areas are fractions of the screen from its lower-left corner; a button
// without "area" has no on-screen part. Key names are SDL's ("Left Shift",
// "Space", "F5"); mouse buttons "left", "middle", "right", "x1", "x2";
// gamepad buttons SDL's ("a", "b", "x", "y", "back", "start", "leftshoulder",
// "dpup" ...) plus the triggers "lefttrigger" and "righttrigger".
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/input/input.h"

namespace gs {

// The physical inputs that press one button.
struct InputBinding {
  std::vector<int> keys;             // SDL scancodes
  std::vector<int> mouseButtons;     // SDL_BUTTON_LEFT ...
  std::vector<int> gamepadButtons;   // SDL_GameControllerButton
  std::vector<int> gamepadTriggers;  // SDL_GameControllerAxis of a trigger
};

struct StickControl {
  std::string name;
  TouchArea area;             // where a touch may take the stick
  float radius = 0.13f;       // knob travel, fraction of the screen height [Limit: > 0, <= 1]
  bool floating = true;       // the base sits where the touch began, else at the area's centre
  float sensitivity = 1.0f;   // factor on the stick's value [Limit: >= 0]
};

struct PadControl {
  std::string name;
  TouchArea area;
  // Degrees of look for a drag across the whole screen height at sensitivity 1 [Limit: > 0].
  float degreesPerScreenHeight = 36.0f;
  float sensitivity = 1.0f;   // [Limit: >= 0]
};

struct ButtonControl {
  std::string name;
  bool onScreen = false;      // has a touch area
  TouchArea area;
  InputBinding binding;
};

struct VirtualButton {
  std::string name;
  InputBinding binding;
};

// WASD-style keys that push a stick. The game tells walking from running by
// how far the stick is pushed, so the two lengths pick the walk or run band.
struct KeyboardStick {
  int stick = -1;             // index into sticks, -1 when keys drive no stick
  std::vector<int> up, down, left, right, run;  // scancodes
  float walkLength = 0.5f;    // stick length while walking [Limit: > 0, <= 1]
  float runLength = 0.9f;     // stick length while running [Limit: > 0, <= 1]
  bool alwaysRun = false;     // the run keys then make the player walk
};

struct MouseSettings {
  int lookPad = -1;           // index into pads, -1 for no mouse look
  float degreesPerPixel = 0.022f;  // at sensitivity 1 [Limit: > 0]
  bool invertY = false;
  bool actsAsTouch = true;    // a free (not captured) mouse works the on-screen controls
};

struct GamepadSettings {
  int moveStickAxisX = -1;    // SDL_GameControllerAxis of the moving stick's x, -1 for none
  int move = -1;              // index into sticks
  int lookStickAxisX = -1;    // SDL_GameControllerAxis of the looking stick's x, -1 for none
  int look = -1;              // index into pads
  float lookDegreesPerSecond = 24.0f;  // full deflection at sensitivity 1 [Limit: > 0]
  bool invertY = false;
  float deadZone = 0.15f;     // stick travel ignored near the rest [Limit: 0..0.9]
  float triggerThreshold = 0.5f;  // trigger travel that counts as pressed [Limit: 0.05..1]
};

class InputMap {
 public:
  std::vector<StickControl> sticks;
  std::vector<PadControl> pads;
  std::vector<ButtonControl> buttons;
  std::vector<VirtualButton> virtualButtons;
  InputBinding backKey;
  KeyboardStick keyboardStick;
  MouseSettings mouse;
  GamepadSettings gamepad;

  // Reads and checks a mapping file; returns "" or a message naming the file
  // and the entry at fault (then `out` is untouched).
  static std::string load(const std::string& path, InputMap& out);
  static std::string parse(std::string_view text, const std::string& file, InputMap& out);
  // The mapping the game falls back to when its file is broken: the touch
  // controls on screen, Escape and the device back key, nothing else.
  static InputMap touchOnly();

  int stickIndex(std::string_view name) const;
  int padIndex(std::string_view name) const;
  int buttonIndex(std::string_view name) const;
  int virtualButtonIndex(std::string_view name) const;
};

}  // namespace gs
