// Reading and checking the input mapping file (see input_map.h for its shape).
#include "engine/input/input_map.h"

#include <SDL.h>

#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <nlohmann/json.hpp>

#include "engine/core/json_file.h"
#include "engine/core/paths.h"

namespace gs {

namespace {

using Json = nlohmann::ordered_json;

// Uses %g so that limits read naturally in messages: 0.05 rather than 0.050000.
std::string shortText(float x) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", static_cast<double>(x));
  return buf;
}

// One message per failure; `where` is the dotted path of the entry at fault.
struct Reader {
  std::string file;
  // Holds the first failure and stays empty while there is none; later failures do not replace it.
  std::string error;

  // Returns false so that a check can report and leave in one statement, and so that chains of
  // checks joined with || stop at the first failure.
  bool fail(const std::string& where, const std::string& what) {
    if (error.empty()) error = "input map " + file + ": " + where + ": " + what;
    return false;
  }

  // The same for parse(), which returns the message itself instead of a bool.
  std::string failed(const std::string& where, const std::string& what) {
    fail(where, what);
    return error;
  }

  // Checks that the value is an object, which the readers below rely on when they look up entries,
  // and then refuses unknown names. A misspelt setting is thus reported instead of being silently
  // ignored.
  bool onlyKeys(const Json& j, const std::string& where, std::initializer_list<std::string_view> known) {
    if (!j.is_object()) return fail(where, "must be an object");
    for (auto it = j.begin(); it != j.end(); ++it) {
      bool ok = false;
      for (auto k : known) ok = ok || it.key() == k;
      if (!ok) {
        std::string list;
        for (auto k : known) list += (list.empty() ? "" : ", ") + std::string(k);
        return fail(where, "unknown entry \"" + it.key() + "\" (expected " + list + ")");
      }
    }
    return true;
  }

  // Reads an optional number. A missing entry succeeds and leaves out untouched, so the default
  // already in it stands. loOpen shuts out the lower limit itself; the upper limit is allowed.
  bool number(const Json& j, const char* key, const std::string& where, float lo, float hi, bool loOpen,
              float& out) {
    if (!j.contains(key)) return true;
    const Json& v = j[key];
    std::string at = where + "." + key;
    if (!v.is_number()) return fail(at, "must be a number");
    float x = v.get<float>();
    bool low = loOpen ? x > lo : x >= lo;
    // An infinite hi means no upper limit, but the value itself still has to be finite.
    if (!std::isfinite(x) || !low || x > hi) {
      // Limits 0 (open) and 1 read as "above 0 to 1"; without an upper limit it becomes "above 0
      // up".
      std::string range = (loOpen ? "above " : "from ") + shortText(lo) +
                          (std::isinf(hi) ? std::string(" up") : " to " + shortText(hi));
      return fail(at, "must be a number " + range + ", not " + v.dump());
    }
    out = x;
    return true;
  }

  bool flag(const Json& j, const char* key, const std::string& where, bool& out) {
    if (!j.contains(key)) return true;
    if (!j[key].is_boolean()) return fail(where + "." + key, "must be true or false");
    out = j[key].get<bool>();
    return true;
  }

  // Unlike number() and flag(), a missing entry empties the list instead of keeping what was
  // there.
  bool names(const Json& j, const char* key, const std::string& where, std::vector<std::string>& out) {
    out.clear();
    if (!j.contains(key)) return true;
    const Json& v = j[key];
    std::string at = where + "." + key;
    if (!v.is_array()) return fail(at, "must be a list of names");
    for (const auto& n : v) {
      if (!n.is_string()) return fail(at, "must be a list of names");
      out.push_back(n.get<std::string>());
    }
    return true;
  }

  // Turns key names into SDL scancodes, the numbers by which the input code indexes its key
  // states. The codes are appended to out, which is not cleared first.
  bool keys(const Json& j, const char* key, const std::string& where, std::vector<int>& out) {
    std::vector<std::string> list;
    if (!names(j, key, where, list)) return false;
    for (const auto& n : list) {
      SDL_Scancode code = SDL_GetScancodeFromName(n.c_str());
      if (code == SDL_SCANCODE_UNKNOWN)
        return fail(where + "." + key, "unknown key name \"" + n + "\" (SDL key names such as \"Left Shift\", \"Space\", \"W\")");
      out.push_back(static_cast<int>(code));
    }
    return true;
  }

