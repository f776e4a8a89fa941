// The null device, and the choice between it and the SDL device.
#include "engine/sound/audio_output.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/sound/sdl_audio_output.h"

namespace gs {

namespace {
// Stands in for a sound card by turning elapsed frame time into a count of audio frames and
// driving the mixer for that many, in blocks of at most this size. Each block is either rendered,
// for the meter and the capture, or merely advanced. openAudioOutput picks this device when
// headless or when SDL cannot open one.
constexpr int kNullBlockFrames = 512;
}

NullAudioOutput::NullAudioOutput(int sampleRate)
    : sampleRate_(sampleRate), block_(2 * kNullBlockFrames, 0.0f) {}

void NullAudioOutput::frameElapsed(float realSeconds) {
  if (!mixer_ || !(realSeconds > 0)) return;
  // The fraction of a frame left after the loop carries over to the next call, so rounding does
  // not build up. At 48000 Hz, 0.03125 s owes 1500 frames, played as 512, 512 and 476.
  owed_ += static_cast<double>(realSeconds) * sampleRate_;
  float peak = 0;
  while (owed_ >= 1.0) {
    int frames = static_cast<int>(std::min<double>(owed_, kNullBlockFrames));
    owed_ -= frames;
    framesPlayed_ += frames;
    // Asked again for every block, so mixing can stop partway through a call once the capture is
    // full.
    if (!listening()) {
      mixer_->advance(frames);
      continue;
    }
    mixer_->render(block_.data(), frames);
    if (metering_)
      for (int n = 0; n < 2 * frames; ++n) peak = std::max(peak, std::fabs(block_[static_cast<std::size_t>(n)]));
    std::size_t room = captureLimit_ > capture_.size() ? captureLimit_ - capture_.size() : 0;
    std::size_t take = std::min<std::size_t>(room, static_cast<std::size_t>(2 * frames));
    capture_.insert(capture_.end(), block_.begin(), block_.begin() + static_cast<std::ptrdiff_t>(take));
  }
  lastPeak_ = peak;
}

void NullAudioOutput::startCapture(int maxFrames) {
  capture_.clear();
  captureLimit_ = static_cast<std::size_t>(std::max(0, maxFrames)) * 2;
  capture_.reserve(captureLimit_);
}

void NullAudioOutput::setMetering(bool on) {
  metering_ = on;
  if (!on) lastPeak_ = 0;
}

std::unique_ptr<AudioOutput> openAudioOutput(bool headless) {
  if (headless) return std::make_unique<NullAudioOutput>();
  std::string why;
  if (auto sdl = SdlAudioOutput::open(&why)) return sdl;
  log("AUDIO: no sound device (" + why + "); the game runs silent on the null device");
  return std::make_unique<NullAudioOutput>();
}

}  // namespace gs
