// Behaviours attached to animation states in the controller asset: told when
// their state is entered, once per frame while it plays, and when it is left.
// During a cross-fade the next state is entered before the previous one is
// left. Every animation controller component makes its own instances when
// its controller is assigned; they live as long as that component's
// controller.
//
// A behaviour type is made from data by its C++ name, with fields decoded by
// FieldCodec, as components are:
//
//   class LayerEnabler : public AIStateMachineLink {
//     GS_STATE_BEHAVIOUR(LayerEnabler, AIStateMachineLink)
//    public:
//     static void describe(DescribeBehaviour<LayerEnabler>& d) {
//       d.field("OnEnter", &LayerEnabler::OnEnter).field("OnExit", &LayerEnabler::OnExit);
//     }
//     void OnStateEnter(Animator& animator, const AnimatorStateInfo& info, int layerIndex) override;
//     bool OnEnter = false, OnExit = false;
//   };
//   GS_REGISTER_STATE_BEHAVIOUR(LayerEnabler)   // in its .cpp
//
// In a controller asset: "behaviours": [{"type": "LayerEnabler", "OnEnter": true}].
//
// Depends on: core/field_codec.h, core/hash.h.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/field_codec.h"
#include "engine/core/hash.h"

namespace gs {

class Animator;
class BehaviourType;

// What a state behaviour (and game code) learns of a playing state.
struct AnimatorStateInfo {
  int fullPathHash = 0;   // hash of "<layer name>.<state name>", e.g. "BaseLayer.Idle"
  int shortNameHash = 0;  // hash of "<state name>"
  int tagHash = 0;        // hash of the state's tag ("" when untagged)
  // 0 at the start, 1 after one pass; keeps growing past 1 (the whole part
  // counts completed passes, looping or not).
  float normalizedTime = 0;
  float length = 0;  // seconds of one pass at the state's speed
  float speed = 1;   // the state's speed
  float speedMultiplier = 1;  // from the state's speed parameter (1 without one)
  bool loop = false;

  // True for the short name ("Idle") or the layer-qualified one ("BaseLayer.Idle").
  bool IsName(std::string_view name) const {
    int h = stringToHash(name);
    return h == fullPathHash || h == shortNameHash;
  }
  bool IsTag(std::string_view tag) const { return stringToHash(tag) == tagHash; }
  // False for the empty info of a layer with no next state.
  bool valid() const { return shortNameHash != 0 || fullPathHash != 0; }
};

class StateMachineBehaviour {
 public:
  virtual ~StateMachineBehaviour() = default;
  virtual const BehaviourType& behaviourType() const = 0;

  virtual void OnStateEnter(Animator& animator, const AnimatorStateInfo& stateInfo, int layerIndex) {}
  virtual void OnStateUpdate(Animator& animator, const AnimatorStateInfo& stateInfo, int layerIndex) {}
  virtual void OnStateExit(Animator& animator, const AnimatorStateInfo& stateInfo, int layerIndex) {}
};

// Asset fields have no scene around them: references to scene objects do not
// resolve there (they read as absent).
class AssetLoadContext final : public LoadContext {
 public:
  explicit AssetLoadContext(std::string file) : file_(std::move(file)) {}
  Object* resolve(const std::string&) const override { return nullptr; }
  const std::string& file() const override { return file_; }

 private:
  std::string file_;
};

struct BehaviourField {
  std::string name;
  std::function<std::string(StateMachineBehaviour&, const Json&, LoadContext&)> apply;
  std::function<Json(const StateMachineBehaviour&)> read;
};

class BehaviourType {
 public:
  using Factory = std::unique_ptr<StateMachineBehaviour> (*)();

  BehaviourType(std::string name, const BehaviourType* base, Factory factory)
      : name_(std::move(name)), base_(base), factory_(factory) {}

  const std::string& name() const { return name_; }
  const BehaviourType* base() const { return base_; }
  bool isA(const BehaviourType& other) const;
  bool creatable() const { return factory_ != nullptr; }
  std::unique_ptr<StateMachineBehaviour> create() const { return factory_ ? factory_() : nullptr; }

  // Own and inherited fields; the most derived wins on a clash.
  const BehaviourField* field(std::string_view name) const;
  void addField(BehaviourField f) { fields_.push_back(std::move(f)); }

  // Makes a behaviour from asset data {"type": ..., field: value ...}.
  // Null with the reason in `error` (unknown type, unknown field, bad value).
  static std::unique_ptr<StateMachineBehaviour> createFromJson(const Json& j, LoadContext& ctx,
                                                               std::string* error);

  static const BehaviourType* find(std::string_view name);
  static void add(BehaviourType& type);
  static const BehaviourType& root();  // StateMachineBehaviour itself

 private:
  std::string name_;
  const BehaviourType* base_;
  Factory factory_;
  std::vector<BehaviourField> fields_;
};

template <class T>
class DescribeBehaviour {
 public:
  explicit DescribeBehaviour(BehaviourType& type) : type_(type) {}

  template <class V>
  DescribeBehaviour& field(std::string name, V T::*member) {
    type_.addField(BehaviourField{
        name,
        [member](StateMachineBehaviour& b, const Json& j, LoadContext& ctx) {
          return FieldCodec<V>::decode(j, static_cast<T&>(b).*member, ctx);
        },
        [member](const StateMachineBehaviour& b) {
          return FieldCodec<V>::encode(static_cast<const T&>(b).*member);
        }});
    return *this;
  }

 private:
  BehaviourType& type_;
};

namespace detail {
template <class T>
BehaviourType& registerBehaviourType(const char* name) {
  using Base = typename T::Base;
  BehaviourType::Factory factory = nullptr;
  if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
    factory = []() -> std::unique_ptr<StateMachineBehaviour> { return std::make_unique<T>(); };
  const BehaviourType* base = nullptr;
  if constexpr (std::is_same_v<Base, StateMachineBehaviour>)
    base = &BehaviourType::root();
  else
    base = &Base::staticType();
  static BehaviourType type(name, base, factory);
  if constexpr (requires(DescribeBehaviour<T>& d) { T::describe(d); }) {
    if constexpr (std::is_same_v<decltype(&T::describe), void (*)(DescribeBehaviour<T>&)>) {
      DescribeBehaviour<T> d(type);
      T::describe(d);
    }
  }
  BehaviourType::add(type);
  return type;
}
}  // namespace detail

}  // namespace gs

// Inside the body of every state behaviour class.
#define GS_STATE_BEHAVIOUR(T, BaseT)                                                          \
 public:                                                                                      \
  using Base = BaseT;                                                                         \
  static const ::gs::BehaviourType& staticType();                                             \
  const ::gs::BehaviourType& behaviourType() const override { return staticType(); }         \
                                                                                              \
 private:

// In exactly one source file per state behaviour type.
#define GS_REGISTER_STATE_BEHAVIOUR(T)                                                  \
  const ::gs::BehaviourType& T::staticType() {                                          \
    static ::gs::BehaviourType& type = ::gs::detail::registerBehaviourType<T>(#T);      \
    return type;                                                                        \
  }                                                                                     \
  namespace {                                                                           \
  [[maybe_unused]] const bool gs_behaviour_registered_##T = (T::staticType(), true);    \
  }
