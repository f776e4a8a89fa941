// Where mixed sound goes: the SDL2 audio device, or the null device for
// --headless runs and machines without sound. Both pull from the same
// VoiceMixer; the SDL device from its own audio thread, the null device on
// the main thread once per frame (so tests can inspect what was mixed).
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

// Mixes on the main thread as much audio as the frame lasted, into a
// scratch buffer nobody hears. Optionally keeps what it mixed.
class NullAudioOutput final : public AudioOutput {
 public:
  explicit NullAudioOutput(int sampleRate = 48000);
  std::string name() const override { return "null"; }
  int sampleRate() const override { return sampleRate_; }
  void start(VoiceMixer& mixer) override { mixer_ = &mixer; }
  void frameElapsed(float realSeconds) override;

  // Keeps up to maxFrames of the following output (interleaved stereo).
  void startCapture(int maxFrames);
  const std::vector<float>& captured() const { return capture_; }
  long long framesMixed() const { return framesMixed_; }
  // Largest absolute sample of the last frame's mix.
  float lastPeak() const { return lastPeak_; }

 private:
  int sampleRate_;
  VoiceMixer* mixer_ = nullptr;
  double owed_ = 0;  // frames of audio the elapsed time asks for, not yet mixed
  std::vector<float> block_;
  std::vector<float> capture_;
  std::size_t captureLimit_ = 0;
  long long framesMixed_ = 0;
  float lastPeak_ = 0;
};

// Opens the output the game should use: always the null device when
// headless; the SDL device otherwise, falling back to the null device with
// one log line when no device can be opened.
std::unique_ptr<AudioOutput> openAudioOutput(bool headless);

}  // namespace gs
