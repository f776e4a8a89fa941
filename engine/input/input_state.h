// The input layer's inner state, shared by its source files (not for the
// game): the queue of raw input waiting for the next frame, the state of
// every button-like control, the fingers on the on-screen controls and the
// gamepads' sticks. Depends on input.h and input_map.h.
#pragma once

#include <array>
#include <cstdint>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/input/input.h"
#include "engine/input/input_map.h"

namespace gs {

// Finger devices of touches that do not come from a touch screen, apart
// from any real touch device SDL reports.
constexpr std::int64_t kBotFingerDevice = -1000;     // pressAction, moveStick, dragPad
constexpr std::int64_t kCallerFingerDevice = -1001;  // touchDown and friends
constexpr std::int64_t kMouseFingerDevice = -2000;   // the free mouse on the on-screen controls
inline bool isSyntheticFinger(std::int64_t device) {
  return device == kBotFingerDevice || device == kCallerFingerDevice;
}

// One physical thing that can hold a button down.
struct InputSource {
  enum Kind : std::uint8_t { Key, MouseButton, Finger, GamepadButton, GamepadTrigger };
  Kind kind = Key;
  std::int64_t device = 0;  // touch device, gamepad instance; 0 for keyboard and mouse
  std::int64_t code = 0;    // scancode, mouse button, finger id, gamepad button or axis
  bool operator==(const InputSource&) const = default;
};

// A button, key, virtual button or the back key. Pressed while any source
// holds it; at most one edge per frame (see input.h).
struct ButtonState {
  std::vector<InputSource> holders;
  bool wentDown = false;          // this frame
  bool wentUp = false;            // this frame
  std::uint64_t downs = 0;        // edges since play began
  std::uint64_t ups = 0;
  std::uint64_t downsSeenByStep = 0;  // edges the physics steps have had
  std::uint64_t upsSeenByStep = 0;

  bool held() const { return !holders.empty(); }
  bool changedThisFrame() const { return wentDown || wentUp; }
  bool heldBy(const InputSource& s) const;
};

// Raw input in arrival order, applied at the start of the next frame.
struct RawInput {
  enum Kind : std::uint8_t {
    SourceDown,   // a key, mouse button or gamepad button went down
    SourceUp,     // ... went up (also ends a mouse finger)
    TouchDown,
    TouchMove,
    TouchUp,
    MouseMotion,  // position and movement, window pixels
    GamepadAxis,  // value in [-1, 1]
    GamepadGone,  // a gamepad was unplugged
    ReleaseAll,
  };
  Kind kind = SourceDown;
  std::uint64_t frame = 0;  // the frame count when it arrived
  InputSource source;       // SourceDown/Up; the finger of touches; the pad of axes
  Vec2 position;            // screen pixels (touches, mouse)
  Vec2 movement;            // mouse movement, pixels, y up
  int axis = 0;
  float value = 0;
};

// A finger on the screen and what it took hold of.
struct TouchFinger {
  enum Role : std::uint8_t { None, Stick, Pad, Button, Interface };
  std::int64_t device = 0;
  std::int64_t id = 0;
  Role role = None;
  int index = -1;     // stick, pad or button index
  Vec2 base;          // where a stick's base sits
  Vec2 position;      // last known position
};

struct GamepadState {
  std::array<float, 6> axes{};         // SDL_GameControllerAxis order, [-1, 1]
  std::array<bool, 6> triggerDown{};   // the triggers' pressed state, same order
};

struct Input::Impl {
  World& world;
  InputMap map;
  std::vector<TouchArea> areas;  // live layout: sticks, then pads, then buttons

  // Frame bookkeeping.
  std::vector<RawInput> queue;
  std::uint64_t appliedFrame = 0;
  std::vector<InputSource> blocked;    // sources whose input waits, while applying
  std::vector<RawInput> followUps;     // input an entry expands into, run right after it

  // Button-like controls.
  std::vector<ButtonState> kitButtons;      // by map.buttons index
  std::vector<ButtonState> virtualButtons;  // by map.virtualButtons index
  ButtonState back;
  std::vector<ButtonState> keys;            // by scancode

