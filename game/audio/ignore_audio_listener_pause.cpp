// IgnoreAudioListenerPause.
#include "game/audio/ignore_audio_listener_pause.h"

namespace gs {

// Sets the pause exemption once, at start, on the referenced player; a source assigned after that
// is left unchanged.
GS_REGISTER_COMPONENT(IgnoreAudioListenerPause)

void IgnoreAudioListenerPause::describe(Describe<IgnoreAudioListenerPause>& d) {
  d.field("_source", &IgnoreAudioListenerPause::_source);
}

void IgnoreAudioListenerPause::onStart() {
  if (SoundPlayer* s = _source.get()) s->ignoreListenerPause = true;
}

}  // namespace gs
