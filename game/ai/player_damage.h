// The player as the zombies see it: the one entry through which a zombie's
// blow hurts the player. The player's health component (CharacterManager)
// derives from it, so the AI never depends on the player subsystem.
//
// Depends on: core/component.h.
#pragma once

#include "engine/core/component.h"
#include "engine/core/description.h"

namespace gs {

class PlayerDamageReceiver : public Component {
  GS_COMPONENT(PlayerDamageReceiver, Component)

 public:
  // amount: damage per second, scaled by the step time inside (called once
  // per physics step while a blow lasts); doDamageSound: play the hit sound
  // (once per blow); doPainSound: play a pain cry (throttled by the player).
  virtual void TakeDamage(float amount, bool doDamageSound, bool doPainSound) = 0;
};

}  // namespace gs
