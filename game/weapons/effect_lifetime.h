// EffectLifetime: takes a short-lived effect object (a grenade's blast, a
// spent shell) out of the scene once its effects are over — every particle
// system on it and below it has no particle left, every sound player has
// finished and every light is off (ExplosionFlash switches its light off) —
// and at the latest after maxLifetime seconds of game time, so an effect
// whose sound is held by a paused listener still goes. Checked once per
// physics step, so a paused game keeps its effects.
//
// Scene data: {"type": "EffectLifetime", "maxLifetime": 8}
//
// Depends on: core, render (particle system, light), sound/sound_player.h.
#pragma once

#include "engine/core/description.h"

namespace gs {

class EffectLifetime : public Component {
  GS_COMPONENT(EffectLifetime, Component)

 public:
  static void describe(Describe<EffectLifetime>& d);

  float maxLifetime = 8.0f;  // seconds the object may stay at most [> 0]
  float timer = 0.0f;        // seconds since it appeared

  // Nothing of the effect is still showing or sounding.
  bool effectsOver() const;

  void physicsStep() override;
};

}  // namespace gs
