// The player-side receiver of animation events on the weapon hands: it
// knows the player's health component and takes the fire event, which has
// nothing to do (the weapons time their shots themselves).
//
// Depends on: core/component.h, ai/player_damage.h.
#pragma once

#include "engine/core/component.h"
#include "engine/core/description.h"
#include "game/ai/player_damage.h"

namespace gs {

class AnimatorEventHandler : public Component {
  GS_COMPONENT(AnimatorEventHandler, Component)

 public:
  static void describe(Describe<AnimatorEventHandler>& d);
  void onStart() override;
  void FireWeaponEvent(int direction) {}

  PlayerDamageReceiver* characterManager() const { return _characterManager.get(); }

 private:
  Ref<PlayerDamageReceiver> _characterManager;
};

// Removes its object a set time after it appeared: the copies of the scream
// emitter would otherwise stay for the rest of the scene.
class AITemporaryObject : public Component {
  GS_COMPONENT(AITemporaryObject, Component)

 public:
  static void describe(Describe<AITemporaryObject>& d);
  void onStart() override;

  float _lifetime = 5.0f;  // seconds of game time [>= 0]
};

}  // namespace gs
