// How components describe themselves, once, for everything that needs names:
// scene loading (fields), UI bindings, scheduled calls, tween callbacks and
// scene-configured events (named operations), and diagnostics.
//
//   class Door : public Component {
//     GS_COMPONENT(Door, Component)
//    public:
//     static void describe(Describe<Door>& d) {
//       d.field("openTime", &Door::openTime).op("Open", &Door::Open);
//     }
//     float openTime = 1.5f;
//     void Open();
//   };
//   GS_REGISTER_COMPONENT(Door)   // in door.cpp
//
// A component type's name in scene data is its C++ name, letter for letter.
#pragma once

#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/field_codec.h"
#include "engine/core/scene_object.h"

namespace gs {

using Json = nlohmann::json;

// The one optional argument a named operation takes.
enum class ArgKind { None, Int, Float, Bool, String, Object };
using OpArg = std::variant<std::monostate, int, float, bool, std::string, Ref<Object>>;
std::string describeArg(const OpArg& arg);

// The values a tunable may take, stated once in its component's
// description ("[Limit: 0..1]" in its comment) and checked whenever scene
// data sets it: Range{0, 1}, Range::atLeast(0) for ">= 0", Range::above(0)
// for "> 0". A range on a vector or a list holds for each number in it.
struct Range {
  double min = -std::numeric_limits<double>::infinity();
  double max = std::numeric_limits<double>::infinity();
  bool minExcluded = false;

  static Range atLeast(double min) { return {min, std::numeric_limits<double>::infinity(), false}; }
  static Range above(double min) { return {min, std::numeric_limits<double>::infinity(), true}; }
  bool contains(double v) const { return (minExcluded ? v > min : v >= min) && v <= max; }
  // "a number from 0 to 1", "a number above 0", "a number of at least 2"...
  std::string describe() const;
};

// Values a range applies to: numbers, 2- and 3-vectors, lists of numbers.
template <class V>
concept RangedValue =
    (std::is_arithmetic_v<V> && !std::is_same_v<V, bool>) || std::is_same_v<V, Vec2> || std::is_same_v<V, Vec3> ||
    (!std::is_same_v<V, std::string> && requires(const V& v) {
      v.size();
      requires std::is_arithmetic_v<typename V::value_type> && !std::is_same_v<typename V::value_type, bool>;
    });

// "" when every number in `v` is in `range`, else what was expected.
std::string checkRange(double v, const Range& range);
template <RangedValue V>
std::string checkRange(const V& v, const Range& written) {
  // A float field is checked against the bounds as floats, so that 0.1 in
  // the file meets a bound of 0.1 whichever way both round.
  Range range = written;
  if constexpr (std::is_same_v<V, float> || std::is_same_v<V, Vec2> || std::is_same_v<V, Vec3>) {
    range.min = static_cast<float>(range.min);
    range.max = static_cast<float>(range.max);
  }
  const auto each = [&](std::size_t i, double x) -> std::string {
    std::string err = checkRange(x, range);
    return err.empty() ? err : "item " + std::to_string(i) + ": " + err;
  };
  if constexpr (std::is_arithmetic_v<V>) {
    return checkRange(static_cast<double>(v), range);
  } else if constexpr (std::is_same_v<V, Vec2>) {
    for (std::size_t i = 0; i < 2; ++i)
      if (std::string err = each(i, i == 0 ? v.x : v.y); !err.empty()) return err;
    return "";
  } else if constexpr (std::is_same_v<V, Vec3>) {
    const float xyz[] = {v.x, v.y, v.z};
    for (std::size_t i = 0; i < 3; ++i)
      if (std::string err = each(i, xyz[i]); !err.empty()) return err;
    return "";
  } else {
    for (std::size_t i = 0; i < v.size(); ++i)
      if (std::string err = each(i, static_cast<double>(v[i])); !err.empty()) return err;
    return "";
  }
}

struct FieldInfo {
  std::string name;
  // Decodes the scene-data value into the component; returns "" or what was wrong.
  std::function<std::string(Component&, const Json&, LoadContext&)> apply;
  std::function<Json(const Component&)> read;
  std::optional<Range> range;
};

struct OperationInfo {
  std::string name;
  ArgKind arg = ArgKind::None;
  std::function<void(Component&, const OpArg&)> call;
};

class ComponentType {
 public:
  using Factory = Component& (*)(SceneObject&);

