// AudioOnEnter.
#include "game/audio/audio_on_enter.h"

#include "engine/anim/animator.h"
#include "game/audio/audio_manager.h"

namespace gs {

// On state entry, looks up the audio manager and hands it one clip from the configured collection,
// along with that collection's group, volume, blend and priority.
GS_REGISTER_STATE_BEHAVIOUR(AudioOnEnter)

void AudioOnEnter::describe(DescribeBehaviour<AudioOnEnter>& d) {
  d.field("_audioCollection", &AudioOnEnter::_audioCollection).field("_bank", &AudioOnEnter::_bank);
}

void AudioOnEnter::OnStateEnter(Animator& animator, const AnimatorStateInfo&, int) {
  AudioManager* manager = AudioManager::instance();
  // With no manager or no collection assigned, the state is entered silently.
  if (!manager || !_audioCollection) return;
  const AudioCollection& c = *_audioCollection;
  manager->PlayOneShotSound(c.audioGroup(), c.Item(_bank), animator.transform().position(), c.volume(),
                            c.spatialBlend(), c.priority(), 0.0f, false);
}

}  // namespace gs