  // The caller must have made sure that "area" exists, since looking up a missing key in a
  // constant JSON object is not allowed.
  bool area(const Json& j, const std::string& where, TouchArea& out) {
    std::string at = where + ".area";
    const Json& v = j["area"];
    if (!v.is_array() || v.size() != 4) return fail(at, "must be [x, y, width, height] in fractions of the screen");
    float f[4];
    for (std::size_t i = 0; i < 4; ++i) {
      if (!v[i].is_number()) return fail(at, "must be [x, y, width, height] in fractions of the screen");
      f[i] = v[i].get<float>();
    }
    // Fractions such as 0.7 and 0.3 are not exact as floats, so an area meant to end at the
    // screen's edge could add up to slightly more than 1.
    constexpr float kSlack = 1e-4f;
    bool inside = f[0] >= 0 && f[1] >= 0 && f[2] > 0 && f[3] > 0 && f[0] + f[2] <= 1 + kSlack &&
                  f[1] + f[3] <= 1 + kSlack;
    if (!inside) return fail(at, "must lie inside the screen (each of x, y, x + width, y + height from 0 to 1, sizes above 0), not " + v.dump());
    out = {f[0], f[1], f[2], f[3]};
    return true;
  }

  // Fills one binding from its key, mouse and gamepad lists, each of them optional. It starts from
  // an empty binding because the codes are appended.
  bool binding(const Json& j, const std::string& where, InputBinding& out) {
    out = {};
    if (!keys(j, "keys", where, out.keys)) return false;
    std::vector<std::string> list;
    if (!names(j, "mouse", where, list)) return false;
    for (const auto& n : list) {
      int b = mouseButtonNamed(n);
      if (b < 0) return fail(where + ".mouse", "unknown mouse button \"" + n + "\" (left, middle, right, x1, x2)");
      out.mouseButtons.push_back(b);
    }
    if (!names(j, "gamepad", where, list)) return false;
    for (const auto& n : list) {
      // SDL treats the triggers as axes, not buttons, so they get their own list; the button
      // lookup further down would not find them.
      if (n == "lefttrigger" || n == "righttrigger") {
        out.gamepadTriggers.push_back(SDL_GameControllerGetAxisFromString(n.c_str()));
        continue;
      }
      SDL_GameControllerButton b = SDL_GameControllerGetButtonFromString(n.c_str());
      if (b == SDL_CONTROLLER_BUTTON_INVALID)
        return fail(where + ".gamepad", "unknown gamepad button \"" + n + "\" (a, b, x, y, back, start, leftshoulder, dpup, lefttrigger ...)");
      out.gamepadButtons.push_back(static_cast<int>(b));
    }
    return true;
  }

  // Returns -1 for an unknown name, which binding() turns into the error.
  static int mouseButtonNamed(std::string_view n) {
    if (n == "left") return SDL_BUTTON_LEFT;
    if (n == "middle") return SDL_BUTTON_MIDDLE;
    if (n == "right") return SDL_BUTTON_RIGHT;
    if (n == "x1") return SDL_BUTTON_X1;
    if (n == "x2") return SDL_BUTTON_X2;
    return -1;
  }

  // A control named elsewhere in the file must exist, in the right list.
  template <class Find>
  bool reference(const Json& j, const char* key, const std::string& where, const char* kind, Find find, int& out) {
    if (!j.contains(key)) return true;
    std::string at = where + "." + key;
    if (!j[key].is_string()) return fail(at, std::string("must name one of the ") + kind);
    out = find(j[key].get<std::string>());
    if (out < 0) return fail(at, "no " + std::string(kind) + " named \"" + j[key].get<std::string>() + "\"");
    return true;
  }

