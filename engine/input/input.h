// The input layer the game reads: the touch-controls kit (the 2-D axes
// "Joystick" and "Touchpad", the buttons "jump", "crouch", "fire", "reload",
// "zoom", "change" ...), keyboard keys by name, the virtual buttons of the
// mapping ("Flashlight", "Reboot") and the device back key. Real touches on
// the on-screen controls, mouse, keyboard and gamepads feed it through one
// mapping, content/settings/input.json (see input_map.h); the autoplay bot
// and tests feed it through the same touch path a player's finger takes.
// Depends on engine/core (World, WorldSystem, math, log), engine/render's
// Screen (pixel size and convention) and SDL2's event types.
//
// Screen positions are pixels from the lower-left corner, y up (Screen).
//
// Frames. Whatever is fed between two frames (the events the platform hands
// over before a step, the presses the bot makes during a frame) takes effect
// at the start of the next frame, and that whole frame sees one state. A
// control changes at most once per frame: a press and a release within one
// frame become a press this frame (held during it) and a release the next,
// so `Down` is true for exactly one frame and no quick tap is lost.
//
// Physics steps. Read inside a physics step, `Down` and `Up` report what
// happened since the previous physics step, so each press is seen by exactly
// one step whether a frame runs zero, one or several of them. Presses made
// while game time stands still (time scale 0, a pause screen) are not kept
// for the steps after it resumes.
//
// Unknown names (a control, key or virtual button the mapping does not know)
// read as released and zero, with one log line per name.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/math.h"
#include "engine/core/world.h"

union SDL_Event;

namespace gs {

class InputMap;
struct RawInput;

// How a button or key is read.
enum class ActionEvent {
  Down,   // went down this frame (in a physics step: since the previous step)
  Press,  // is held now
  Up,     // went up this frame (in a physics step: since the previous step)
};

// Where an on-screen control sits, in fractions of the screen measured from
// the lower-left corner [Limit: 0..1 each], so it follows window resizes.
struct TouchArea {
  float x = 0, y = 0, width = 0, height = 0;
  bool operator==(const TouchArea&) const = default;
};

// What the interface draws for a stick: base, knob and whether a finger (or
// the bot) holds it. Screen pixels.
struct StickView {
  Vec2 centre;         // the base of the stick (where the touch began for a floating stick)
  float radius = 0;    // the knob's full travel, pixels
  Vec2 knob;           // knob offset from the centre, pixels, length <= radius
  bool pressed = false;
};

// How a touch handed to the interface moves.
enum class InterfaceTouch { Down, Move, Up };

// What the interface draws for a pad or button. Screen pixels.
struct ControlView {
  Vec2 min;            // lower-left corner
  Vec2 max;            // upper-right corner
  bool pressed = false;
};

class Input final : public WorldSystem {
 public:
  // Reads content/settings/input.json; a broken file is logged and the
  // built-in mapping (the same controls and keys) is used instead.
  explicit Input(World& world);
  ~Input() override;
  Input(const Input&) = delete;
  Input& operator=(const Input&) = delete;

  // The input of the current world (created on first use).
  static Input& current();

  // --- The mapping ---------------------------------------------------------
  // Replaces the mapping from a file; returns "" or what is wrong with it (the
  // old mapping stays). Held controls are released.
  std::string loadMap(const std::string& path);
  void setMap(const InputMap& map);
  const InputMap& map() const;

  // --- The touch-controls kit ----------------------------------------------
  // A 2-D axis: "Joystick" (each component in [-1, 1], length at most 1;
  // y forward, x right) or "Touchpad" (this frame's look movement in degrees,
  // x right, y up), both times the control's sensitivity.
  Vec2 axis(std::string_view control);
  // A kit button ("jump", "fire" ...).
  bool action(std::string_view control, ActionEvent event);
  // The factor an axis is scaled by [Limit: >= 0]; buttons have none.
  float sensitivity(std::string_view control) const;
  void setSensitivity(std::string_view control, float value);

  // --- Keys, virtual buttons, back key --------------------------------------
  // A keyboard key by its name: "Left Shift", "Insert", "Home", "L", "Escape",
  // "Space", "F5" ... (SDL's key names, case-insensitive).
  bool key(std::string_view keyName, ActionEvent event);
  // A virtual button of the mapping: "Flashlight", "Reboot".
  bool button(std::string_view name, ActionEvent event);
  // The device back key: Android's back, Escape on a keyboard, a gamepad's
  // start or back button (as mapped).
  bool backKey(ActionEvent event);

