// The SDL2 audio device: 48 kHz float stereo, pulled by SDL's audio thread.
#pragma once

#include <memory>
#include <string>

#include "engine/sound/audio_output.h"

namespace gs {

class SdlAudioOutput final : public AudioOutput {
 public:
  // Null (with the reason) when SDL has no device to give.
  static std::unique_ptr<SdlAudioOutput> open(std::string* why);
  ~SdlAudioOutput() override;

  std::string name() const override { return "SDL " + driver_; }
  int sampleRate() const override { return sampleRate_; }
  void start(VoiceMixer& mixer) override;

 private:
  SdlAudioOutput() = default;
  static void callback(void* self, unsigned char* stream, int bytes);

  unsigned device_ = 0;
  int sampleRate_ = 48000;
  std::string driver_;
  VoiceMixer* mixer_ = nullptr;
};

}  // namespace gs