  // Stores only the horizontal axis; the vertical one is taken as the next number when the stick
  // is read.
  bool stickAxis(const Json& j, const char* key, const std::string& where, int& out) {
    if (!j.contains(key)) return true;
    const Json& v = j[key];
    if (v == "left") out = SDL_CONTROLLER_AXIS_LEFTX;
    else if (v == "right") out = SDL_CONTROLLER_AXIS_RIGHTX;
    else return fail(where + "." + key, "must be \"left\" or \"right\"");
    return true;
  }
};

// Virtual buttons are not looked at, so one of them may share its name with a stick, pad or
// button.
bool nameTaken(const InputMap& m, const std::string& name) {
  return m.stickIndex(name) >= 0 || m.padIndex(name) >= 0 || m.buttonIndex(name) >= 0;
}

}  // namespace

// Returns an empty string on success and the message otherwise, as parse() does.
std::string InputMap::load(const std::string& path, InputMap& out) {
  auto text = readFile(path);
  if (!text) return "input map " + path + ": cannot be read";
  return parse(*text, path, out);
}

// Checks the whole text and stops at the first error. The result is built in a local map and moved
// to out only at the end, so a failed load leaves the caller's map as it was.
std::string InputMap::parse(std::string_view text, const std::string& file, InputMap& out) {
  Reader r{file, {}};
  Json j;
  if (std::string err = parseJson(text, file, j); !err.empty()) return "input map " + err;
  if (!r.onlyKeys(j, "the file", {"sticks", "pads", "buttons", "virtualButtons", "backKey", "keyboardStick", "mouse", "gamepad"}))
    return r.error;
  InputMap m;

  // On-screen controls. Names are unique across sticks, pads and buttons.
  auto section = [&](const char* key) -> const Json& {
    // Static because section() returns a reference, which has to stay valid after the call. An
    // absent section thus reads as an empty one.
    static const Json empty = Json::object();
    return j.contains(key) ? j[key] : empty;
  };
  auto unique = [&](const std::string& where, const std::string& name) {
    // Looks only at controls added so far, so each one must be checked before its own push_back.
    return !nameTaken(m, name) || r.fail(where, "the name \"" + name + "\" is used twice");
  };
  const Json& sticks = section("sticks");
  if (!sticks.is_object()) return r.failed("sticks", "must be an object of named sticks");
  // The ordered JSON type keeps the order of the file, and that order becomes the index used for
  // the control's state.
  for (auto& [name, s] : sticks.items()) {
    std::string at = "sticks." + name;
    StickControl c;
    c.name = name;
    // The object check in onlyKeys() has to come before the contains() and area() calls below.
    if (!unique(at, name) || !r.onlyKeys(s, at, {"area", "radius", "floating", "sensitivity"})) return r.error;
    if (!s.contains("area")) return r.failed(at, "needs an \"area\"");
    // The radius must be above 0 and at most 1, while a sensitivity of 0 is accepted.
    if (!r.area(s, at, c.area) || !r.number(s, "radius", at, 0, 1, true, c.radius) ||
        !r.flag(s, "floating", at, c.floating) || !r.number(s, "sensitivity", at, 0, kInfinity, false, c.sensitivity))
      return r.error;
    m.sticks.push_back(c);
  }
  const Json& pads = section("pads");
  if (!pads.is_object()) return r.failed("pads", "must be an object of named pads");
  for (auto& [name, p] : pads.items()) {
    std::string at = "pads." + name;
    PadControl c;
    c.name = name;
    if (!unique(at, name) || !r.onlyKeys(p, at, {"area", "degreesPerScreenHeight", "sensitivity"})) return r.error;
    if (!p.contains("area")) return r.failed(at, "needs an \"area\"");
    if (!r.area(p, at, c.area) || !r.number(p, "degreesPerScreenHeight", at, 0, kInfinity, true, c.degreesPerScreenHeight) ||
        !r.number(p, "sensitivity", at, 0, kInfinity, false, c.sensitivity))
      return r.error;
    m.pads.push_back(c);
  }
  const Json& buttons = section("buttons");
  if (!buttons.is_object()) return r.failed("buttons", "must be an object of named buttons");
  // Order matters for buttons that overlap: touchDown() takes the first one hit, so the one listed
  // earlier in the file wins.
  for (auto& [name, b] : buttons.items()) {
    std::string at = "buttons." + name;
    ButtonControl c;
    c.name = name;
    if (!unique(at, name) || !r.onlyKeys(b, at, {"area", "keys", "mouse", "gamepad"})) return r.error;
    // The area is optional here, unlike for sticks and pads. A button without one stays off the
    // screen, is skipped by the touch tests and works through its bindings alone.
    if (b.contains("area")) {
      if (!r.area(b, at, c.area)) return r.error;
      c.onScreen = true;
    }
    if (!r.binding(b, at, c.binding)) return r.error;
    m.buttons.push_back(c);
  }
  const Json& virtualButtons = section("virtualButtons");
  if (!virtualButtons.is_object()) return r.failed("virtualButtons", "must be an object of named buttons");
  // Virtual buttons have no area and skip the check for unique names.
  for (auto& [name, b] : virtualButtons.items()) {
    std::string at = "virtualButtons." + name;
    VirtualButton v;
    v.name = name;
    if (!r.onlyKeys(b, at, {"keys", "mouse", "gamepad"}) || !r.binding(b, at, v.binding)) return r.error;
    m.virtualButtons.push_back(v);
  }
  // Without this entry, the back key keeps what a new InputMap holds.
  if (j.contains("backKey")) {
    if (!r.onlyKeys(j["backKey"], "backKey", {"keys", "mouse", "gamepad"}) || !r.binding(j["backKey"], "backKey", m.backKey))
      return r.error;
  }

  // Keyboard, mouse and gamepad settings, which refer to the controls above.
  auto stickNamed = [&](const std::string& n) { return m.stickIndex(n); };
  auto padNamed = [&](const std::string& n) { return m.padIndex(n); };
  if (j.contains("keyboardStick")) {
    const Json& k = j["keyboardStick"];
    KeyboardStick& ks = m.keyboardStick;
    const std::string at = "keyboardStick";
    // The chain runs from left to right and stops at the first failure, so onlyKeys() has
    // confirmed the object before the other readers use it. Entries that are left out keep their
    // defaults.
    if (!r.onlyKeys(k, at, {"stick", "up", "down", "left", "right", "walkLength", "runLength", "runKeys", "alwaysRun"}) ||
        !r.reference(k, "stick", at, "sticks", stickNamed, ks.stick) || !r.keys(k, "up", at, ks.up) ||
        !r.keys(k, "down", at, ks.down) || !r.keys(k, "left", at, ks.left) || !r.keys(k, "right", at, ks.right) ||
        !r.keys(k, "runKeys", at, ks.run) || !r.number(k, "walkLength", at, 0, 1, true, ks.walkLength) ||
        !r.number(k, "runLength", at, 0, 1, true, ks.runLength) || !r.flag(k, "alwaysRun", at, ks.alwaysRun))
      return r.error;
  }
  if (j.contains("mouse")) {
    const Json& k = j["mouse"];
    MouseSettings& ms = m.mouse;
    // lookPad becomes an index into the pads read above; mouse motion adds its degrees to that
    // pad.
    if (!r.onlyKeys(k, "mouse", {"lookPad", "degreesPerPixel", "invertY", "actsAsTouch"}) ||
        !r.reference(k, "lookPad", "mouse", "pads", padNamed, ms.lookPad) ||
        !r.number(k, "degreesPerPixel", "mouse", 0, kInfinity, true, ms.degreesPerPixel) ||
        !r.flag(k, "invertY", "mouse", ms.invertY) || !r.flag(k, "actsAsTouch", "mouse", ms.actsAsTouch))
      return r.error;
  }
  if (j.contains("gamepad")) {
    const Json& k = j["gamepad"];
    GamepadSettings& gs = m.gamepad;
    const std::string at = "gamepad";
    // The limits protect the input code. A dead zone of at most 0.9 keeps the divisor 1 - deadZone
    // at 0.1 or more, and a threshold of at least 0.05 keeps the release point, half of it, above
    // 0, so a trigger at rest does let go.
    if (!r.onlyKeys(k, at, {"moveStick", "move", "lookStick", "look", "lookDegreesPerSecond", "invertY", "deadZone", "triggerThreshold"}) ||
        !r.stickAxis(k, "moveStick", at, gs.moveStickAxisX) || !r.reference(k, "move", at, "sticks", stickNamed, gs.move) ||
        !r.stickAxis(k, "lookStick", at, gs.lookStickAxisX) || !r.reference(k, "look", at, "pads", padNamed, gs.look) ||
        !r.number(k, "lookDegreesPerSecond", at, 0, kInfinity, true, gs.lookDegreesPerSecond) ||
        !r.flag(k, "invertY", at, gs.invertY) || !r.number(k, "deadZone", at, 0, 0.9f, false, gs.deadZone) ||
        !r.number(k, "triggerThreshold", at, 0.05f, 1, false, gs.triggerThreshold))
      return r.error;
    // Compares whether each of the two is set. A gamepad stick without a target, or a target
    // without a gamepad stick, is an error instead of a setting without effect.
    if ((gs.moveStickAxisX >= 0) != (gs.move >= 0))
      return r.failed(at, "\"moveStick\" and \"move\" go together");
    if ((gs.lookStickAxisX >= 0) != (gs.look >= 0))
      return r.failed(at, "\"lookStick\" and \"look\" go together");
    // The first test is needed because two unset sticks hold equal values as well.
    if (gs.moveStickAxisX >= 0 && gs.moveStickAxisX == gs.lookStickAxisX)
      return r.failed(at, "one gamepad stick cannot both move and look");
  }
  // Reached only after the checks have passed; m is not used again.
  out = std::move(m);
  return "";
}

