// The input frame pipeline: at the first look of a frame, the raw input that
// arrived before it is applied in arrival order (each control changing at
// most once, the rest waiting for the next frame), then the look movement of
// the gamepads is added and the sticks' values are settled.
// Depends on input_state.h, engine/render's Screen and SDL's constants.
#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/input/input_state.h"
#include "engine/render/screen.h"

namespace gs {

namespace {

// Scales a vector that is too long back to maxLength and keeps its direction: (30, 40) with a
// limit of 25 becomes (15, 20). The m > 0 test keeps the division away from zero.
Vec2 clampLength(Vec2 v, float maxLength) {
  float m = v.magnitude();
  return m > maxLength && m > 0 ? v * (maxLength / m) : v;
}

bool contains(const std::vector<int>& list, std::int64_t code) {
  return std::find(list.begin(), list.end(), static_cast<int>(code)) != list.end();
}

bool isTrigger(int axis) { return axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT || axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT; }

// A gamepad stick's reading with its rest zone cut out and the rest of the
// travel stretched back to the full range; y forward (SDL's y points down).
Vec2 stickReading(const GamepadState& pad, int axisX, float deadZone) {
  // axisX names the horizontal axis; SDL numbers the vertical axis of the same stick directly
  // after it.
  Vec2 raw{pad.axes[static_cast<std::size_t>(axisX)], -pad.axes[static_cast<std::size_t>(axisX + 1)]};
  float m = raw.magnitude();
  // The zero test matters when deadZone is 0 or less, because the last line divides by m.
  if (m <= deadZone || m == 0) return {};
  // With a dead zone of 0.2, a reading of 0.6 gives (0.6 - 0.2) / 0.8 = 0.5. Corner positions can
  // measure more than 1, hence the cap.
  float stretched = std::min(1.0f, (m - deadZone) / (1.0f - deadZone));
  return raw * (stretched / m);
}

}  // namespace

bool ButtonState::heldBy(const InputSource& s) const {
  return std::find(holders.begin(), holders.end(), s) != holders.end();
}

// Takes over a new map and rebuilds the per-control state to fit it. The state vectors run
// parallel to the map's lists, so one index serves both. Pointers handed out earlier by
// targetsOf() or allStates() must not be used after this.
void Input::Impl::reset(const InputMap& m) {
  map = m;
  // One area per control in the order sticks, pads, buttons; code that indexes this list depends
  // on that order.
  areas.clear();
  for (const auto& s : map.sticks) areas.push_back(s.area);
  for (const auto& p : map.pads) areas.push_back(p.area);
  for (const auto& b : map.buttons) areas.push_back(b.area);
  // Held controls are simply forgotten here: the fresh states carry no wentUp edge for what was
  // down before.
  kitButtons.assign(map.buttons.size(), {});
  virtualButtons.assign(map.virtualButtons.size(), {});
  back = {};
  keys.assign(SDL_NUM_SCANCODES, {});
  stickTouch.assign(map.sticks.size(), {});
  stickValue.assign(map.sticks.size(), {});
  padDegrees.assign(map.pads.size(), {});
  stickSensitivity.clear();
  for (const auto& s : map.sticks) stickSensitivity.push_back(s.sensitivity);
  padSensitivity.clear();
  for (const auto& p : map.pads) padSensitivity.push_back(p.sensitivity);
  fingers.clear();
  queue.clear();
  blocked.clear();
  syntheticFingers.clear();
  // The gamepads stay listed, but with fresh readings and no trigger down.
  for (auto& [id, pad] : gamepads) pad = {};
}

// Queues input and changes no control; the effect comes when sync() runs in a later frame. While
// the feed is muted, only input fed in as recorded gets through.
void Input::Impl::push(RawInput raw) {
  if (feedMuted && !feedingRecorded) return;
  // The stamp lets applyQueue() tell input of earlier frames from input that came during the
  // current one.
  raw.frame = world.time().frameCount;
  queue.push_back(raw);
  if (feedWatcher) feedWatcher(raw);
}

// Does its work once per frame and returns at once on further calls, so readers in the same frame
// see the same state. The steps depend on their order: clearing comes first, the queue then adds
// edges and pad degrees, and the sticks are computed last from the keys and axes it left.
void Input::Impl::sync() {
  const std::uint64_t frame = world.time().frameCount;
  if (frame == appliedFrame) return;
  // Set before applyQueue(), which compares the stamps of queued input with it.
  appliedFrame = frame;
  pinnedAtFrameStart = touchPlayPinned;
  // A new frame starts with no edges and no look movement.
  for (ButtonState* b : allStates()) b->wentDown = b->wentUp = false;
  std::fill(padDegrees.begin(), padDegrees.end(), Vec2{});
  applyQueue();
  addGamepadLook();
  computeSticks();
}

// Applies older input in order and rebuilds the queue from what has to wait. For a tap whose down
// and up both arrive in frame 5, frame 6 applies the down, refuses the up because the button has
// already changed, and frame 7 applies the up.
void Input::Impl::applyQueue() {
  blocked.clear();
  std::vector<RawInput> waiting;
  for (std::size_t i = 0; i < queue.size(); ++i) {
    // Input that arrived during this frame belongs to the next one, and so
    // does everything after it.
    if (queue[i].frame >= appliedFrame) {
      // Copied behind the entries already kept, so the new queue stays in order of arrival.
      waiting.insert(waiting.end(), queue.begin() + static_cast<std::ptrdiff_t>(i), queue.end());
      break;
    }
    // A copy, since inserting the follow-ups below can move the queue's storage.
    const RawInput raw = queue[i];
    bool mustWait = std::find(blocked.begin(), blocked.end(), raw.source) != blocked.end();
    if (!mustWait && !apply(raw)) {
      // The first refusal blocks the source for the rest of this pass; otherwise a later press
      // could overtake the release still waiting.
      mustWait = true;
      blocked.push_back(raw.source);
    }
    if (!followUps.empty()) {
      // Follow-ups go directly behind the entry that made them, so this same loop reaches them
      // before any later input.
      queue.insert(queue.begin() + static_cast<std::ptrdiff_t>(i) + 1, followUps.begin(), followUps.end());
      followUps.clear();
    }
    if (mustWait) {
      // Later input from the same source keeps its order behind this one.
      RawInput kept = raw;
      // Frame 0 marks the entry as old, so the next pass does not mistake it for input of its own
      // frame.
      kept.frame = 0;
      waiting.push_back(kept);
    }
  }
  queue = std::move(waiting);
}

// Which way the player plays, from the input that reaches the game.
void Input::Impl::noteDevice(const RawInput& raw) {
  switch (raw.kind) {
    case RawInput::TouchDown:
      // The mouse can act as a finger under its own device number, and that does not count as
      // touch play.
      touchPlay = raw.source.device != kMouseFingerDevice;
      return;
    case RawInput::SourceDown:
    case RawInput::MouseMotion:
      touchPlay = false;
      return;
    case RawInput::GamepadAxis:
      // A stick at rest still reports its small wobble.
      if (std::fabs(raw.value) > map.gamepad.deadZone) touchPlay = false;
      return;
    default:
      return;
  }
}

// Returns false when a control involved has already changed this frame. The caller then offers the
// same input again next frame, so a refusal must leave the controls, fingers and trigger state as
// they were.
bool Input::Impl::apply(const RawInput& raw) {
  noteDevice(raw);
  switch (raw.kind) {
    case RawInput::SourceDown:
      return pressSource(raw.source, targetsOf(raw.source));
    case RawInput::SourceUp:
      return releaseSource(raw.source);
    case RawInput::TouchDown:
      return touchDown(raw);
    case RawInput::TouchMove:
      touchMove(raw);
      return true;
    case RawInput::TouchUp:
      return touchUp(raw);
    case RawInput::MouseMotion:
      // A negative lookPad means that no pad is tied to the mouse; the motion is then used up
      // without effect.
      if (map.mouse.lookPad >= 0) {
        // Adds up over the frame: two motions of 20 pixels at 0.1 degrees per pixel give 4
        // degrees.
        Vec2 m = raw.movement * map.mouse.degreesPerPixel;
        if (map.mouse.invertY) m.y = -m.y;
        padDegrees[static_cast<std::size_t>(map.mouse.lookPad)] += m;
      }
      return true;
    case RawInput::GamepadAxis: {
      // The index operator creates an entry for a gamepad on its first axis report.
      GamepadState& pad = gamepads[raw.source.device];
      if (isTrigger(raw.axis)) {
        // A trigger presses its buttons past the threshold and lets go below
        // half of it, so a trigger resting near the threshold does not chatter.
        const float threshold = map.gamepad.triggerThreshold;
        bool& down = pad.triggerDown[static_cast<std::size_t>(raw.axis)];
        // With a threshold of 0.5, the trigger goes down at 0.5, stays down at 0.3 and lets go
        // under 0.25.
        bool nowDown = down ? raw.value >= threshold * 0.5f : raw.value >= threshold;
        if (nowDown != down) {
          bool ok = nowDown ? pressSource(raw.source, targetsOf(raw.source)) : releaseSource(raw.source);
          // Leaves before down and the axis value are stored, so the retry sees the same change
          // again.
          if (!ok) return false;
          down = nowDown;
        }
      }
      pad.axes[static_cast<std::size_t>(raw.axis)] = raw.value;
      return true;
    }
    case RawInput::GamepadGone:
    case RawInput::ReleaseAll: {
      // Let go of every source concerned, each in its turn through the queue,
      // so what waits behind an earlier change is let go after it.
      const bool everything = raw.kind == RawInput::ReleaseAll;
      std::vector<InputSource> sources;
      // Collects each source once, even if it holds several controls.
      auto note = [&](const InputSource& s) {
        bool concerned = everything || ((s.kind == InputSource::GamepadButton || s.kind == InputSource::GamepadTrigger) &&
                                        s.device == raw.source.device);
        if (concerned && std::find(sources.begin(), sources.end(), s) == sources.end()) sources.push_back(s);
      };
      for (ButtonState* b : allStates())
        for (const auto& s : b->holders) note(s);
      // Fingers on sticks, pads or the interface hold no button, so the holders alone would miss
      // them.
      for (const auto& f : fingers) note({InputSource::Finger, f.device, f.id});
      // A blocked source may have a press still waiting that no control shows yet. Its release has
      // to queue up behind that press.
      for (const auto& s : blocked) note(s);
      std::vector<RawInput> follow;
      for (const auto& s : sources) {
        RawInput up;
        // A finger has to end through touchUp(), which also frees its stick or pad; other sources
        // only hold buttons.
        up.kind = s.kind == InputSource::Finger ? RawInput::TouchUp : RawInput::SourceUp;
        up.source = s;
        up.frame = 0;
        // The finger's last known position makes the final move in touchUp() one of zero length,
        // so the view does not jump.
        for (const auto& f : fingers)
          if (f.device == s.device && f.id == s.code) up.position = f.position;
        follow.push_back(up);
      }
      if (everything) {
        for (auto& [id, pad] : gamepads) pad = {};
      } else {
        gamepads.erase(raw.source.device);
      }
      // Handed to applyQueue() instead of being applied here, because a release may itself have to
      // wait a frame.
      followUps = std::move(follow);
      return true;
    }
  }
  return true;
}

// Presses all targets or none: the first loop only checks, the second changes. A control that is
// held already takes a further holder without a new edge, so a second key bound to the same button
// does not press it twice.
bool Input::Impl::pressSource(const InputSource& s, const std::vector<ButtonState*>& targets) {
  for (ButtonState* t : targets)
    if (!t->held() && t->changedThisFrame()) return false;
  for (ButtonState* t : targets) {
    // A repeated down from the same source changes nothing, as with a key that repeats while held.
    if (t->heldBy(s)) continue;
    if (!t->held()) {
      t->wentDown = true;
      ++t->downs;
    }
    t->holders.push_back(s);
  }
  return true;
}

// Finds the controls by who holds them, not by the bindings. A control goes up only with its last
// holder, so only that case can be refused; if a key and a mouse button hold it, letting go of the
// key leaves it down.
bool Input::Impl::releaseSource(const InputSource& s) {
  std::vector<ButtonState*> held;
  for (ButtonState* b : allStates())
    if (b->heldBy(s)) held.push_back(b);
  for (ButtonState* b : held)
    if (b->holders.size() == 1 && b->changedThisFrame()) return false;
  for (ButtonState* b : held) {
    b->holders.erase(std::find(b->holders.begin(), b->holders.end(), s));
    if (!b->held()) {
      b->wentUp = true;
      ++b->ups;
    }
  }
  return true;
}

// Gives a new finger one role, which it keeps until it lifts. A second down for a known finger
// counts as a move.
bool Input::Impl::touchDown(const RawInput& raw) {
  const InputSource& s = raw.source;
  for (const auto& f : fingers)
    if (f.device == s.device && f.id == s.code) {
      touchMove(raw);
      return true;
    }
  TouchFinger f;
  f.device = s.device;
  f.id = s.code;
  f.position = raw.position;
  const Vec2 p = raw.position;
  // A stick or pad serves one finger at a time; a further finger there is tried on the controls
  // that follow.
  auto taken = [&](TouchFinger::Role role, int index) {
    for (const auto& o : fingers)
      if (o.role == role && o.index == index) return true;
    return false;
  };
  // The interface first, then buttons, sticks and pads: a button drawn on
  // the look pad takes the touch.
  if (touchFilter && touchFilter(p)) {
    f.role = TouchFinger::Interface;
    fingers.push_back(f);
    toInterface(InterfaceTouch::Down, f, p);
    return true;
  }
  for (std::size_t i = 0; i < map.buttons.size() && f.role == TouchFinger::None; ++i) {
    if (!map.buttons[i].onScreen || !inArea(buttonArea(static_cast<int>(i)), p)) continue;
    // Refused before the finger is listed, so the retry starts over as a new touch.
    if (!pressSource(s, {&kitButtons[i]})) return false;
    f.role = TouchFinger::Button;
    f.index = static_cast<int>(i);
  }
  for (std::size_t i = 0; i < map.sticks.size() && f.role == TouchFinger::None; ++i) {
    const int stick = static_cast<int>(i);
    if (!inArea(stickArea(stick), p) || taken(TouchFinger::Stick, stick)) continue;
    f.role = TouchFinger::Stick;
    f.index = stick;
    // A floating stick is centred where the finger lands and starts at zero; a fixed one is
    // centred in its area, so an off-centre touch deflects it at once.
    f.base = map.sticks[i].floating ? p : (areaMin(stickArea(stick)) + areaMax(stickArea(stick))) * 0.5f;
  }
  for (std::size_t i = 0; i < map.pads.size() && f.role == TouchFinger::None; ++i) {
    const int pad = static_cast<int>(i);
    if (!inArea(padArea(pad), p) || taken(TouchFinger::Pad, pad)) continue;
    f.role = TouchFinger::Pad;
    f.index = pad;
  }
  // A finger that hit nothing is listed too, with no role; sliding onto a control later does not
  // operate it.
  fingers.push_back(f);
  // Must follow the push_back, since touchMove() looks the finger up in the list.
  if (f.role == TouchFinger::Stick) touchMove(raw);
  return true;
}

void Input::Impl::touchMove(const RawInput& raw) {
  for (auto& f : fingers) {
    if (f.device != raw.source.device || f.id != raw.source.code) continue;
    const auto i = static_cast<std::size_t>(f.index);
    if (f.role == TouchFinger::Interface && f.position != raw.position) {
      toInterface(InterfaceTouch::Move, f, raw.position);
    } else if (f.role == TouchFinger::Stick) {
      float radius = stickRadiusPixels(f.index);
      // Gives a length from 0 to 1: with a radius of 100 pixels, 50 to the right is (0.5, 0) and
      // 200 to the right is (1, 0).
      stickTouch[i] = radius > 0 ? clampLength(raw.position - f.base, radius) / radius : Vec2{};
    } else if (f.role == TouchFinger::Pad) {
      float h = static_cast<float>(std::max(1, Screen::height()));
      // Depends on the share of the screen height travelled: at 36 degrees per height, 108 of 1080
      // pixels turn 3.6 degrees.
      padDegrees[i] += (raw.position - f.position) * (map.pads[i].degreesPerScreenHeight / h);
    }
    // Stored last, because the pad branch needs the previous position for its difference.
    f.position = raw.position;
    return;
  }
}

bool Input::Impl::touchUp(const RawInput& raw) {
  auto it = std::find_if(fingers.begin(), fingers.end(),
                         [&](const TouchFinger& f) { return f.device == raw.source.device && f.id == raw.source.code; });
  if (it == fingers.end()) return true;
  // The one step that can be refused comes first, before the finger is moved or removed.
  if (it->role == TouchFinger::Button && !releaseSource(raw.source)) return false;
  // Counts the travel between the last move and the lift.
  touchMove(raw);
  if (it->role == TouchFinger::Interface) toInterface(InterfaceTouch::Up, *it, raw.position);
  if (it->role == TouchFinger::Stick) stickTouch[static_cast<std::size_t>(it->index)] = {};
  fingers.erase(it);
  return true;
}

void Input::Impl::addGamepadLook() {
  const GamepadSettings& g = map.gamepad;
  if (g.look < 0 || g.lookStickAxisX < 0) return;
  // Unscaled time keeps the turning speed the same when game time is slowed or stopped.
  const float seconds = world.time().unscaledDeltaTime;
  for (const auto& [id, pad] : gamepads) {
    // At 180 degrees per second, a fully tilted stick adds 3 degrees in a frame of 1/60 second.
    Vec2 v = stickReading(pad, g.lookStickAxisX, g.deadZone) * (g.lookDegreesPerSecond * seconds);
    if (g.invertY) v.y = -v.y;
    padDegrees[static_cast<std::size_t>(g.look)] += v;
  }
}

void Input::Impl::computeSticks() {
  const KeyboardStick& ks = map.keyboardStick;
  auto anyHeld = [&](const std::vector<int>& codes) {
    for (int c : codes)
      if (keys[static_cast<std::size_t>(c)].held()) return true;
    return false;
  };
  for (std::size_t i = 0; i < map.sticks.size(); ++i) {
    // The source pushed furthest wins; adding them up would cross the walk
    // and run bands in ways no single source meant.
    Vec2 best;
    auto offer = [&](Vec2 v) {
      // Strictly greater, so on a tie the earlier offer stays: touch, then keyboard, then
      // gamepads.
      if (v.sqrMagnitude() > best.sqrMagnitude()) best = v;
    };
    for (const auto& f : fingers)
      if (f.role == TouchFinger::Stick && f.index == static_cast<int>(i)) offer(stickTouch[i]);
    if (ks.stick == static_cast<int>(i)) {
      // Opposite keys held together cancel out to 0.
      Vec2 dir{(anyHeld(ks.right) ? 1.0f : 0.0f) - (anyHeld(ks.left) ? 1.0f : 0.0f),
               (anyHeld(ks.up) ? 1.0f : 0.0f) - (anyHeld(ks.down) ? 1.0f : 0.0f)};
      if (dir.sqrMagnitude() > 0) {
        // The run keys invert the default: with alwaysRun set, holding one makes the player walk.
        bool run = ks.alwaysRun != anyHeld(ks.run);
        // Dividing by the length keeps diagonals no faster: up and right at a walk length of 0.5
        // give about (0.35, 0.35).
        offer(dir / dir.magnitude() * (run ? ks.runLength : ks.walkLength));
      }
    }
    if (map.gamepad.move == static_cast<int>(i) && map.gamepad.moveStickAxisX >= 0)
      for (const auto& [id, pad] : gamepads) offer(stickReading(pad, map.gamepad.moveStickAxisX, map.gamepad.deadZone));
    stickValue[i] = best;
  }
}

// Lists the controls a source operates: a key's own state plus each button bound to it. Fingers
// get none, because touchDown() picks their button by position. The pointers lead into the state
// vectors and hold only until those are rebuilt.
std::vector<ButtonState*> Input::Impl::targetsOf(const InputSource& s) {
  std::vector<ButtonState*> out;
  auto bound = [&](const InputBinding& b) {
    switch (s.kind) {
      case InputSource::Key: return contains(b.keys, s.code);
      case InputSource::MouseButton: return contains(b.mouseButtons, s.code);
      case InputSource::GamepadButton: return contains(b.gamepadButtons, s.code);
      case InputSource::GamepadTrigger: return contains(b.gamepadTriggers, s.code);
      case InputSource::Finger: return false;
    }
    return false;
  };
  if (s.kind == InputSource::Key && s.code >= 0 && s.code < static_cast<std::int64_t>(keys.size()))
    out.push_back(&keys[static_cast<std::size_t>(s.code)]);
  for (std::size_t i = 0; i < map.buttons.size(); ++i)
    if (bound(map.buttons[i].binding)) out.push_back(&kitButtons[i]);
  for (std::size_t i = 0; i < map.virtualButtons.size(); ++i)
    if (bound(map.virtualButtons[i].binding)) out.push_back(&virtualButtons[i]);
  if (bound(map.backKey)) out.push_back(&back);
  return out;
}

std::vector<ButtonState*> Input::Impl::allStates() {
  std::vector<ButtonState*> out;
  out.reserve(kitButtons.size() + virtualButtons.size() + keys.size() + 1);
  for (auto& b : kitButtons) out.push_back(&b);
  for (auto& b : virtualButtons) out.push_back(&b);
  out.push_back(&back);
  for (auto& b : keys) out.push_back(&b);
  return out;
}

Vec2 Input::Impl::areaMin(const TouchArea& a) const {
  return {a.x * static_cast<float>(Screen::width()), a.y * static_cast<float>(Screen::height())};
}

Vec2 Input::Impl::areaMax(const TouchArea& a) const {
  return {(a.x + a.width) * static_cast<float>(Screen::width()), (a.y + a.height) * static_cast<float>(Screen::height())};
}

// The far edges are excluded, so where two areas share an edge, a point on it belongs to just one.
bool Input::Impl::inArea(const TouchArea& a, Vec2 p) const {
  Vec2 lo = areaMin(a), hi = areaMax(a);
  return p.x >= lo.x && p.x < hi.x && p.y >= lo.y && p.y < hi.y;
}

float Input::Impl::stickRadiusPixels(int stick) const {
  return map.sticks[static_cast<std::size_t>(stick)].radius * static_cast<float>(Screen::height());
}

// Looks for a point in the area where a new touch would reach the stick or pad itself. It repeats
// the precedence of touchDown(), so a change to the order there has to be made here too.
Vec2 Input::Impl::freeSpot(const TouchArea& a, bool isPad) const {
  Vec2 lo = areaMin(a), hi = areaMax(a);
  Vec2 centre = (lo + hi) * 0.5f;
  auto free = [&](Vec2 p) {
    if (touchFilter && touchFilter(p)) return false;
    for (std::size_t i = 0; i < map.buttons.size(); ++i)
      if (map.buttons[i].onScreen && inArea(buttonArea(static_cast<int>(i)), p)) return false;
    // Only pads have to avoid the sticks, which are tried before them.
    if (isPad)
      for (std::size_t i = 0; i < map.sticks.size(); ++i)
        if (inArea(stickArea(static_cast<int>(i)), p)) return false;
    return true;
  };
  if (free(centre)) return centre;
  constexpr int kGrid = 7;
  for (int gy = 0; gy < kGrid; ++gy)
    for (int gx = 0; gx < kGrid; ++gx) {
      // Tests the middles of a 7 by 7 grid: an area 700 pixels wide is tried at 50, 150 and so on
      // up to 650.
      Vec2 p{lo.x + (hi.x - lo.x) * (static_cast<float>(gx) + 0.5f) / kGrid,
             lo.y + (hi.y - lo.y) * (static_cast<float>(gy) + 0.5f) / kGrid};
      if (free(p)) return p;
    }
  // With no free point found, the centre is returned although something covers it.
  return centre;
}

}  // namespace gs
