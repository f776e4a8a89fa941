// The world: every live scene object, the clock, and the frame loop.
//
// One frame (World::step):
//   1. pending onStart calls
//   2. zero or more fixed physics steps: every component's physicsStep, then
//      each system's physicsStep (the physics world moves and reports its
//      triggers and collisions)
//   3. pending onStart calls of components created during the steps
//   4. frameUpdate of every component
//   5. each system's animate (animation, root motion, IK)
//   6. afterUpdates of every component
//   7. timed routines and scheduled calls that are due
//   8. deferred destruction, then a requested scene change
//   9. each system's draw, then end-of-frame routines
// Time scale 0 stops game time, physics steps, game-time waits and scheduled
// calls; unscaled time keeps running.
//
// Exactly one world is current at a time (tests make their own); the static
// helpers of the game (Time, finds, instance lookups) use the current one.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/project_settings.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"

namespace gs {

class Scene {
 public:
  Scene(int handle, std::string name, int buildIndex)
      : handle_(handle), name_(std::move(name)), buildIndex_(buildIndex) {}
  int handle() const { return handle_; }
  const std::string& name() const { return name_; }
  // Position in the build list, -1 when not in it (or the persistent scene).
  int buildIndex() const { return buildIndex_; }

 private:
  int handle_;
  std::string name_;
  int buildIndex_;
};

// An engine service that joins the frame (physics, animation, audio, drawing).
class WorldSystem {
 public:
  virtual ~WorldSystem() = default;
  // Order among systems in each phase: lower first.
  virtual int order() const { return 0; }
  virtual void physicsStep(float stepSeconds) {}
  virtual void animate(float frameSeconds) {}
  virtual void draw() {}
  // Before the objects of an outgoing scene are destroyed.
  virtual void sceneUnloading(const Scene& scene) {}
  virtual void sceneLoaded(const Scene& scene) {}
};

struct TimeState {
  double time = 0;            // game seconds since play began (scaled)
  double unscaledTime = 0;    // real seconds of frames stepped
  float deltaTime = 0;        // this frame, scaled (the physics step inside a step)
  float unscaledDeltaTime = 0;
  float fixedDeltaTime = 0.02f;
  float timeScale = 1;
  double fixedTime = 0;       // game time of the last physics step
  std::uint64_t frameCount = 0;
  bool inPhysicsStep = false;
  float maximumDeltaTime = 0.3333f;  // a stalled frame runs at most this much game time
};

class World {
 public:
  explicit World(ProjectSettings settings = {});
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  static World& current();
  static World* currentOrNull();

  const ProjectSettings& settings() const { return settings_; }
  TimeState& time() { return time_; }
  const TimeState& time() const { return time_; }
  void setTimeScale(float scale) { time_.timeScale = scale < 0 ? 0 : scale; }

  // Runs one frame of the given real length (see the file comment).
  void step(float realSeconds);

