// AudioOnEnter: an animation-state behaviour that plays one sound of a
// collection's bank where the animated object stands, each time its state
// is entered. In a controller asset:
//   "behaviours": [{"type": "AudioOnEnter", "_audioCollection": "zombie_attacks", "_bank": 0}]
#pragma once

#include "engine/anim/state_behaviour.h"
#include "game/audio/audio_collection.h"

namespace gs {

class AudioOnEnter : public StateMachineBehaviour {
  GS_STATE_BEHAVIOUR(AudioOnEnter, StateMachineBehaviour)

 public:
  static void describe(DescribeBehaviour<AudioOnEnter>& d);

  AudioCollectionPtr _audioCollection;
  int _bank = 0;

  void OnStateEnter(Animator& animator, const AnimatorStateInfo& stateInfo, int layerIndex) override;
};

}  // namespace gs
