// AudioListener: the ears of the scene (normally on the main camera). The
// first enabled listener is the one sounds are heard from. The overall
// volume and the pause belong to the listener as a whole, not to one
// component: the game mutes and pauses everything through them.
#pragma once

#include "engine/core/description.h"

namespace gs {

class AudioListener : public Component {
  GS_COMPONENT(AudioListener, Component)

 public:
  // Overall output volume [0..1] of the current world.
  static float volume();
  static void setVolume(float volume);
  // While paused, only players that ignore the listener pause go on.
  static bool paused();
  static void setPaused(bool paused);

  void onEnabled() override;
  void onDisabled() override;

 private:
  bool registered_ = false;
};

}  // namespace gs