  // Objects.
  SceneObject& create(std::string name, Transform* parent = nullptr);
  // Destroys at the end of this frame, or after `delay` game seconds.
  void destroy(Object* target, float delay = 0.0f);
  void destroyNow(Object* target);
  SceneObject* find(std::string_view nameOrPath) const;  // active objects only
  SceneObject* findWithTag(std::string_view tag) const;
  std::vector<SceneObject*> findAllWithTag(std::string_view tag) const;
  template <class T>
  T* findObjectOfType(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> findObjectsOfType(bool includeInactive = false) const;
  std::size_t objectCount() const { return objects_.size(); }
  void forEachObject(const std::function<void(SceneObject&)>& fn) const;

  // Scenes.
  Scene& activeScene() { return *activeScene_; }
  const Scene& persistentScene() const { return *persistentScene_; }
  // Requests a scene change at the end of this frame; returns false (with a
  // log line) when the name is not in the build list and has no file.
  bool loadScene(std::string_view name);
  bool loadScene(int buildIndex);
  // Loads a scene at once, replacing the active one. Returns "" or the error.
  std::string loadSceneNow(std::string_view name);
  bool sceneChangePending() const { return !pendingScene_.empty(); }

  // Systems, created on first use.
  template <class S>
  S& system();
  template <class S>
  S* findSystem() const;

  // Listeners told after every scene load.
  using SceneListener = std::function<void(const Scene&)>;
  int addSceneLoadedListener(SceneListener fn);
  void removeSceneLoadedListener(int token);

  // Grows whenever some object's tag or layer changes or its
  // componentHooks() gain a hook: a system that sorts objects by these (the
  // physics pairs them by layer, tag and listeners) looks again only then.
  std::uint64_t objectTraitsGeneration() const { return objectTraitsGeneration_; }

  // Called by the engine.
  void noteObjectTraitsChanged() { ++objectTraitsGeneration_; }
  void noteStart(Component& c);
  void linkHooks(Component& c);
  void unlinkHooks(Component& c);
  RoutineHandle startRoutine(Component& owner, Routine routine);
  void stopRoutine(RoutineHandle handle);
  void stopRoutinesOf(const Component& owner);
  void schedule(Component& owner, std::string_view op, float delay, float rate);
  void cancelScheduled(const Component& owner, std::string_view op);
  bool isScheduled(const Component& owner, std::string_view op) const;
  Scene& sceneByHandle(int handle);
  Scene& makeScene(std::string name, int buildIndex);
  // Sets up components of freshly built objects, in hierarchy order.
  void bringToLife(SceneObject& root);

 private:
  template <class T, class Fn>
  void visitComponentsOfType(bool includeInactive, Fn&& fn) const;
  struct RoutineEntry;
  struct ScheduledCall;
  struct DelayedDestroy {
    Ref<Object> target;
    double at;
  };
  enum HookList { kPhysicsList = 0, kUpdateList = 1, kLateList = 2 };

  void runStarts();
  void runPhysicsSteps();
  void runList(HookList which);
  void runRoutines(bool endOfFrame);
  void runScheduled();
  void runDestruction();
  void runSceneChange();
  void unloadScene(Scene& scene);
  void destroyObject(SceneObject& obj);
  void destroyComponent(Component& c);
  void compactLists();
  void resumeRun(RoutineEntry& entry);
  std::vector<WorldSystem*> orderedSystems();

  ProjectSettings settings_;
  TimeState time_;
  std::vector<std::unique_ptr<SceneObject>> objects_;
  std::uint64_t objectTraitsGeneration_ = 0;
  std::vector<Component*> lists_[3];
  bool listsDirty_[3] = {false, false, false};
  std::vector<Ref<Component>> pendingStarts_;
  std::vector<Ref<Object>> pendingDestroy_;
  std::vector<DelayedDestroy> delayedDestroy_;
  std::vector<std::unique_ptr<RoutineEntry>> routines_;
  std::uint64_t nextRoutineId_ = 1;
  std::vector<ScheduledCall> scheduled_;
  std::unordered_map<std::type_index, std::unique_ptr<WorldSystem>> systems_;
  std::vector<WorldSystem*> systemOrder_;
  std::vector<std::unique_ptr<Scene>> scenes_;
  Scene* activeScene_ = nullptr;
  Scene* persistentScene_ = nullptr;
  int nextSceneHandle_ = 1;
  std::string pendingScene_;
  std::vector<std::pair<int, SceneListener>> sceneListeners_;
  int nextListenerToken_ = 1;
  float physicsAccumulator_ = 0;
  World* previous_ = nullptr;
};

// Game-facing clock of the current world.
namespace Time {
inline float time() { return static_cast<float>(World::current().time().time); }
inline float deltaTime() { return World::current().time().deltaTime; }
inline float unscaledDeltaTime() { return World::current().time().unscaledDeltaTime; }
inline float unscaledTime() { return static_cast<float>(World::current().time().unscaledTime); }
inline float fixedDeltaTime() { return World::current().time().fixedDeltaTime; }
inline float timeScale() { return World::current().time().timeScale; }
inline void setTimeScale(float s) { World::current().setTimeScale(s); }
inline std::uint64_t frameCount() { return World::current().time().frameCount; }
}  // namespace Time

template <class S>
S& World::system() {
  auto it = systems_.find(typeid(S));
  if (it != systems_.end()) return static_cast<S&>(*it->second);
  auto owned = std::make_unique<S>(*this);
  S& ref = *owned;
  systems_.emplace(typeid(S), std::move(owned));
  systemOrder_.push_back(&ref);
  return ref;
}

template <class S>
S* World::findSystem() const {
  auto it = systems_.find(typeid(S));
  return it == systems_.end() ? nullptr : static_cast<S*>(it->second.get());
}

namespace detail {
// Whether a component can be a T. For a registered component type the
// registry's chain of bases answers first, a few pointer steps, so a search
// through a crowd's thousands of components runs a dynamic_cast only on
// the likely ones; interfaces (no registered type) are always cast.
template <class T>
bool mayBe(const Component& c) {
  if constexpr (requires { T::staticType(); }) return c.hasType(T::staticType());
  else return true;
}
// Whether an object's components can hold a T at all (see
// SceneObject::componentTypeBits), asked before looking at any of them.
template <class T>
bool mayHold(const SceneObject& o) {
  if constexpr (requires { T::staticType(); }) {
    static const std::uint64_t bit = Component::ownBitOf(T::staticType());
    return (o.componentTypeBits() & bit) != 0;
  } else {
    return true;
  }
}
}  // namespace detail

// Components of type T, object by object in world order: `fn` gets each
// one and returns true to stop.
template <class T, class Fn>
void World::visitComponentsOfType(bool includeInactive, Fn&& fn) const {
  for (const auto& o : objects_) {
    if (o->destroyed_ || (!includeInactive && !o->activeInHierarchy()) || !detail::mayHold<T>(*o)) continue;
    for (const auto& c : o->components()) {
      if (!detail::mayBe<T>(*c)) continue;
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroying_ && fn(t)) return;
    }
  }
}

template <class T>
T* World::findObjectOfType(bool includeInactive) const {
  T* found = nullptr;
  visitComponentsOfType<T>(includeInactive, [&](T* t) {
    found = t;
    return true;
  });
  return found;
}

template <class T>
std::vector<T*> World::findObjectsOfType(bool includeInactive) const {
  std::vector<T*> out;
  visitComponentsOfType<T>(includeInactive, [&](T* t) {
    out.push_back(t);
    return false;
  });
  return out;
}

}  // namespace gs
