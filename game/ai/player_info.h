// The registry's record of the player, created and filled by the player's
// health component when it is first enabled. The AI reads only
// characterManager (a zombie's damage trigger hurts the player through it).
//
// Depends on: core/object.h, ai/player_damage.h.
#pragma once

#include "engine/core/object.h"
#include "game/ai/player_damage.h"

namespace gs {

class Collider;
class Camera;

struct PlayerInfo {
  Ref<Collider> collider;                      // the player's main collider
  Ref<PlayerDamageReceiver> characterManager;  // the player's CharacterManager
  Ref<Camera> camera;                          // the player's scene camera
  Ref<Collider> meleeTrigger;                  // a capsule trigger around the player
};

}  // namespace gs
