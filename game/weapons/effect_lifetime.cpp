// EffectLifetime: an effect object leaves when its effects are done.
#include "game/weapons/effect_lifetime.h"

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/render/light.h"
#include "engine/render/particle_system.h"
#include "engine/sound/sound_player.h"

namespace gs {

void EffectLifetime::describe(Describe<EffectLifetime>& d) {
  d.field("maxLifetime", &EffectLifetime::maxLifetime, Range::above(0)).field("timer", &EffectLifetime::timer);
}

bool EffectLifetime::effectsOver() const {
  SceneObject& effect = gameObject();
  for (ParticleSystem* system : effect.getComponentsInChildren<ParticleSystem>())
    if (system->isAlive()) return false;
  for (SoundPlayer* sound : effect.getComponentsInChildren<SoundPlayer>())
    if (sound->isPlaying() || sound->isPaused()) return false;
  for (Light* light : effect.getComponentsInChildren<Light>())
    if (light->enabled()) return false;
  return true;
}

void EffectLifetime::physicsStep() {
  timer += Time::deltaTime();
  // The first step lets every effect start before the check.
  if (timer >= maxLifetime || (timer > Time::deltaTime() && effectsOver())) world().destroy(&gameObject());
}

GS_REGISTER_COMPONENT(EffectLifetime)

}  // namespace gs
