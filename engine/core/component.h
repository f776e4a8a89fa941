// The base of every behaviour attached to a scene object.
//
// Lifecycle, in the order the world calls it:
//   onCreated      once, when the component first exists on an active object
//                  (after its scene data has been applied)
//   onEnabled      each time it becomes enabled on an active object
//   onStart        once, before its first physics step or frame update
//   physicsStep    every fixed physics step (0.02 s of game time)
//   triggerEnter / triggerStay / triggerLeave / collisionEnter
//                  after the physics world of that step has moved
//   frameUpdate    every frame
//   (animation evaluation: afterAnimationMove, ikPass on animated objects)
//   afterUpdates   every frame after all updates and animation
//   drawInterface  when the screen-space interface is drawn
//   onDisabled     each time it stops being enabled or active
//   onDestroyed    once, when destroyed (only if onCreated ran)
// The world notices which hooks a component type overrides and calls only
// those, so an empty hook costs nothing.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace gs {

class SceneObject;
class Transform;
class ComponentType;
class Collider;
struct Collision;
class World;
template <class T>
class Describe;
namespace detail {
template <class T>
constexpr std::uint32_t hookMaskOf();
template <class T>
ComponentType& registerComponentType(const char* name);
}  // namespace detail

namespace hook {
enum : std::uint32_t {
  kPhysicsStep = 1u << 0,
  kFrameUpdate = 1u << 1,
  kAfterUpdates = 1u << 2,
  kAfterAnimationMove = 1u << 3,
  kIkPass = 1u << 4,
  kTriggerEnter = 1u << 5,
  kTriggerStay = 1u << 6,
  kTriggerLeave = 1u << 7,
  kCollisionEnter = 1u << 8,
  kDrawInterface = 1u << 9,
};
}

class Component : public Object {
 public:
  Component() = default;
  ~Component() override;

  SceneObject& gameObject() const { return *owner_; }
  Transform& transform() const;
  World& world() const;

  bool enabled() const { return enabled_; }
  void setEnabled(bool enabled);
  // Enabled, on an object active in the hierarchy, and set up.
  bool isActiveAndEnabled() const;

  virtual const ComponentType& componentType() const;
  // Whether its registered type is `type` or one derived from it.
  bool hasType(const ComponentType& type) const;
  // ComponentType::ownBit of a type, for searches that see only this header.
  static std::uint64_t ownBitOf(const ComponentType& type);
  static const ComponentType& staticType();
  static void describe(Describe<Component>&) {}
  std::uint32_t hooks() const { return hooks_; }

  // Timed routines owned by this component; they end with it, and when its
  // object is deactivated.
  RoutineHandle startRoutine(Routine routine);
  void stopRoutine(RoutineHandle handle);
  void stopAllRoutines();

  // Scheduled calls of this component's named operations, in game seconds.
  void invoke(std::string_view operation, float delay);
  void invokeRepeating(std::string_view operation, float delay, float rate);
  void cancelInvoke(std::string_view operation);
  void cancelInvoke();  // all of this component
  bool isInvoking(std::string_view operation) const;

  // Lifecycle hooks (see the file comment for their order).
  virtual void onCreated() {}
  virtual void onEnabled() {}
  virtual void onStart() {}
  virtual void physicsStep() {}
  virtual void frameUpdate() {}
  virtual void afterUpdates() {}
  virtual void afterAnimationMove() {}
  virtual void ikPass(int layerIndex) {}
  virtual void triggerEnter(Collider& other) {}
  virtual void triggerStay(Collider& other) {}
  virtual void triggerLeave(Collider& other) {}
  virtual void collisionEnter(const Collision& collision) {}
  virtual void drawInterface() {}
  virtual void onDisabled() {}
  virtual void onDestroyed() {}

 private:
  friend class SceneObject;
  friend class World;
  friend class SceneBuilder;

  SceneObject* owner_ = nullptr;
  std::uint32_t hooks_ = 0;
  bool enabled_ = true;
  bool created_ = false;    // onCreated has run
  bool started_ = false;    // onStart has run
  bool live_ = false;       // onEnabled ran without a matching onDisabled
  bool destroying_ = false;
  // Position in each of the world's hook lists, -1 when absent.
  int slot_[3] = {-1, -1, -1};
};

}  // namespace gs

// Inside the body of every component class: names the type and its base for
// the registry. Pair it with GS_REGISTER_COMPONENT (description.h) in the
// component's source file.
#define GS_COMPONENT(T, BaseT)                                                     \
 public:                                                                           \
  using Base = BaseT;                                                              \
  static const ::gs::ComponentType& staticType();                                  \
  const ::gs::ComponentType& componentType() const override { return staticType(); } \
                                                                                   \
 private:                                                                          \
  template <class>                                                                 \
  friend constexpr std::uint32_t(::gs::detail::hookMaskOf)();                      \
  template <class>                                                                 \
  friend ::gs::ComponentType&(::gs::detail::registerComponentType)(const char*);
