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
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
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

struct FieldInfo {
  std::string name;
  // Decodes the scene-data value into the component; returns "" or what was wrong.
  std::function<std::string(Component&, const Json&, LoadContext&)> apply;
  std::function<Json(const Component&)> read;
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
        [member](const Component& c) { return FieldCodec<V>::encode(static_cast<const T&>(c).*member); }});
    return *this;
  }

  // A field set through a member function (for values with side effects).
  template <class V>
  Describe& property(std::string name, V (T::*getter)() const, void (T::*setter)(V)) {
    type_.addField(FieldInfo{
        name,
        [setter](Component& c, const Json& j, LoadContext& ctx) {
          std::decay_t<V> v{};
          std::string err = FieldCodec<std::decay_t<V>>::decode(j, v, ctx);
          if (err.empty()) (static_cast<T&>(c).*setter)(v);
          return err;
        },
        [getter](const Component& c) {
          return FieldCodec<std::decay_t<V>>::encode((static_cast<const T&>(c).*getter)());
        }});
    return *this;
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
