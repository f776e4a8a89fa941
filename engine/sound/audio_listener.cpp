// AudioListener: registration with the audio system, and the overall volume and pause.
#include "engine/sound/audio_listener.h"

#include "engine/core/world.h"
#include "engine/sound/audio_system.h"

namespace gs {

// Keeps a listener registered with its world's AudioSystem while it is enabled. The static volume
// and pause functions store nothing: they go to the current world's system, whereas registration
// uses the component's own world.
GS_REGISTER_COMPONENT(AudioListener)

float AudioListener::volume() { return World::current().system<AudioSystem>().listenerVolume(); }
void AudioListener::setVolume(float volume) { World::current().system<AudioSystem>().setListenerVolume(volume); }
bool AudioListener::paused() { return World::current().system<AudioSystem>().listenerPaused(); }
void AudioListener::setPaused(bool paused) { World::current().system<AudioSystem>().setListenerPaused(paused); }

void AudioListener::onEnabled() {
  world().system<AudioSystem>().add(*this);
  registered_ = true;
}

void AudioListener::onDisabled() {
  // Pairs each removal with an earlier add, so a repeated call does nothing.
  if (!registered_) return;
  if (auto* system = world().findSystem<AudioSystem>()) system->remove(*this);
  registered_ = false;
}

}  // namespace gs
