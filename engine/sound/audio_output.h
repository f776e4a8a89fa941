// Where mixed sound goes: the SDL2 audio device, or the null device for
// --headless runs and machines without sound. Both pull from the same
// VoiceMixer; the SDL device from its own audio thread, the null device on
// the main thread once per frame (so tests can inspect what was mixed, and
// the mixing costs nothing when nobody does).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/sound/voice_mixer.h"

namespace gs {

class AudioOutput {
 public:
  virtual ~AudioOutput() = default;
  virtual std::string name() const = 0;
  virtual int sampleRate() const = 0;
  // Connects the mixer and starts pulling; the mixer outlives the output.
  virtual void start(VoiceMixer& mixer) = 0;
  // Once per frame on the main thread, after the frame's voices were published.
  virtual void frameElapsed(float realSeconds) {}
};

// Plays on the main thread as much audio as the frame lasted. Nobody hears
// it, so it mixes only while someone looks at the samples: a capture with
// room left, or the meter switched on. Otherwise it advances the mixer's
// voices without mixing; either way they start, loop, end and retire at the
// same sample, and everything the game can see of them stays the same.
class NullAudioOutput final : public AudioOutput {
 public:
  explicit NullAudioOutput(int sampleRate = 48000);
  std::string name() const override { return "null"; }
  int sampleRate() const override { return sampleRate_; }
  void start(VoiceMixer& mixer) override { mixer_ = &mixer; }
  void frameElapsed(float realSeconds) override;

  // Keeps up to maxFrames of the following output (interleaved stereo);
  // mixes until they are kept.
  void startCapture(int maxFrames);
  const std::vector<float>& captured() const { return capture_; }
  // Frames of audio played since the start, mixed or not.
  long long framesPlayed() const { return framesPlayed_; }

  // While the meter is on (off at first) every frame is mixed and its peak kept.
  void setMetering(bool on);
  bool metering() const { return metering_; }
  // Largest absolute sample of the last frame's mix; 0 while the meter is off.
  float lastPeak() const { return lastPeak_; }

 private:
  bool listening() const { return metering_ || capture_.size() < captureLimit_; }

  int sampleRate_;
  VoiceMixer* mixer_ = nullptr;
  double owed_ = 0;  // frames of audio the elapsed time asks for, not yet played
  std::vector<float> block_;
  std::vector<float> capture_;
  std::size_t captureLimit_ = 0;
  long long framesPlayed_ = 0;
  bool metering_ = false;
  float lastPeak_ = 0;
};

// Opens the output the game should use: always the null device when
// headless; the SDL device otherwise, falling back to the null device with
// one log line when no device can be opened.
std::unique_ptr<AudioOutput> openAudioOutput(bool headless);

}  // namespace gs
