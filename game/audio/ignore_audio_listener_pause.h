// IgnoreAudioListenerPause: keeps one sound player audible while the game
// (and so the audio listener) is paused, e.g. the pause menu's music.
#pragma once

#include "engine/core/description.h"
#include "engine/sound/sound_player.h"

namespace gs {

class IgnoreAudioListenerPause : public Component {
  GS_COMPONENT(IgnoreAudioListenerPause, Component)

 public:
  static void describe(Describe<IgnoreAudioListenerPause>& d);

  Ref<SoundPlayer> _source;

  void onStart() override;
};

}  // namespace gs
