// SoundPlayer: playback state on the main thread.
#include "engine/sound/sound_player.h"

#include <algorithm>
#include <cmath>

#include "engine/core/world.h"
#include "engine/sound/audio_system.h"

namespace gs {

// Keeps a playback clock that AudioSystem moves once per frame through advance() and then checks
// with audible() to pick the voices to mix. Control calls change only flags, the position and
// restarts_; publishVoices() compares that counter with the last one it sent and makes the audio
// thread jump when they differ.
GS_REGISTER_COMPONENT(SoundPlayer)

void SoundPlayer::describe(Describe<SoundPlayer>& d) {
  d.property("clip", &SoundPlayer::clip, &SoundPlayer::setClip)
      .field("volume", &SoundPlayer::volume, Range{0, 1})
      .field("spatialBlend", &SoundPlayer::spatialBlend, Range{0, 1})
      .field("pitch", &SoundPlayer::pitch, Range{0.05, 4})
      .field("loop", &SoundPlayer::loop)
      .field("mute", &SoundPlayer::mute)
      .field("playOnAwake", &SoundPlayer::playOnAwake)
      .field("priority", &SoundPlayer::priority, Range{0, 256})
      .field("ignoreListenerPause", &SoundPlayer::ignoreListenerPause)
      .field("minDistance", &SoundPlayer::minDistance, Range::above(0))
      .field("maxDistance", &SoundPlayer::maxDistance, Range::above(0))
      .field("output", &SoundPlayer::output)
      .op("Play", &SoundPlayer::play)
      .op("Stop", &SoundPlayer::stop)
      .op("Pause", &SoundPlayer::pause)
      .op("UnPause", &SoundPlayer::unPause);
}

// Setting the clip already held changes nothing, so a playing sound goes on. Otherwise stop() also
// drops a pending seek, so setTime() must come after setClip().
void SoundPlayer::setClip(AudioClipPtr clip) {
  if (clip == clip_) return;
  stop();
  clip_ = std::move(clip);
}

void SoundPlayer::play() {
  if (!clip_) return;
  if (!seeked_) position_ = 0;
  playing_ = true;
  paused_ = false;
  seeked_ = false;
  ++restarts_;
}

void SoundPlayer::stop() {
  playing_ = false;
  paused_ = false;
  seeked_ = false;
  position_ = 0;
}

void SoundPlayer::pause() {
  if (playing_) paused_ = true;
}

void SoundPlayer::unPause() {
  if (!playing_ || !paused_) return;
  paused_ = false;
  ++restarts_;
}

// Without a clip the length is 0, so the position becomes 0. On a stopped player the seek waits
// for the next play().
void SoundPlayer::setTime(float seconds) {
  float length = clip_ ? clip_->length() : 0.0f;
  position_ = std::isfinite(seconds) ? std::clamp(seconds, 0.0f, length) : 0.0;
  seeked_ = true;
  if (playing_) ++restarts_;
}

void SoundPlayer::onEnabled() {
  world().system<AudioSystem>().add(*this);
  registered_ = true;
  if (playOnAwake) play();
}

void SoundPlayer::onDisabled() {
  stop();
  if (registered_) {
    // The system holds plain pointers to its players, so this one must leave its lists and voice
    // slots.
    if (auto* system = world().findSystem<AudioSystem>()) system->remove(*this);
    registered_ = false;
  }
}

void SoundPlayer::advance(float realSeconds, bool listenerPaused) {
  if (!playing_ || paused_ || (listenerPaused && !ignoreListenerPause)) return;
  const double length = clip_ ? clip_->length() : 0.0;
  position_ += static_cast<double>(realSeconds) * std::clamp(pitch, 0.05f, 4.0f);
  if (position_ < length) return;
  if (loop && length > 0) {
    // The overshoot carries into the next round: in a 2 s loop, 1.9 s plus 0.25 s gives 0.15 s.
    position_ = std::fmod(position_, length);
  } else {
    playing_ = false;
    seeked_ = false;
    position_ = 0;
  }
}

// Muting gives up the voice while advance() keeps time. The clip test lets publishVoices()
// dereference clip_.
bool SoundPlayer::audible(bool listenerPaused) const {
  return playing_ && !paused_ && clip_ && clip_->samples() > 0 && !mute &&
         !(listenerPaused && !ignoreListenerPause);
}

}  // namespace gs
