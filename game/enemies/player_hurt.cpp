// Routing scripted enemies' damage to the player.
#include "game/enemies/player_hurt.h"

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "game/ai/game_scene_manager.h"
#include "game/ai/player_damage.h"
#include "game/player/health.h"

namespace gs {

// Looks for a Health on the struck object or above it and, failing that, for a
// PlayerDamageReceiver: first by the id of the struck collider in the registry, then by the
// object's other colliders, last among its parents. The first one found takes the blow.
bool hurtPlayer(SceneObject& struck, Collider* collider, float damage) {
  if (Health* keyboardPlayer = struck.getComponentInParent<Health>()) {
    keyboardPlayer->SetDamage(damage);
    return true;
  }
  PlayerDamageReceiver* player = nullptr;
  if (GameSceneManager* registry = GameSceneManager::instance()) {
    if (collider)
      if (PlayerInfo* info = registry->GetPlayerInfo(collider->id())) player = info->characterManager.get();
    if (!player)
      for (Collider* c : struck.getComponents<Collider>())
        if (PlayerInfo* info = registry->GetPlayerInfo(c->id())) {
          player = info->characterManager.get();
          if (player) break;
        }
  }
  if (!player) player = struck.getComponentInParent<PlayerDamageReceiver>();
  if (!player) return false;
  // The player's entry takes damage per second of the step it comes in.
  float dt = Time::deltaTime();
  // A step without duration cannot carry a rate and would mean dividing by zero, so the blow is
  // reported as not delivered.
  if (dt <= 0) return false;
  // 20 points in a step of 0.02 s are passed as 1000 per second, which over that step is 20 again.
  player->TakeDamage(damage / dt, true, true);
  return true;
}

}  // namespace gs
