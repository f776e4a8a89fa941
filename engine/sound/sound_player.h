// SoundPlayer: plays one clip from its object's position, into a mixer
// group. The play position and playing flag are kept on the main thread and
// advance with real (unscaled) time at the end of every frame, the frame a
// sound starts in included (it is heard from that frame's end on, so by the
// next update about a frame of it has played). The same with the SDL and
// the null device; the audio thread only renders what the audio system
// publishes.
//
// Scene data: "clip" ("family/sound"), "volume" [0..1], "spatialBlend"
// [0 = 2D .. 1 = positional], "pitch" [0.05..4], "loop", "mute",
// "playOnAwake", "priority" [0..256, larger = more important when the
// output runs out of voices], "ignoreListenerPause", "minDistance",
// "maxDistance" (metres), "output" ("Mixer/Group", null = straight out).
// Named operations: "Play", "Stop", "Pause", "UnPause".
//
// Disabling the player (or its object) stops it.
#pragma once

#include <cstdint>

#include "engine/core/description.h"
#include "engine/sound/audio_clip.h"
#include "engine/sound/audio_mixer.h"

namespace gs {

class SoundPlayer : public Component {
  GS_COMPONENT(SoundPlayer, Component)

 public:
  static void describe(Describe<SoundPlayer>& d);

  float volume = 1.0f;
  float spatialBlend = 0.0f;
  float pitch = 1.0f;
  bool loop = false;
  bool mute = false;
  bool playOnAwake = false;
  int priority = 128;
  bool ignoreListenerPause = false;
  float minDistance = 1.0f;
  float maxDistance = 500.0f;
  AudioMixerGroupPtr output;

  AudioClipPtr clip() const { return clip_; }
  // A different clip stops the player and rewinds it.
  void setClip(AudioClipPtr clip);

  // Starts from the position set with setTime since the last play, else
  // from the start (so playing a playing player restarts it).
  void play();
  void stop();
  void pause();
  void unPause();

  // Started and neither stopped, ended nor paused (a listener pause keeps it playing).
  bool isPlaying() const { return playing_ && !paused_; }
  bool isPaused() const { return playing_ && paused_; }
  // Play position in seconds [0, clip length].
  float time() const { return static_cast<float>(position_); }
  void setTime(float seconds);

  void onEnabled() override;
  void onDisabled() override;

 private:
  friend class AudioSystem;
  // Advances the play position by real seconds; called once per frame.
  void advance(float realSeconds, bool listenerPaused);
  // Heard this frame (before the voice limit).
  bool audible(bool listenerPaused) const;

  AudioClipPtr clip_;
  double position_ = 0;
  bool playing_ = false;
  bool paused_ = false;
  bool seeked_ = false;        // setTime since the last play
  std::uint32_t restarts_ = 0; // changes whenever the audio thread must jump
  bool registered_ = false;
};

}  // namespace gs