  // Axes: raw values, before sensitivity.
  std::vector<Vec2> stickTouch;             // knob offset / radius from a finger, by stick
  std::vector<Vec2> stickValue;             // the stick's value this frame
  std::vector<Vec2> padDegrees;             // this frame's look movement, by pad
  std::vector<float> stickSensitivity, padSensitivity;

  std::vector<TouchFinger> fingers;
  std::unordered_map<std::int64_t, GamepadState> gamepads;

  // Mouse.
  bool captureWanted = false;
  bool focused = true;
  Vec2 mousePosition;

  std::function<bool(Vec2)> touchFilter;
  std::function<void(const RawInput&)> feedWatcher;  // the recorder's, when recording
  bool feedMuted = false;       // only recorded input is queued (a replay)
  bool feedingRecorded = false;
  std::function<void(InterfaceTouch, int, Vec2)> interfaceTouches;

  // Touch play: set by a touch on the screen, cleared by keys, mouse and
  // gamepads; a pinned touch play stays whatever is used.
  bool touchPlay = false;
  bool touchPlayPinned = false;
  bool pinnedAtFrameStart = false;  // as the frame's first look found it (recordings)

  // Synthetic fingers of the bot, as the feeding side sees them (the queue
  // applies them later).
  std::unordered_map<std::int64_t, Vec2> syntheticFingers;
  std::unordered_map<int, Vec2> botStickBase;  // where each bot stick finger's base sits

  // Gamepads opened on arrival (SDL_GameController*), by instance id.
  std::unordered_map<std::int64_t, void*> openGamepads;

  // Names already reported as unknown, so each is logged once.
  std::set<std::string, std::less<>> reported;
  std::unordered_map<std::string, int> scancodeCache;

  Impl(World& w, const InputMap& m) : world(w) { reset(m); }
  void reset(const InputMap& m);

  // Feeding: stamps and queues one piece of raw input.
  void push(RawInput raw);
  // A finger of the bot on the control at `layoutIndex` (sticks, pads, buttons).
  void botTouch(int layoutIndex, RawInput::Kind kind, Vec2 screenPixel);
  void applyMouseCapture();

  // Brings the state up to the current frame (see input.h, "Frames").
  void sync();
  void applyQueue();
  bool apply(const RawInput& raw);  // false: wait for the next frame
  bool pressSource(const InputSource& s, const std::vector<ButtonState*>& targets);
  bool releaseSource(const InputSource& s);
  bool touchDown(const RawInput& raw);
  bool touchUp(const RawInput& raw);
  void touchMove(const RawInput& raw);
  void noteDevice(const RawInput& raw);
  // A synthetic finger the interface took, handed on to it.
  void toInterface(InterfaceTouch phase, const TouchFinger& f, Vec2 at) const;
  void setTrigger(std::int64_t pad, int axis, float value, std::vector<RawInput>& follow);
  void computeSticks();
  void addGamepadLook();
  void markSeenBySteps();

  std::vector<ButtonState*> targetsOf(const InputSource& s);
  std::vector<ButtonState*> allStates();

  // Layout in pixels.
  Vec2 areaMin(const TouchArea& a) const;
  Vec2 areaMax(const TouchArea& a) const;
  bool inArea(const TouchArea& a, Vec2 p) const;
  float stickRadiusPixels(int stick) const;
  const TouchArea& stickArea(int i) const { return areas[static_cast<std::size_t>(i)]; }
  const TouchArea& padArea(int i) const { return areas[map.sticks.size() + static_cast<std::size_t>(i)]; }
  const TouchArea& buttonArea(int i) const {
    return areas[map.sticks.size() + map.pads.size() + static_cast<std::size_t>(i)];
  }
  // A point of the area that no button (and, for pads, no stick) covers and
  // the interface does not take; the area's centre when there is none.
  Vec2 freeSpot(const TouchArea& a, bool isPad) const;

  // Reading.
  bool read(ButtonState& b, ActionEvent e) const;
  bool reportUnknown(std::string_view what, std::string_view name);
  int scancodeOf(std::string_view keyName);
};

}  // namespace gs