// Builds a map in code, without a file. The checks in parse() do not run on it, so names must be
// kept unique and areas inside the screen by hand.
InputMap InputMap::touchOnly() {
  InputMap m;
  // The values are given by position, so they have to follow the order of the members in the
  // control types. The stick's area ends at 0.4 of the width, where the pad's begins.
  m.sticks.push_back({"Joystick", {0.0f, 0.0f, 0.4f, 0.65f}, 0.13f, true, 1.0f});
  m.pads.push_back({"Touchpad", {0.4f, 0.0f, 0.6f, 1.0f}, 36.0f, 5.0f});
  // The kit's buttons on the right, where the thumb that looks around rests.
  struct Spot {
    const char* name;
    TouchArea area;
  };
  // These areas lie inside the pad's. That works because touchDown() tries buttons before pads: a
  // touch on one presses it, and a touch beside it looks around.
  const Spot spots[] = {
      {"fire", {0.84f, 0.22f, 0.13f, 0.2f}},   {"zoom", {0.7f, 0.1f, 0.1f, 0.16f}},
      {"reload", {0.86f, 0.5f, 0.1f, 0.16f}},  {"jump", {0.72f, 0.3f, 0.1f, 0.16f}},
      {"crouch", {0.58f, 0.05f, 0.1f, 0.16f}}, {"change", {0.86f, 0.72f, 0.1f, 0.16f}},
  };
  // The empty binding leaves these buttons to touch alone.
  for (const auto& s : spots) m.buttons.push_back({s.name, true, s.area, {}});
  // Escape serves keyboards; the second code is the one SDL reports for the back button on
  // Android.
  m.backKey.keys = {SDL_SCANCODE_ESCAPE, SDL_SCANCODE_AC_BACK};
  // An index, not a name: 0 is the pad added above, so it must change if another pad is put in
  // front.
  m.mouse.lookPad = 0;
  return m;
}

// Exact comparison, so upper and lower case differ. The index stays right only while the list
// keeps its order. The -1 for an unknown name is what reference() and nameTaken() test for.
int InputMap::stickIndex(std::string_view name) const {
  for (std::size_t i = 0; i < sticks.size(); ++i)
    if (sticks[i].name == name) return static_cast<int>(i);
  return -1;
}

int InputMap::padIndex(std::string_view name) const {
  for (std::size_t i = 0; i < pads.size(); ++i)
    if (pads[i].name == name) return static_cast<int>(i);
  return -1;
}

int InputMap::buttonIndex(std::string_view name) const {
  for (std::size_t i = 0; i < buttons.size(); ++i)
    if (buttons[i].name == name) return static_cast<int>(i);
  return -1;
}

// Searches the virtual buttons alone; its indices are separate from those of buttonIndex() and
// must not be mixed with them.
int InputMap::virtualButtonIndex(std::string_view name) const {
  for (std::size_t i = 0; i < virtualButtons.size(); ++i)
    if (virtualButtons[i].name == name) return static_cast<int>(i);
  return -1;
}

}  // namespace gs
