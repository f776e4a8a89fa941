// GameSceneManager: the scene registry and its lazy lookup.
#include "game/ai/game_scene_manager.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/render/particle_system.h"
#include "game/ai/ai_state_machine.h"

namespace gs {

// Keeps maps from integer keys to agents, player records and material reset callbacks, where a
// lookup of an unknown key gives null. Callers reach it through instance(), which caches the
// registry of the current world. Agents are held by Ref, so a destroyed one leaves an empty entry
// behind until a later registration sweeps it out.
GS_REGISTER_COMPONENT(GameSceneManager)
GS_REGISTER_COMPONENT(PlayerDamageReceiver)

void GameSceneManager::describe(Describe<GameSceneManager>& d) {
  d.field("_bloodParticles", &GameSceneManager::_bloodParticles);
}

GameSceneManager* GameSceneManager::instance() {
  // The static outlives any single world, so the cached registry is checked against the current
  // world on each call.
  static Ref<GameSceneManager> cached;
  World* world = World::currentOrNull();
  if (!world) return nullptr;
  GameSceneManager* found = cached.get();
  // A registry of another world (tests run several) does not count.
  if (found && &found->world() != world) found = nullptr;
  if (!found) {
    // While no registry is found nothing is cached, so each further call searches the world again.
    found = world->findObjectOfType<GameSceneManager>();
    cached.reset(found);
  }
  return found;
}

ParticleSystem* GameSceneManager::bloodParticles() const { return _bloodParticles.get(); }

void GameSceneManager::RegisterAIStateMachine(int key, AIStateMachine* stateMachine) {
  if (_stateMachines.size() >= _nextSweep) sweepDestroyedStateMachines();
  _stateMachines.try_emplace(key, Ref<AIStateMachine>(stateMachine));
}

void GameSceneManager::sweepDestroyedStateMachines() {
  std::erase_if(_stateMachines, [](const auto& entry) { return !entry.second; });
  // With 300 entries left the next sweep waits for 600; with 50 it waits for 256, so a small map
  // is not scanned over and over.
  _nextSweep = std::max(kFirstSweep, 2 * _stateMachines.size());
}

void GameSceneManager::RegisterPlayerInfo(int key, std::shared_ptr<PlayerInfo> playerInfo) {
  _playerInfos.try_emplace(key, std::move(playerInfo));
}

AIStateMachine* GameSceneManager::GetAIStateMachine(int key) const {
  auto it = _stateMachines.find(key);
  return it == _stateMachines.end() ? nullptr : it->second.get();
}

PlayerInfo* GameSceneManager::GetPlayerInfo(int key) const {
  auto it = _playerInfos.find(key);
  return it == _playerInfos.end() ? nullptr : it->second.get();
}

float GameSceneManager::DistanceToNearestPlayer(Vec3 at) const {
  float nearest = kInfinity;
  for (const auto& [key, info] : _playerInfos)
    if (const Collider* c = info ? info->collider.get() : nullptr)
      nearest = std::min(nearest, distance(at, c->transform().position()));
  return nearest;
}

// Shared materials go back to their backed-up values with the scene.
void GameSceneManager::onDestroyed() {
  for (auto& [key, reset] : _materialControllers) reset();
}

}  // namespace gs
