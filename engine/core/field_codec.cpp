// Decoders of the engine's own value types.
#include "engine/core/field_codec.h"

#include <cmath>
#include <cstdlib>

#include "engine/core/world.h"

namespace gs {

// Values made in code may hold texts that are not UTF-8, which a plain dump
// refuses with an exception.
std::string dumped(const Json& j) { return j.dump(-1, ' ', false, Json::error_handler_t::replace); }

// The integer 12 and the text "12" give the same id, because a text is returned without the quotes
// that a dump would put around it.
std::string idText(const Json& j) {
  if (j.is_string()) return j.get<std::string>();
  return dumped(j);
}

// Texts and numbers are quoted through dumped(), so a broken text in a value cannot make the error
// message itself throw. The default case takes signed, unsigned and floating-point numbers alike.
std::string jsonKind(const Json& j) {
  switch (j.type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::boolean: return j.get<bool>() ? "true" : "false";
    case Json::value_t::string: return "the text " + dumped(j);
    case Json::value_t::array: return "a list of " + std::to_string(j.size());
    case Json::value_t::object: return "an object";
    default: return "the number " + dumped(j);
  }
}

namespace {
// `out` needs room for maxCount floats. Places past the end of a shorter list keep what the caller
// put there, and a fault at a later item leaves the earlier ones already written, so callers read
// into a local array and copy it only on success.
std::string numbers(const Json& j, std::size_t minCount, std::size_t maxCount, float* out, const char* what) {
  if (!j.is_array() || j.size() < minCount || j.size() > maxCount)
    return std::string("expected ") + what + ", got " + jsonKind(j);
  for (std::size_t i = 0; i < j.size(); ++i) {
    if (!j[i].is_number()) return std::string("expected ") + what + ", item " + std::to_string(i) + " is " + jsonKind(j[i]);
    if (std::string err = numberAs(j[i], out[i]); !err.empty())
      return std::string("expected ") + what + ", item " + std::to_string(i) + ": " + err;
  }
  return "";
}

// Content can be decoded while no world exists; layer names are then looked up in the project's
// settings.
const ProjectSettings& settingsFor() {
  World* w = World::currentOrNull();
  return w ? w->settings() : ProjectSettings::project();
}
}  // namespace

std::string FieldCodec<Vec2>::decode(const Json& j, Vec2& v, LoadContext&) {
  float f[2];
  std::string err = numbers(j, 2, 2, f, "[x, y]");
  if (err.empty()) v = {f[0], f[1]};
  return err;
}

std::string FieldCodec<Vec3>::decode(const Json& j, Vec3& v, LoadContext&) {
  float f[3];
  std::string err = numbers(j, 3, 3, f, "[x, y, z]");
  if (err.empty()) v = {f[0], f[1], f[2]};
  return err;
}

std::string FieldCodec<Quat>::decode(const Json& j, Quat& v, LoadContext&) {
  float f[4] = {0, 0, 0, 1};
  std::string err = numbers(j, 3, 4, f, "Euler degrees [x, y, z] or a quaternion [x, y, z, w]");
  if (!err.empty()) return err;
  // The item count alone picks the form: three numbers are Euler degrees, four a quaternion.
  if (j.size() == 3) {
    v = Quat::euler(f[0], f[1], f[2]);
    return "";
  }
  // Normalised in double: the squares of large float components overflow.
  double m = 0;
  for (float c : f) m += static_cast<double>(c) * c;
  m = std::sqrt(m);
  // [0, 0, 0, 2] has length 2 and becomes [0, 0, 0, 1]. Four zeros have no direction and would
  // divide by zero, so they give the identity.
  v = m > 0 ? Quat{float(f[0] / m), float(f[1] / m), float(f[2] / m), float(f[3] / m)} : Quat::identity();
  return "";
}

std::string FieldCodec<Color>::decode(const Json& j, Color& v, LoadContext&) {
  if (j.is_string()) {
    std::string s = j.get<std::string>();
    // Hex digits only: strtoul alone would also take a sign or spaces.
    if ((s.size() == 7 || s.size() == 9) && s[0] == '#' &&
        s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos) {
      char* end = nullptr;
      unsigned long n = std::strtoul(s.c_str() + 1, &end, 16);
      if (end && *end == '\0') {
        // Six digits carry no alpha: "#ff8000" reads as 0xff8000 and becomes 0xff8000ff, opaque,
        // so both lengths unpack with the same shifts.
        if (s.size() == 7) n = (n << 8) | 0xff;
        v = {((n >> 24) & 0xff) / 255.0f, ((n >> 16) & 0xff) / 255.0f, ((n >> 8) & 0xff) / 255.0f,
             (n & 0xff) / 255.0f};
        return "";
      }
    }
    return "expected a colour \"#rrggbb\" or \"#rrggbbaa\", got " + jsonKind(j);
  }
  // Alpha starts at 1 and stays so when the list has only three numbers.
  float f[4] = {1, 1, 1, 1};
  std::string err = numbers(j, 3, 4, f, "a colour [r, g, b] or [r, g, b, a]");
  if (err.empty()) v = {f[0], f[1], f[2], f[3]};
  return err;
}

std::string FieldCodec<Layer>::decode(const Json& j, Layer& v, LoadContext&) {
  if (j.is_number_integer()) {
    int n = -1;
    // The range is that of the bits in a LayerMask, which shifts by this number. The -1 is never
    // stored, as a failed numberAs returns here.
    if (!numberAs(j, n).empty() || n < 0 || n > 31) return "expected a layer 0..31, got " + jsonKind(j);
    v.value = n;
    return "";
  }
  if (j.is_string()) {
    // A negative result means that no layer has this name; `v` then keeps its old value.
    int n = settingsFor().layerNamed(j.get<std::string>());
    if (n < 0) return "names the layer " + j.dump() + ", which the project settings do not have";
    v.value = n;
    return "";
  }
  return "expected a layer name or number, got " + jsonKind(j);
}

std::string FieldCodec<LayerMask>::decode(const Json& j, LayerMask& v, LoadContext& ctx) {
  if (j.is_number_integer()) {
    // 32 bits, written signed (-1 for every layer) or unsigned (4294967295).
    std::int32_t signedBits = 0;
    std::uint32_t unsignedBits = 0;
    // Signed is tried first. 4294967295 does not fit it, is read as unsigned and cast to -1, which
    // has the same 32 bits.
    if (numberAs(j, signedBits).empty()) v.value = signedBits;
    else if (numberAs(j, unsignedBits).empty()) v.value = static_cast<std::int32_t>(unsignedBits);
    else return "expected a layer mask of 32 bits, got " + jsonKind(j);
    return "";
  }
  if (!j.is_array()) return "expected a layer mask (a number or a list of layers), got " + jsonKind(j);
  // Collected apart from `v`, so a bad entry leaves the field unchanged. An empty list gives 0, a
  // mask containing no layer.
  int mask = 0;
  for (const auto& e : j) {
    Layer l;
    std::string err = FieldCodec<Layer>::decode(e, l, ctx);
    if (!err.empty()) return err;
    // Layers 0 and 3 give 1 | 8 = 9; a layer listed twice changes nothing.
    mask |= 1 << l.value;
  }
  v.value = mask;
  return "";
}

}  // namespace gs