  ComponentType(std::string name, const ComponentType* base, Factory factory,
                std::uint32_t hooks);

  const std::string& name() const { return name_; }
  const ComponentType* base() const { return base_; }
  bool isA(const ComponentType& other) const;
  // This type and its bases as bits of 64 (one per type, by its name; two
  // types may share a bit): a type's bit missing from a set of chain bits
  // proves the set holds no type derived from it.
  std::uint64_t chainBits() const { return chainBits_; }
  std::uint64_t ownBit() const { return ownBit_; }
  bool creatable() const { return factory_ != nullptr; }
  Component& create(SceneObject& owner) const { return factory_(owner); }
  std::uint32_t hooks() const { return hooks_; }

  // Own and inherited entries; the most derived wins on a clash.
  const FieldInfo* field(std::string_view name) const;
  const OperationInfo* operation(std::string_view name) const;
  std::vector<const FieldInfo*> allFields() const;

  void addField(FieldInfo f) { fields_.push_back(std::move(f)); }
  void addOperation(OperationInfo o) { operations_.push_back(std::move(o)); }

  // Every registered type, by name.
  static const ComponentType* find(std::string_view name);
  static void add(ComponentType& type);
  static std::vector<const ComponentType*> all();

 private:
  std::string name_;
  const ComponentType* base_;
  Factory factory_;
  std::uint32_t hooks_;
  std::uint64_t ownBit_ = 0;
  std::uint64_t chainBits_ = 0;
  std::vector<FieldInfo> fields_;
  std::vector<OperationInfo> operations_;
};

// Calls a named operation of a component with an argument that must match
// the operation's kind (None accepts nothing; a missing argument passes the
// kind's zero value). Returns "" or why it could not be called.
std::string callOperation(Component& target, std::string_view operation, const OpArg& arg = {});

template <class T>
class Describe {
 public:
  explicit Describe(ComponentType& type) : type_(type) {}

  template <class V>
  Describe& field(std::string name, V T::*member) {
    type_.addField(FieldInfo{
        name,
        [member](Component& c, const Json& j, LoadContext& ctx) {
          return FieldCodec<V>::decode(j, static_cast<T&>(c).*member, ctx);
        },
        [member](const Component& c) { return FieldCodec<V>::encode(static_cast<const T&>(c).*member); },
        std::nullopt});
    return *this;
  }

  // A tunable with the range its values must stay in; scene data outside
  // it fails the load and leaves the field as it was.
  template <RangedValue V>
  Describe& field(std::string name, V T::*member, Range range) {
    type_.addField(FieldInfo{
        name,
        [member, range](Component& c, const Json& j, LoadContext& ctx) {
          V v{};
          std::string err = FieldCodec<V>::decode(j, v, ctx);
          if (err.empty()) err = checkRange(v, range);
          if (err.empty()) static_cast<T&>(c).*member = std::move(v);
          return err;
        },
        [member](const Component& c) { return FieldCodec<V>::encode(static_cast<const T&>(c).*member); }, range});
    return *this;
  }

  // A field set through a member function (for values with side effects).
  template <class V>
  Describe& property(std::string name, V (T::*getter)() const, void (T::*setter)(V)) {
    return addProperty(std::move(name), getter, setter, std::nullopt);
  }
  template <class V>
    requires RangedValue<std::decay_t<V>>
  Describe& property(std::string name, V (T::*getter)() const, void (T::*setter)(V), Range range) {
    return addProperty(std::move(name), getter, setter, range);
  }

  template <class R>
  Describe& op(std::string name, R (T::*fn)()) {
    type_.addOperation({name, ArgKind::None, [fn](Component& c, const OpArg&) { (static_cast<T&>(c).*fn)(); }});
    return *this;
  }
  template <class R, class A>
  Describe& op(std::string name, R (T::*fn)(A)) {
    using Arg = std::decay_t<A>;
    OperationInfo info{name, kindOf<Arg>(), {}};
    info.call = [fn](Component& c, const OpArg& a) { (static_cast<T&>(c).*fn)(convert<Arg>(a)); };
    type_.addOperation(std::move(info));
    return *this;
  }