  // --- Feeding ---------------------------------------------------------------
  // Takes one SDL event (keyboard, mouse, finger, game controller, window
  // focus); events of other kinds are ignored. The platform calls this for
  // every event it pumps.
  void handleEvent(const SDL_Event& event);
  // While captured, mouse motion looks around (into "Touchpad") and mouse
  // buttons press their mapped kit buttons; while free, the mouse acts as a
  // finger on the on-screen controls (when the mapping says so). Capture is
  // dropped while the window has no focus and comes back with it.
  void setMouseCaptured(bool captured);
  bool mouseCaptured() const;
  // The interface claims touches that begin on it: a touch (or a free mouse
  // press) starting where this returns true is left to the interface.
  void setTouchFilter(std::function<bool(Vec2 screenPixel)> takenByInterface);
  // Synthetic touches (below) that the interface takes go on to it here, as
  // a finger's window events would: a bot or a test taps an interface
  // button as a player does. Pointer ids are kSyntheticPointerBase and up,
  // apart from the mouse's and real fingers'. Real fingers reach the
  // interface through the window's own events, so they are not repeated.
  static constexpr int kSyntheticPointerBase = 1 << 20;
  void setInterfaceTouches(std::function<void(InterfaceTouch phase, int pointerId, Vec2 screenPixel)> deliver);
  // Lets go of everything held (focus loss does this by itself).
  void releaseAll();

  // --- Touch play ------------------------------------------------------------
  // Whether the game is played by touch, so that the on-screen controls are
  // wanted: from a finger on the screen (synthetic ones included) until a
  // key, a mouse button or movement, or a gamepad is used. The free mouse
  // working the on-screen controls is mouse play.
  bool touchPlay();
  // Keeps touch play on whatever else is used (the autoplay bot plays by
  // touch but also presses number keys).
  void setTouchPlayPinned(bool pinned);

  // --- Synthetic touches (autoplay bot, tests) -------------------------------
  // Each goes through the same touch handling as a player's finger.
  // Presses a kit button with a finger at the centre of its on-screen area.
  void pressAction(std::string_view control);
  void releaseAction(std::string_view control);
  // Holds a finger on a stick so that it reads `value` (length clamped to 1).
  void moveStick(std::string_view control, Vec2 value);
  void releaseStick(std::string_view control);
  // Drags a finger across a pad by `pixels` (the finger stays down).
  void dragPad(std::string_view control, Vec2 pixels);
  void releasePad(std::string_view control);
  // Raw fingers, in screen pixels; ids are the caller's own.
  void touchDown(std::int64_t finger, Vec2 screenPixel);
  void touchMove(std::int64_t finger, Vec2 screenPixel);
  void touchUp(std::int64_t finger, Vec2 screenPixel);

  // --- Recording and replay (input_recording.h) -----------------------------
  // Everything fed from now on is handed to `watch` too, as it is queued; an
  // empty function stops watching.
  void setFeedWatcher(std::function<void(const RawInput&)> watch);
  // Queues input again as it was queued when recorded.
  void feedRecorded(const RawInput& raw);
  // While muted only recorded input is queued: whatever else feeds the
  // input (the window, a bot run again beside a replay) reaches nothing.
  void setFeedMuted(bool muted);
  // Whether touch play was pinned when this frame first looked at input (a
  // bot made in one frame pins it as the next begins).
  bool touchPlayPinnedAtFrameStart() const;
  // Whether the window has focus (the mouse is held only while it has).
  bool windowFocused() const;
  void setWindowFocused(bool focused);

  // --- The on-screen layout, for the interface that draws it -----------------
  void setControlArea(std::string_view control, TouchArea area);
  TouchArea controlArea(std::string_view control) const;
  StickView stickView(std::string_view control);
  ControlView controlView(std::string_view control);

  // --- The frame -------------------------------------------------------------
  // Last in every physics step: marks what that step has seen.
  int order() const override { return 1000000; }
  void physicsStep(float stepSeconds) override;
  // Settles the frame even when nothing read input during it, so every frame
  // has its own edges whoever looks.
  void draw() override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace gs
