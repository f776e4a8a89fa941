// Decoders of the engine's own value types.
#include "engine/core/field_codec.h"

#include <cstdlib>

#include "engine/core/world.h"

namespace gs {

// Decodes JSON into vectors, rotations, colours, layers and layer masks, returning an empty string
// or a description of the mismatch. Number lists go through numbers into a local array first, so a
// failed decode leaves the field unchanged. A mask list runs each item through the layer decoder,
// which looks names up in the settings. idText gives ids one textual form, so 12 and "12" name the
// same object.
std::string idText(const Json& j) {
  if (j.is_string()) return j.get<std::string>();
  if (j.is_number_integer()) return std::to_string(j.get<long long>());
  return j.dump();
}

std::string jsonKind(const Json& j) {
  switch (j.type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::boolean: return j.get<bool>() ? "true" : "false";
    case Json::value_t::string: return "the text " + j.dump();
    case Json::value_t::array: return "a list of " + std::to_string(j.size());
    case Json::value_t::object: return "an object";
    default: return "the number " + j.dump();
  }
}

namespace {
// Needs room for maxCount floats in out. Items the list omits keep the caller's values, which is
// how alpha gets its default.
std::string numbers(const Json& j, std::size_t minCount, std::size_t maxCount, float* out, const char* what) {
  if (!j.is_array() || j.size() < minCount || j.size() > maxCount)
    return std::string("expected ") + what + ", got " + jsonKind(j);
  for (std::size_t i = 0; i < j.size(); ++i) {
    if (!j[i].is_number()) return std::string("expected ") + what + ", item " + std::to_string(i) + " is " + jsonKind(j[i]);
    out[i] = j[i].get<float>();
  }
  return "";
}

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
  // The length decides the reading: three numbers are degrees, four a quaternion. Normalizing
  // turns [0, 0, 0, 2] into [0, 0, 0, 1].
  v = j.size() == 3 ? Quat::euler(f[0], f[1], f[2]) : Quat{f[0], f[1], f[2], f[3]}.normalized();
  return "";
}

std::string FieldCodec<Color>::decode(const Json& j, Color& v, LoadContext&) {
  if (j.is_string()) {
    std::string s = j.get<std::string>();
    if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
      char* end = nullptr;
      unsigned long n = std::strtoul(s.c_str() + 1, &end, 16);
      if (end && *end == '\0') {
        // Six digits gain an opaque alpha byte: "#ff8000" becomes 0xff8000ff, giving 1, 0.502, 0,
        // 1.
        if (s.size() == 7) n = (n << 8) | 0xff;
        v = {((n >> 24) & 0xff) / 255.0f, ((n >> 16) & 0xff) / 255.0f, ((n >> 8) & 0xff) / 255.0f,
             (n & 0xff) / 255.0f};
        return "";
      }
    }
    return "expected a colour \"#rrggbb\" or \"#rrggbbaa\", got " + jsonKind(j);
  }
  float f[4] = {1, 1, 1, 1};
  std::string err = numbers(j, 3, 4, f, "a colour [r, g, b] or [r, g, b, a]");
  if (err.empty()) v = {f[0], f[1], f[2], f[3]};
  return err;
}

std::string FieldCodec<Layer>::decode(const Json& j, Layer& v, LoadContext&) {
  if (j.is_number_integer()) {
    int n = j.get<int>();
    // The range matches the 32 bits of a mask, where the layer becomes a shift count.
    if (n < 0 || n > 31) return "expected a layer 0..31, got " + jsonKind(j);
    v.value = n;
    return "";
  }
  if (j.is_string()) {
    int n = settingsFor().layerNamed(j.get<std::string>());
    if (n < 0) return "names the layer " + j.dump() + ", which the project settings do not have";
    v.value = n;
    return "";
  }
  return "expected a layer name or number, got " + jsonKind(j);
}

std::string FieldCodec<LayerMask>::decode(const Json& j, LayerMask& v, LoadContext& ctx) {
  if (j.is_number_integer()) {
    // A bare number is the mask itself, not a layer: 5 selects layers 0 and 2, while [5] selects
    // layer 5 and stores 32.
    v.value = j.get<int>();
    return "";
  }
  if (!j.is_array()) return "expected a layer mask (a number or a list of layers), got " + jsonKind(j);
  int mask = 0;
  for (const auto& e : j) {
    Layer l;
    std::string err = FieldCodec<Layer>::decode(e, l, ctx);
    if (!err.empty()) return err;
    // Repeated layers are harmless under OR; [0, 3, 3] gives 1 | 8 = 9.
    mask |= 1 << l.value;
  }
  v.value = mask;
  return "";
}

}  // namespace gs
