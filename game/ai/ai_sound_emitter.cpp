// AISoundEmitter: the resizing sound sphere.
#include "game/ai/ai_sound_emitter.h"

#include "engine/core/world.h"
#include "engine/physics/collider.h"

namespace gs {

// SetRadius only sets the start, the target and a fresh interpolation, while physicsStep moves the
// collider's radius along it and switches the sphere off at zero.
GS_REGISTER_COMPONENT(AISoundEmitter)

void AISoundEmitter::describe(Describe<AISoundEmitter>& d) {
  d.field("_decayRate", &AISoundEmitter::_decayRate, Range::atLeast(0));
}

float AISoundEmitter::radius() const {
  SphereCollider* sphere = _collider.get();
  return sphere ? sphere->radius() : 0.0f;
}

void AISoundEmitter::onCreated() {
  _collider.reset(gameObject().getComponent<SphereCollider>());
  if (SphereCollider* sphere = _collider.get()) _srcRadius = _tgtRadius = sphere->radius();
  _interpolator = 0.0f;
  // Worked out once, at creation: a decay of 0.5 s gives a speed of 2 per second.
  _interpolatorSpeed = _decayRate > 0.02f ? 1.0f / _decayRate : 0.0f;
}

void AISoundEmitter::SetRadius(float newRadius, bool instantResize) {
  SphereCollider* sphere = _collider.get();
  if (!sphere || newRadius == _tgtRadius) return;
  // Growing makes source and target equal, so the next step jumps there. Shrinking from 10 to 2
  // over 1 s starts at the current radius and passes 6 after half a second.
  _srcRadius = (instantResize || sphere->radius() < newRadius) ? newRadius : sphere->radius();
  _tgtRadius = newRadius;
  _interpolator = 0.0f;
}

void AISoundEmitter::physicsStep() {
  SphereCollider* sphere = _collider.get();
  if (!sphere) return;
  _interpolator = clamp01(_interpolator + Time::deltaTime() * _interpolatorSpeed);
  float r = _srcRadius + (_tgtRadius - _srcRadius) * _interpolator;
  // Resizing rebuilds the shape in the physics world: only when it changes.
  if (sphere->radius() != r) sphere->setRadius(r);
  // A sphere of radius 0 is switched off.
  bool on = !(r < kSmallestPositive);
  if (sphere->enabled() != on) sphere->setEnabled(on);
}

}  // namespace gs
