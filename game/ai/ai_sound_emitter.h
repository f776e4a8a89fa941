// A sound in the world as zombies hear it: a trigger sphere tagged
// "AI Sound Emitter" whose radius grows at once and shrinks slowly back.
// The zombie scream and the player's taunt resize one.
//
// Depends on: core/component.h, physics/collider.h.
#pragma once

#include "engine/core/component.h"
#include "engine/core/description.h"

namespace gs {

class SphereCollider;

class AISoundEmitter : public Component {
  GS_COMPONENT(AISoundEmitter, Component)

 public:
  static void describe(Describe<AISoundEmitter>& d);

  // Starts a change of the sphere's radius: growing is always at once,
  // shrinking takes _decayRate seconds unless instant.
  void SetRadius(float newRadius, bool instantResize = false);

  float radius() const;
  float targetRadius() const { return _tgtRadius; }

  void onCreated() override;
  void physicsStep() override;

  float _decayRate = 1.0f;  // seconds a shrink takes [>= 0]; 0.02 or less: never shrinks by itself

 private:
  Ref<SphereCollider> _collider;
  float _srcRadius = 0.0f;
  float _tgtRadius = 0.0f;
  float _interpolator = 0.0f;
  float _interpolatorSpeed = 0.0f;
};

}  // namespace gs
