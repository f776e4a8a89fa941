// The input layer's public face: reading the kit, keys, virtual buttons and
// the back key; the mapping; synthetic touches; the on-screen layout.
// Depends on input_state.h, engine/core (log, paths) and engine/render's Screen.
#include <SDL.h>

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/paths.h"
#include "engine/input/input_state.h"
#include "engine/render/screen.h"

namespace gs {

namespace {

// Answers the game's questions about controls and queues made-up touches, all through the one
// shared Impl. Calls that read control state run sync() first, then turn a name into an index
// through the mapping and use it in arrays laid out in the mapping's order. Touch calls and
// releaseAll() change no control themselves: they push RawInput records. The bot's helpers also
// remember where their fingers are, keyed by layout index, so a later call can continue or lift
// the same touch. At the end of a physics step, press counts are marked as seen, which gives steps
// their own Down and Up.
InputMap startingMap() {
  InputMap map;
  std::string path = contentPath("settings/input.json");
  if (std::string err = InputMap::load(path, map); !err.empty()) {
    log("INPUT: " + err);
    log("INPUT: using the touch controls alone until the mapping is fixed");
    // Returns a fresh mapping instead of `map`, which a failed load may have left partly filled.
    return InputMap::touchOnly();
  }
  return map;
}

// The finite checks turn away NaN and infinity. The slack forgives float rounding where an area
// touches the right or top edge: x + width = 1.00005 passes, 1.001 does not.
bool validArea(const TouchArea& a) {
  constexpr float kSlack = 1e-4f;
  return std::isfinite(a.x) && std::isfinite(a.y) && std::isfinite(a.width) && std::isfinite(a.height) && a.x >= 0 &&
         a.y >= 0 && a.width > 0 && a.height > 0 && a.x + a.width <= 1 + kSlack && a.y + a.height <= 1 + kSlack;
}

}  // namespace

Input::Input(World& world) : impl_(std::make_unique<Impl>(world, startingMap())) {}

// The body runs before impl_ is destroyed, so the controller handles are still there to close.
Input::~Input() {
  for (auto& [id, controller] : impl_->openGamepads) SDL_GameControllerClose(static_cast<SDL_GameController*>(controller));
}

Input& Input::current() { return World::current().system<Input>(); }

// ---------------------------------------------------------------------------
// The mapping.

std::string Input::loadMap(const std::string& path) {
  // Loads into a local map, so a file that fails leaves the mapping in use untouched.
  InputMap map;
  if (std::string err = InputMap::load(path, map); !err.empty()) {
    log("INPUT: " + err);
    return err;
  }
  setMap(map);
  return "";
}

void Input::setMap(const InputMap& map) { impl_->reset(map); }

const InputMap& Input::map() const { return impl_->map; }

// ---------------------------------------------------------------------------
// Reading.

bool Input::Impl::read(ButtonState& b, ActionEvent e) const {
  // A frame may hold no physics step or several, so the frame's own edge flags would miss or
  // repeat a press there. Steps compare running counts instead: with downs 3 and downsSeenByStep 2
  // this step reads Down, and once physicsStep() has marked 3 the next step does not. Several
  // presses since the last step still read as one Down.
  const bool inStep = world.time().inPhysicsStep;
  switch (e) {
    case ActionEvent::Down: return inStep ? b.downs > b.downsSeenByStep : b.wentDown;
    case ActionEvent::Up: return inStep ? b.ups > b.upsSeenByStep : b.wentUp;
    case ActionEvent::Press: return b.held();
  }
  return false;
}

// Always returns false, so a caller can return the result directly as "released". The kind is part
// of the remembered line: one wrong name asked for as an axis and as a stick is logged once for
// each.
bool Input::Impl::reportUnknown(std::string_view what, std::string_view name) {
  std::string line = std::string(what) + " \"" + std::string(name) + "\"";
  if (reported.insert(line).second) log("INPUT: there is no " + line + " in the input map; it reads as released");
  return false;
}

int Input::Impl::scancodeOf(std::string_view keyName) {
  // The copy gives SDL the null-terminated string it needs, which a string_view does not promise.
  std::string name(keyName);
  auto it = scancodeCache.find(name);
  if (it != scancodeCache.end()) return it->second;
  int code = static_cast<int>(SDL_GetScancodeFromName(name.c_str()));
  // Names SDL does not know are cached too, as SDL_SCANCODE_UNKNOWN, so a wrong name read each
  // frame is searched for only once.
  scancodeCache.emplace(name, code);
  return code;
}

Vec2 Input::axis(std::string_view control) {
  Impl& s = *impl_;
  s.sync();
  if (int i = s.map.stickIndex(control); i >= 0) {
    const auto k = static_cast<std::size_t>(i);
    Vec2 v = s.stickValue[k] * s.stickSensitivity[k];
    float m = v.magnitude();
    // Sensitivity may speed a stick up but not push it past full tilt: (0.6, 0.8) at sensitivity 2
    // becomes (1.2, 1.6), length 2, and is scaled back to (0.6, 0.8).
    return m > 1.0f ? v / m : v;
  }
  if (int i = s.map.padIndex(control); i >= 0) {
    const auto k = static_cast<std::size_t>(i);
    // No clamp here: this is an amount of turning, not a tilt, and may be of any size.
    return s.padDegrees[k] * s.padSensitivity[k];
  }
  s.reportUnknown("axis", control);
  return {};
}

bool Input::action(std::string_view control, ActionEvent event) {
  Impl& s = *impl_;
  s.sync();
  int i = s.map.buttonIndex(control);
  if (i < 0) return s.reportUnknown("touch button", control);
  return s.read(s.kitButtons[static_cast<std::size_t>(i)], event);
}

// An unknown name gives 0 without a log line, and so does a button.
float Input::sensitivity(std::string_view control) const {
  const Impl& s = *impl_;
  if (int i = s.map.stickIndex(control); i >= 0) return s.stickSensitivity[static_cast<std::size_t>(i)];
  if (int i = s.map.padIndex(control); i >= 0) return s.padSensitivity[static_cast<std::size_t>(i)];
  return 0.0f;
}

void Input::setSensitivity(std::string_view control, float value) {
  Impl& s = *impl_;
  // Zero is allowed and makes the axis read as zero. Infinity or NaN would spoil each later
  // reading, so the old factor stays.
  if (!std::isfinite(value) || value < 0) {
    logs("INPUT: the sensitivity of \"", control, "\" must be a number of 0 or more, not ", value, "; it stays ",
         sensitivity(control));
    return;
  }
  if (int i = s.map.stickIndex(control); i >= 0) {
    s.stickSensitivity[static_cast<std::size_t>(i)] = value;
  } else if (int j = s.map.padIndex(control); j >= 0) {
    s.padSensitivity[static_cast<std::size_t>(j)] = value;
  } else {
    s.reportUnknown("axis", control);
  }
}

bool Input::key(std::string_view keyName, ActionEvent event) {
  Impl& s = *impl_;
  s.sync();
  int code = s.scancodeOf(keyName);
  // Guards the index into `keys`: SDL's unknown code is 0, the lowest value, and the array's size
  // is the upper bound.
  if (code <= SDL_SCANCODE_UNKNOWN || code >= static_cast<int>(s.keys.size())) {
    std::string line = "INPUT: there is no key named \"" + std::string(keyName) + "\"; it reads as released";
    if (s.reported.insert(line).second) log(line);
    return false;
  }
  return s.read(s.keys[static_cast<std::size_t>(code)], event);
}

bool Input::button(std::string_view name, ActionEvent event) {
  Impl& s = *impl_;
  s.sync();
  int i = s.map.virtualButtonIndex(name);
  if (i < 0) return s.reportUnknown("virtual button", name);
  return s.read(s.virtualButtons[static_cast<std::size_t>(i)], event);
}

bool Input::backKey(ActionEvent event) {
  Impl& s = *impl_;
  s.sync();
  return s.read(s.back, event);
}

// ---------------------------------------------------------------------------
// Feeding.

bool Input::mouseCaptured() const { return impl_->captureWanted && impl_->focused; }

// Stores the wish apart from the focus, so losing focus does not forget it. The wish and the focus
// together decide what SDL is told.
void Input::setMouseCaptured(bool captured) {
  impl_->captureWanted = captured;
  impl_->applyMouseCapture();
}

void Input::Impl::applyMouseCapture() {
  // Without SDL's video subsystem there is no mouse mode to set, so a world run without a window
  // skips the call.
  if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_SetRelativeMouseMode(captureWanted && focused ? SDL_TRUE : SDL_FALSE);
}

void Input::setTouchFilter(std::function<bool(Vec2 screenPixel)> takenByInterface) {
  impl_->touchFilter = std::move(takenByInterface);
}

void Input::setInterfaceTouches(std::function<void(InterfaceTouch, int, Vec2)> deliver) {
  impl_->interfaceTouches = std::move(deliver);
}

void Input::Impl::toInterface(InterfaceTouch phase, const TouchFinger& f, Vec2 at) const {
  if (!interfaceTouches || !isSyntheticFinger(f.device)) return;
  // The bot's fingers and the caller's each get their own run of ids.
  int pointer =
      kSyntheticPointerBase + static_cast<int>(f.id & 0xffff) + (f.device == kCallerFingerDevice ? 0x10000 : 0);
  interfaceTouches(phase, pointer, at);
}

bool Input::touchPlay() {
  impl_->sync();
  // The pin is a separate flag, so removing it falls back to what the devices last used say.
  return impl_->touchPlay || impl_->touchPlayPinned;
}

void Input::setTouchPlayPinned(bool pinned) { impl_->touchPlayPinned = pinned; }

// The release joins the queue like other input, while the bot's records are cleared at once. If
// they stayed, pressAction() would take its button for still held and do nothing.
void Input::releaseAll() {
  RawInput raw;
  raw.kind = RawInput::ReleaseAll;
  raw.source = {InputSource::Key, 0, -1};
  impl_->push(raw);
  // The bot's fingers are lifted too; its next touch starts afresh.
  impl_->syntheticFingers.clear();
  impl_->botStickBase.clear();
}

// ---------------------------------------------------------------------------
// Synthetic touches.

void Input::touchDown(std::int64_t finger, Vec2 screenPixel) {
  RawInput raw;
  raw.kind = RawInput::TouchDown;
  raw.source = {InputSource::Finger, kCallerFingerDevice, finger};
  raw.position = screenPixel;
  impl_->push(raw);
}

void Input::touchMove(std::int64_t finger, Vec2 screenPixel) {
  RawInput raw;
  raw.kind = RawInput::TouchMove;
  raw.source = {InputSource::Finger, kCallerFingerDevice, finger};
  raw.position = screenPixel;
  impl_->push(raw);
}

void Input::touchUp(std::int64_t finger, Vec2 screenPixel) {
  RawInput raw;
  raw.kind = RawInput::TouchUp;
  raw.source = {InputSource::Finger, kCallerFingerDevice, finger};
  raw.position = screenPixel;
  impl_->push(raw);
}

// The bot's fingers: one per control, numbered by its place in the layout.
void Input::Impl::botTouch(int layoutIndex, RawInput::Kind kind, Vec2 screenPixel) {
  Impl& s = *this;
  RawInput raw;
  raw.kind = kind;
  raw.source = {InputSource::Finger, kBotFingerDevice, layoutIndex};
  raw.position = screenPixel;
  s.push(raw);
  if (raw.kind == RawInput::TouchUp) s.syntheticFingers.erase(layoutIndex);
  else s.syntheticFingers[layoutIndex] = screenPixel;
}

void Input::pressAction(std::string_view control) {
  Impl& s = *impl_;
  int i = s.map.buttonIndex(control);
  if (i < 0) {
    s.reportUnknown("touch button", control);
    return;
  }
  if (!s.map.buttons[static_cast<std::size_t>(i)].onScreen) {
    logs("INPUT: the touch button \"", control, "\" has no place on the screen to press");
    return;
  }
  // Buttons come after sticks and pads in the layout: with 1 stick and 1 pad, button 2 has index
  // 4. This must agree with layoutIndex(), as it also names the finger.
  const int index = static_cast<int>(s.map.sticks.size() + s.map.pads.size()) + i;
  // Pressing a button already held by the bot does nothing, so a bot may call this every frame
  // without making new presses.
  if (s.syntheticFingers.count(index)) return;
  const TouchArea& a = s.buttonArea(i);
  s.botTouch(index, RawInput::TouchDown, (s.areaMin(a) + s.areaMax(a)) * 0.5f);
}

void Input::releaseAction(std::string_view control) {
  Impl& s = *impl_;
  int i = s.map.buttonIndex(control);
  if (i < 0) {
    s.reportUnknown("touch button", control);
    return;
  }
  const int index = static_cast<int>(s.map.sticks.size() + s.map.pads.size()) + i;
  auto it = s.syntheticFingers.find(index);
  // The position is passed by value, which matters because botTouch() erases the entry it came
  // from.
  if (it != s.syntheticFingers.end()) s.botTouch(index, RawInput::TouchUp, it->second);
}

void Input::moveStick(std::string_view control, Vec2 value) {
  Impl& s = *impl_;
  int i = s.map.stickIndex(control);
  if (i < 0) {
    s.reportUnknown("stick", control);
    return;
  }
  // A NaN would pass the length check below, as comparisons with it are false, and end up as a
  // finger position.
  if (!std::isfinite(value.x) || !std::isfinite(value.y)) return;
  float m = value.magnitude();
  if (m > 1.0f) value = value / m;
  // The finger lands on a free spot of the stick's area; a floating stick's
  // base then sits there, a fixed one's at the area's centre.
  const TouchArea& a = s.stickArea(i);
  const StickControl& stick = s.map.sticks[static_cast<std::size_t>(i)];
  auto it = s.syntheticFingers.find(i);
  Vec2 base;
  if (it == s.syntheticFingers.end()) {
    Vec2 spot = s.freeSpot(a, false);
    s.botTouch(i, RawInput::TouchDown, spot);
    base = stick.floating ? spot : (s.areaMin(a) + s.areaMax(a)) * 0.5f;
    // The base is kept for as long as the finger is down, so later calls measure from the same
    // point. A value left over after a release does no harm: the next touch overwrites it.
    s.botStickBase[i] = base;
  } else {
    base = s.botStickBase[i];
  }
  // With the base at (200, 150), a radius of 100 pixels and value (0.5, 0), the finger goes to
  // (250, 150). Its place depends on the base alone, so repeating a value does not add up.
  s.botTouch(i, RawInput::TouchMove, base + value * s.stickRadiusPixels(i));
}

void Input::releaseStick(std::string_view control) {
  Impl& s = *impl_;
  int i = s.map.stickIndex(control);
  if (i < 0) {
    s.reportUnknown("stick", control);
    return;
  }
  auto it = s.syntheticFingers.find(i);
  if (it != s.syntheticFingers.end()) s.botTouch(i, RawInput::TouchUp, it->second);
}

void Input::dragPad(std::string_view control, Vec2 pixels) {
  Impl& s = *impl_;
  int i = s.map.padIndex(control);
  if (i < 0) {
    s.reportUnknown("pad", control);
    return;
  }
  if (!std::isfinite(pixels.x) || !std::isfinite(pixels.y)) return;
  const int index = static_cast<int>(s.map.sticks.size()) + i;
  auto it = s.syntheticFingers.find(index);
  Vec2 at;
  if (it == s.syntheticFingers.end()) {
    at = s.freeSpot(s.padArea(i), true);
    s.botTouch(index, RawInput::TouchDown, at);
  } else {
    at = it->second;
  }
  // Unlike a stick, a pad adds movement up: from (900, 300), two drags of (10, 0) end at (920,
  // 300), because botTouch() stores each new position.
  s.botTouch(index, RawInput::TouchMove, at + pixels);
}

void Input::releasePad(std::string_view control) {
  Impl& s = *impl_;
  int i = s.map.padIndex(control);
  if (i < 0) {
    s.reportUnknown("pad", control);
    return;
  }
  const int index = static_cast<int>(s.map.sticks.size()) + i;
  auto it = s.syntheticFingers.find(index);
  if (it != s.syntheticFingers.end()) s.botTouch(index, RawInput::TouchUp, it->second);
}

// ---------------------------------------------------------------------------
// The on-screen layout.

namespace {
// Index of a control in the layout (sticks, then pads, then buttons), -1 if none.
int layoutIndex(const InputMap& m, std::string_view control) {
  if (int i = m.stickIndex(control); i >= 0) return i;
  if (int i = m.padIndex(control); i >= 0) return static_cast<int>(m.sticks.size()) + i;
  if (int i = m.buttonIndex(control); i >= 0) return static_cast<int>(m.sticks.size() + m.pads.size()) + i;
  return -1;
}
}  // namespace

void Input::setControlArea(std::string_view control, TouchArea area) {
  Impl& s = *impl_;
  int i = layoutIndex(s.map, control);
  if (i < 0) {
    s.reportUnknown("touch control", control);
    return;
  }
  if (!validArea(area)) {
    logs("INPUT: the area of \"", control, "\" must lie inside the screen (fractions from 0 to 1, sizes above 0); it stays where it was");
    return;
  }
  s.areas[static_cast<std::size_t>(i)] = area;
  // A button the mapping gave no place has one from now on, and pressAction() stops refusing it.
  if (int b = s.map.buttonIndex(control); b >= 0) s.map.buttons[static_cast<std::size_t>(b)].onScreen = true;
}

// An unknown name gives an area of all zeros, without a log line.
TouchArea Input::controlArea(std::string_view control) const {
  int i = layoutIndex(impl_->map, control);
  return i < 0 ? TouchArea{} : impl_->areas[static_cast<std::size_t>(i)];
}

StickView Input::stickView(std::string_view control) {
  Impl& s = *impl_;
  s.sync();
  StickView view;
  int i = s.map.stickIndex(control);
  if (i < 0) {
    s.reportUnknown("stick", control);
    return view;
  }
  const TouchArea& a = s.stickArea(i);
  view.centre = (s.areaMin(a) + s.areaMax(a)) * 0.5f;
  view.radius = s.stickRadiusPixels(i);
  for (const auto& f : s.fingers)
    if (f.role == TouchFinger::Stick && f.index == i) {
      // A finger on the stick replaces the area's centre with its own base, so the drawn stick
      // moves to where a floating stick was touched.
      view.centre = f.base;
      view.pressed = true;
    }
  // Uses the stick's value before sensitivity, so the knob shows the finger's tilt and not the
  // scaled axis: (0, 0.5) with radius 80 draws it 40 pixels up.
  view.knob = s.stickValue[static_cast<std::size_t>(i)] * view.radius;
  return view;
}

ControlView Input::controlView(std::string_view control) {
  Impl& s = *impl_;
  s.sync();
  ControlView view;
  int i = layoutIndex(s.map, control);
  if (i < 0) {
    s.reportUnknown("touch control", control);
    return view;
  }
  const TouchArea& a = s.areas[static_cast<std::size_t>(i)];
  view.min = s.areaMin(a);
  view.max = s.areaMax(a);
  if (int b = s.map.buttonIndex(control); b >= 0) {
    // Asks the button's state, not the fingers, so a button held by a key or gamepad is drawn
    // pressed too. Sticks and pads below count only fingers.
    view.pressed = s.kitButtons[static_cast<std::size_t>(b)].held();
  } else {
    TouchFinger::Role role = s.map.stickIndex(control) >= 0 ? TouchFinger::Stick : TouchFinger::Pad;
    // Fingers store an index within their own kind, so the sticks that come first in the layout
    // are taken off for a pad.
    int index = role == TouchFinger::Stick ? i : i - static_cast<int>(s.map.sticks.size());
    for (const auto& f : s.fingers) view.pressed = view.pressed || (f.role == role && f.index == index);
  }
  return view;
}

// ---------------------------------------------------------------------------
// The frame.

void Input::Impl::markSeenBySteps() {
  for (ButtonState* b : allStates()) {
    b->downsSeenByStep = b->downs;
    b->upsSeenByStep = b->ups;
  }
}

void Input::draw() {
  impl_->sync();
  // A press on the pause screen is not meant for the game behind it.
  if (impl_->world.time().timeScale <= 0) impl_->markSeenBySteps();
}

// What was applied up to now has been this step's to see; later steps see
// only what comes after.
void Input::physicsStep(float) { impl_->markSeenBySteps(); }

}  // namespace gs
