// The scene-wide registry: turns the identity of a collider, sensor or
// rigid body into the agent, player or interactive item that owns it with
// one map lookup, so trigger contacts and ray hits never search the scene.
// Also holds the blood particle system every blood effect shares. One per
// level scene; found lazily through instance().
//
// First registration under a key wins; there is no unregistering: entries
// live as long as the scene, and a destroyed owner reads back as null.
//
// Interactive items and material controllers belong to the interactive-world
// subsystem; their lookups are templates so this registry needs only their
// names, and the types are complete wherever they are used.
//
// Depends on: core, render/particle_system.h, ai/player_info.h.
#pragma once

#include <functional>
#include <memory>
#include <unordered_map>

#include "engine/core/component.h"
#include "engine/core/description.h"
#include "game/ai/player_info.h"

namespace gs {

class AIStateMachine;
class ParticleSystem;
class InteractiveItem;
class MaterialController;

class GameSceneManager : public Component {
  GS_COMPONENT(GameSceneManager, Component)

 public:
  static void describe(Describe<GameSceneManager>& d);

  // The registry of the loaded scene, or null when it has none.
  static GameSceneManager* instance();

  ParticleSystem* bloodParticles() const;

  void RegisterAIStateMachine(int key, AIStateMachine* stateMachine);
  void RegisterPlayerInfo(int key, std::shared_ptr<PlayerInfo> playerInfo);
  AIStateMachine* GetAIStateMachine(int key) const;
  PlayerInfo* GetPlayerInfo(int key) const;
  // Metres from `at` to the nearest registered player's collider; infinity
  // when there is none.
  float DistanceToNearestPlayer(Vec3 at) const;

  template <class T = InteractiveItem>
  void RegisterInteractiveItem(int key, T* item) {
    _interactiveItems.try_emplace(key, Ref<Component>(item));
  }
  template <class T = InteractiveItem>
  T* GetInteractiveItem(int key) const {
    auto it = _interactiveItems.find(key);
    return it == _interactiveItems.end() ? nullptr : dynamic_cast<T*>(it->second.get());
  }
  // Material controllers are put back to their backed-up values when the
  // registry goes with its scene.
  template <class T = MaterialController>
  void RegisterMaterialController(int key, T* controller) {
    if (_materialControllers.contains(key)) return;
    Ref<T> ref(controller);
    _materialControllers.emplace(key, [ref] {
      if (T* c = ref.get()) c->OnReset();
    });
  }

  std::size_t stateMachineCount() const { return _stateMachines.size(); }

  void onDestroyed() override;

  // Scene data.
  Ref<ParticleSystem> _bloodParticles;

 private:
  // Entries of destroyed zombies are swept out once the map has doubled
  // since the last sweep, so a level that keeps spawning (the Arena's
  // horde) does not grow the registry for ever; amortised O(1) a register.
  void sweepDestroyedStateMachines();

  std::unordered_map<int, Ref<AIStateMachine>> _stateMachines;
  std::size_t _nextSweep = kFirstSweep;
  static constexpr std::size_t kFirstSweep = 256;
  std::unordered_map<int, std::shared_ptr<PlayerInfo>> _playerInfos;
  std::unordered_map<int, Ref<Component>> _interactiveItems;
  std::unordered_map<int, std::function<void()>> _materialControllers;
};

}  // namespace gs