 private:
  template <class V>
  Describe& addProperty(std::string name, V (T::*getter)() const, void (T::*setter)(V), std::optional<Range> range) {
    using Value = std::decay_t<V>;
    type_.addField(FieldInfo{
        name,
        [setter, range](Component& c, const Json& j, LoadContext& ctx) {
          Value v{};
          std::string err = FieldCodec<Value>::decode(j, v, ctx);
          if constexpr (RangedValue<Value>)
            if (err.empty() && range) err = checkRange(v, *range);
          if (err.empty()) (static_cast<T&>(c).*setter)(v);
          return err;
        },
        [getter](const Component& c) { return FieldCodec<Value>::encode((static_cast<const T&>(c).*getter)()); },
        range});
    return *this;
  }

  template <class A>
  static constexpr ArgKind kindOf() {
    if constexpr (std::is_same_v<A, bool>) return ArgKind::Bool;
    else if constexpr (std::is_enum_v<A> || std::is_integral_v<A>) return ArgKind::Int;
    else if constexpr (std::is_floating_point_v<A>) return ArgKind::Float;
    else if constexpr (std::is_same_v<A, std::string>) return ArgKind::String;
    else return ArgKind::Object;
  }
  template <class A>
  static A convert(const OpArg& a) {
    if constexpr (std::is_same_v<A, bool>) return std::holds_alternative<bool>(a) && std::get<bool>(a);
    else if constexpr (std::is_enum_v<A>) return static_cast<A>(std::holds_alternative<int>(a) ? std::get<int>(a) : 0);
    else if constexpr (std::is_integral_v<A>) return static_cast<A>(std::holds_alternative<int>(a) ? std::get<int>(a) : 0);
    else if constexpr (std::is_floating_point_v<A>) return static_cast<A>(std::holds_alternative<float>(a) ? std::get<float>(a) : 0.0f);
    else if constexpr (std::is_same_v<A, std::string>) return std::holds_alternative<std::string>(a) ? std::get<std::string>(a) : std::string();
    else {
      static_assert(std::is_pointer_v<A>, "operation arguments are int, float, bool, string or an object pointer");
      using P = std::remove_cv_t<std::remove_pointer_t<A>>;
      Object* o = std::holds_alternative<Ref<Object>>(a) ? std::get<Ref<Object>>(a).get() : nullptr;
      return objectAs<P>(o);
    }
  }

  ComponentType& type_;
};

namespace detail {

template <class T>
constexpr std::uint32_t hookMaskOf() {
  std::uint32_t m = 0;
#define GS_HOOK_BIT(fn, bit) \
  if constexpr (!std::is_same_v<decltype(&T::fn), decltype(&Component::fn)>) m |= bit;
  GS_HOOK_BIT(physicsStep, hook::kPhysicsStep)
  GS_HOOK_BIT(frameUpdate, hook::kFrameUpdate)
  GS_HOOK_BIT(afterUpdates, hook::kAfterUpdates)
  GS_HOOK_BIT(afterAnimationMove, hook::kAfterAnimationMove)
  GS_HOOK_BIT(ikPass, hook::kIkPass)
  GS_HOOK_BIT(triggerEnter, hook::kTriggerEnter)
  GS_HOOK_BIT(triggerStay, hook::kTriggerStay)
  GS_HOOK_BIT(triggerLeave, hook::kTriggerLeave)
  GS_HOOK_BIT(collisionEnter, hook::kCollisionEnter)
  GS_HOOK_BIT(drawInterface, hook::kDrawInterface)
#undef GS_HOOK_BIT
  return m;
}

template <class T>
ComponentType& registerComponentType(const char* name) {
  using Base = typename T::Base;
  ComponentType::Factory factory = nullptr;
  if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
    factory = [](SceneObject& o) -> Component& { return o.addComponent<T>(); };
  static ComponentType type(name, &Base::staticType(), factory, hookMaskOf<T>());
  if constexpr (std::is_same_v<decltype(&T::describe), void (*)(Describe<T>&)>) {
    Describe<T> d(type);
    T::describe(d);
  }
  ComponentType::add(type);
  return type;
}

}  // namespace detail
}  // namespace gs

// In exactly one source file per component type.
#define GS_REGISTER_COMPONENT(T)                                                  \
  const ::gs::ComponentType& T::staticType() {                                    \
    static ::gs::ComponentType& type = ::gs::detail::registerComponentType<T>(#T); \
    return type;                                                                  \
  }                                                                               \
  namespace {                                                                     \
  [[maybe_unused]] const bool gs_registered_##T = (T::staticType(), true);        \
  }
