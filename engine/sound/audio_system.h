// The audio system of a world: the output device, the real-time mixer, the
// registered sound players and listeners, the overall listener volume and
// pause, and the mixers loaded for this run.
//
// Once per frame (in the draw phase, after the game's updates):
//   1. advance every player's play position by the real frame time;
//   2. weigh the audible players: listener position, spatial blend, mixer
//      group gains, volume;
//   3. keep the most important voices (priority, then loudness) up to the
//      voice limit; the rest play on silently, as virtual voices;
//   4. publish the voices to the audio thread;
//   5. let the null device play the frame's worth of audio (mixing it only
//      while a test captures or meters it).
// Headless runs always use the null device; so do machines without sound.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/world.h"
#include "engine/sound/audio_clip.h"
#include "engine/sound/audio_mixer.h"
#include "engine/sound/audio_output.h"
#include "engine/sound/voice_mixer.h"

namespace gs {

class SoundPlayer;
class AudioListener;

class AudioSystem final : public WorldSystem {
 public:
  explicit AudioSystem(World& world);
  ~AudioSystem() override;

  // After everything else has drawn: the frame's audio pass.
  int order() const override { return 1000; }
  void draw() override;

  void add(SoundPlayer& player);
  void remove(SoundPlayer& player);
  void add(AudioListener& listener);
  void remove(AudioListener& listener);
  // The listener sounds are heard from, or null.
  AudioListener* listener() const;

  float listenerVolume() const { return listenerVolume_; }
  void setListenerVolume(float volume);
  bool listenerPaused() const { return listenerPaused_; }
  void setListenerPaused(bool paused) { listenerPaused_ = paused; }

  // The mixer content/audio/mixers/<name>.json, loaded once per world;
  // null with the reason in `error`.
  AudioMixerPtr mixer(std::string_view name, std::string* error = nullptr);

  // Real voices mixed at once [Limit: 1..64]; default 32.
  int maxVoices() const { return maxVoices_; }
  void setMaxVoices(int voices);

  AudioOutput& output() { return *output_; }
  // Plays through another output from now on (tools rendering to a file,
  // tests of the audio thread). Voices restart on the new output.
  void replaceOutput(std::unique_ptr<AudioOutput> output);
  // The null device when that is what plays, else null.
  NullAudioOutput* nullOutput() { return dynamic_cast<NullAudioOutput*>(output_.get()); }
  VoiceMixer& voiceMixer() { return *voiceMixer_; }

  // Whether the player was among the mixed voices in the last audio pass.
  bool isMixed(const SoundPlayer& player) const;
  int mixedVoiceCount() const { return static_cast<int>(mixedCount_); }

 private:
  struct Candidate {
    SoundPlayer* player;
    float left, right;          // final gains before the overall volume
    std::uint64_t importance;   // priority, then the louder side: larger keeps its voice
    std::uint32_t order;        // place among this frame's audible players, for ties
  };
  struct Slot {
    SoundPlayer* owner = nullptr;
    std::uint32_t restarts = 0;   // the owner's restart count when last sent
    std::uint32_t serial = 0;
    std::uint64_t freedAt = 0;    // epoch at which the slot was last freed
    int candidate = -1;           // the owner's place among this frame's candidates
  };
  struct Retained {
    AudioClipPtr clip;
    std::uint64_t lastEpoch;
  };

  void advanceClocks(float realSeconds);
  void weighVoices();
  void assignSlots();
  void publishVoices();
  void releaseClips();

  World& world_;
  std::unique_ptr<AudioOutput> output_;
  std::unique_ptr<VoiceMixer> voiceMixer_;
  std::vector<SoundPlayer*> players_;
  std::vector<AudioListener*> listeners_;
  std::unordered_map<std::string, AudioMixerPtr> mixers_;
  float listenerVolume_ = 1.0f;
  bool listenerPaused_ = false;
  int maxVoices_ = 32;

  std::vector<Candidate> candidates_;
  std::size_t mixedCount_ = 0;
  Slot slots_[kMaxMixedVoices];
  std::uint32_t nextSerial_ = 1;
  std::uint64_t lastEpoch_ = 0;
  std::vector<Retained> retained_;
};

}  // namespace gs
