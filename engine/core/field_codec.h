// Decoding scene-data values into component fields, and encoding them back
// for diagnostics. FieldCodec<T> is specialised per field type; subsystems
// add their own (asset references, curves, events) next to their types.
//
// A decode returns "" on success or a short text saying what was expected,
// which the scene loader prefixes with the file, object and field.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"

namespace gs {

using Json = nlohmann::json;
class SceneObject;
class Component;
class Transform;

// What a decode may need from the loader: other objects by their scene-data id.
class LoadContext {
 public:
  virtual ~LoadContext() = default;
  // The object or component with this scene-data id, or null.
  virtual Object* resolve(const std::string& id) const = 0;
  // Name of the scene or template file being read.
  virtual const std::string& file() const = 0;
};

// Content read outside a scene (materials, meshes, quality levels): there
// are no other objects to refer to.
class ContentContext final : public LoadContext {
 public:
  explicit ContentContext(std::string file) : file_(std::move(file)) {}
  Object* resolve(const std::string&) const override { return nullptr; }
  const std::string& file() const override { return file_; }

 private:
  std::string file_;
};

// Scene-data ids may be written as strings or integers.
std::string idText(const Json& j);
std::string jsonKind(const Json& j);

// A JSON number as T: "" with the value in `out`, or what was expected. A
// whole number must fit T (no wrapping), a number for a float must be
// finite and within a float's range (no silent infinity).
template <class T>
std::string numberAs(const Json& j, T& out) {
  if constexpr (std::is_integral_v<T>) {
    if (!j.is_number_integer()) return "expected a whole number, got " + jsonKind(j);
    const bool fits = j.is_number_unsigned() ? std::in_range<T>(j.get<std::uint64_t>())
                                             : std::in_range<T>(j.get<std::int64_t>());
    if (!fits)
      return "expected a whole number from " + std::to_string(std::numeric_limits<T>::min()) + " to " +
             std::to_string(std::numeric_limits<T>::max()) + ", got " + jsonKind(j);
    out = j.get<T>();
  } else {
    static_assert(std::is_floating_point_v<T>);
    if (!j.is_number()) return "expected a number, got " + jsonKind(j);
    const double d = j.get<double>();
    if (!std::isfinite(d)) return "expected a finite number";
    if constexpr (std::is_same_v<T, float>)
      if (std::abs(d) > static_cast<double>(std::numeric_limits<float>::max()))
        return "expected a number between -3.4e38 and 3.4e38, got " + jsonKind(j);
    out = static_cast<T>(d);
  }
  return "";
}

// True when `j` is a number that numberAs<T> takes.
template <class T>
bool fitsNumber(const Json& j) {
  T value{};
  return j.is_number() && numberAs(j, value).empty();
}

// Converts an object to the requested kind: a scene object stands for its
// first component of type P, and a component for its scene object.
template <class P>
P* objectAs(Object* o);

template <class T, class Enable = void>
struct FieldCodec;

template <>
struct FieldCodec<bool> {
  static std::string decode(const Json& j, bool& v, LoadContext&) {
    if (!j.is_boolean()) return "expected true or false, got " + jsonKind(j);
    v = j.get<bool>();
    return "";
  }
  static Json encode(bool v) { return v; }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
  static std::string decode(const Json& j, T& v, LoadContext&) { return numberAs(j, v); }
  static Json encode(T v) { return v; }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_enum_v<T>>> {
  static std::string decode(const Json& j, T& v, LoadContext&) {
    std::underlying_type_t<T> n{};
    if (!j.is_number_integer()) return "expected a whole number (enumeration value), got " + jsonKind(j);
    if (std::string err = numberAs(j, n); !err.empty()) return err;
    v = static_cast<T>(n);
    return "";
  }
  static Json encode(T v) { return static_cast<std::underlying_type_t<T>>(v); }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
  static std::string decode(const Json& j, T& v, LoadContext&) { return numberAs(j, v); }
  static Json encode(T v) { return v; }
};

template <>
struct FieldCodec<std::string> {
  static std::string decode(const Json& j, std::string& v, LoadContext&) {
    if (!j.is_string()) return "expected a text, got " + jsonKind(j);
    v = j.get<std::string>();
    return "";
  }
  static Json encode(const std::string& v) { return v; }
};

template <>
struct FieldCodec<Vec2> {
  static std::string decode(const Json& j, Vec2& v, LoadContext& ctx);
  static Json encode(Vec2 v) { return Json::array({v.x, v.y}); }
};
template <>
struct FieldCodec<Vec3> {
  static std::string decode(const Json& j, Vec3& v, LoadContext& ctx);
  static Json encode(Vec3 v) { return Json::array({v.x, v.y, v.z}); }
};
// Rotations are written as Euler degrees [x, y, z] or a quaternion [x, y, z, w].
template <>
struct FieldCodec<Quat> {
  static std::string decode(const Json& j, Quat& v, LoadContext& ctx);
  static Json encode(Quat q) { return Json::array({q.x, q.y, q.z, q.w}); }
};
// Colours are [r, g, b] or [r, g, b, a] in 0..1, or "#rrggbb" / "#rrggbbaa".
template <>
struct FieldCodec<Color> {
  static std::string decode(const Json& j, Color& v, LoadContext& ctx);
  static Json encode(Color c) { return Json::array({c.r, c.g, c.b, c.a}); }
};

// A bit mask of layers: a whole number, or a list of layer names or numbers.
struct LayerMask {
  int value = 0;
  bool contains(int layer) const { return layer >= 0 && layer < 32 && (value >> layer) & 1; }
  bool operator==(const LayerMask&) const = default;
};
template <>
struct FieldCodec<LayerMask> {
  static std::string decode(const Json& j, LayerMask& v, LoadContext& ctx);
  static Json encode(LayerMask m) { return m.value; }
};

// A layer, by name or number.
struct Layer {
  int value = 0;
};
template <>
struct FieldCodec<Layer> {
  static std::string decode(const Json& j, Layer& v, LoadContext& ctx);
  static Json encode(Layer l) { return l.value; }
};

// A weak link to another object of the same scene (or template instance),
// by its scene-data id; null is allowed.
template <class T>
struct FieldCodec<Ref<T>> {
  static std::string decode(const Json& j, Ref<T>& v, LoadContext& ctx) {
    if (j.is_null()) {
      v.reset();
      return "";
    }
    if (!j.is_string() && !j.is_number_integer())
      return "expected the id of an object, got " + jsonKind(j);
    std::string id = idText(j);
    Object* o = ctx.resolve(id);
    if (!o) return "refers to \"" + id + "\", which is not in " + ctx.file();
    T* t = objectAs<T>(o);
    if (!t) return "refers to \"" + id + "\", which is not of the expected kind";
    v.reset(t);
    return "";
  }
  static Json encode(const Ref<T>& r) { return r ? Json(r->id()) : Json(); }
};

template <class T>
struct FieldCodec<std::vector<T>> {
  static std::string decode(const Json& j, std::vector<T>& v, LoadContext& ctx) {
    if (!j.is_array()) return "expected a list, got " + jsonKind(j);
    std::vector<T> out(j.size());
    for (std::size_t i = 0; i < j.size(); ++i) {
      std::string err = FieldCodec<T>::decode(j[i], out[i], ctx);
      if (!err.empty()) return "item " + std::to_string(i) + ": " + err;
    }
    v = std::move(out);
    return "";
  }
  static Json encode(const std::vector<T>& v) {
    Json a = Json::array();
    for (const auto& e : v) a.push_back(FieldCodec<T>::encode(e));
    return a;
  }
};

template <class T, std::size_t N>
struct FieldCodec<std::array<T, N>> {
  static std::string decode(const Json& j, std::array<T, N>& v, LoadContext& ctx) {
    if (!j.is_array() || j.size() != N)
      return "expected a list of " + std::to_string(N) + ", got " + jsonKind(j);
    for (std::size_t i = 0; i < N; ++i) {
      std::string err = FieldCodec<T>::decode(j[i], v[i], ctx);
      if (!err.empty()) return "item " + std::to_string(i) + ": " + err;
    }
    return "";
  }
  static Json encode(const std::array<T, N>& v) {
    Json a = Json::array();
    for (const auto& e : v) a.push_back(FieldCodec<T>::encode(e));
    return a;
  }
};

}  // namespace gs

#include "engine/core/scene_object.h"

namespace gs {
template <class P>
P* objectAs(Object* o) {
  if (!o) return nullptr;
  if (auto* p = dynamic_cast<P*>(o)) return p;
  if constexpr (std::is_same_v<P, SceneObject>) {
    if (auto* c = dynamic_cast<Component*>(o)) return &c->gameObject();
  } else if constexpr (std::is_base_of_v<Component, P>) {
    // An object, or its transform, stands for its first component of type P.
    if (auto* so = dynamic_cast<SceneObject*>(o)) return so->getComponent<P>();
    if (auto* t = dynamic_cast<Transform*>(o)) return t->gameObject().template getComponent<P>();
  }
  return nullptr;
}
}  // namespace gs
