// The real-time mixer: what the output device calls to fill its buffer.
//
// The main thread describes the voices it wants heard once per frame (a
// VoiceFrame: clip samples, start position, left/right gains) and publishes
// it through a lock-free triple buffer; the consumer (the SDL audio thread,
// or the main thread itself with the null device) takes the newest frame at
// the start of each render and mixes. A consumer nobody listens to (the null
// device) may advance instead: the voices move on exactly as a render would
// move them, only no sample is computed. Voices keep their own cursor across
// frames as long as their serial stays the same, so playback never depends
// on the frame rate. Gains glide over a few milliseconds so volume changes,
// starts and stops do not click.
//
// Nothing in render() allocates, locks or waits. Clip samples are read
// through raw pointers: the publisher must keep each clip alive until
// finishedEpoch() has passed the last frame that named it (AudioSystem does).
#pragma once

#include <array>
#include <atomic>
#include <cstdint>

namespace gs {

// Real voices mixed at once [Limit: 1..64]; more playing sounds are virtual.
inline constexpr int kMaxMixedVoices = 64;

struct VoiceCommand {
  const float* samples = nullptr;  // mono clip samples
  int frameCount = 0;
  int sampleRate = 48000;
  // 0 = slot empty; a new value (re)starts the voice at startFrame.
  std::uint32_t serial = 0;
  double startFrame = 0;  // in clip frames
  float pitch = 1.0f;     // playback rate factor [Limit: 0.05..4]
  float gainLeft = 0.0f;
  float gainRight = 0.0f;
  bool loop = false;
};

struct VoiceFrame {
  std::array<VoiceCommand, kMaxMixedVoices> voices;
  float masterGain = 1.0f;
  std::uint64_t epoch = 0;
};

class VoiceMixer {
 public:
  explicit VoiceMixer(int outputRate);
  VoiceMixer(const VoiceMixer&) = delete;
  VoiceMixer& operator=(const VoiceMixer&) = delete;

  int outputRate() const { return outputRate_; }

  // Main thread: fill the returned frame completely, then publish it.
  VoiceFrame& backFrame() { return slots_[back_]; }
  // Returns the epoch given to the published frame (1, 2, ...).
  std::uint64_t publish();
  // The newest epoch whose render has completed (0 before the first).
  std::uint64_t finishedEpoch() const { return finished_.load(std::memory_order_acquire); }

  // Consumer: mixes `frames` stereo frames (interleaved L, R) into `out`,
  // replacing its contents.
  void render(float* out, int frames);
  // Consumer: plays `frames` stereo frames into nowhere. Voices start, glide,
  // loop, end and retire, and the epoch finishes, exactly as with render, so
  // a later render carries on as if every frame had been mixed.
  void advance(int frames);

  // Consumer-side statistics, for tests and diagnostics.
  int activeVoices() const { return activeVoices_; }

 private:
  struct VoiceState {
    std::uint32_t serial = 0;
    const float* samples = nullptr;
    int frameCount = 0;
    double cursor = 0;
    double step = 1;
    float gainLeft = 0, gainRight = 0;
    bool loop = false;
    bool sounding = false;
  };

  void take(const VoiceFrame& frame);
  // One pass of the consumer; `out` null plays the voices without mixing.
  void play(float* out, int frames);
  // Moves one voice on by `frames`, mixing it into `out` unless that is null.
  void playVoice(VoiceState& v, float targetLeft, float targetRight, bool retiring, float* out, int frames);

  const int outputRate_;
  VoiceFrame slots_[3];
  // Index of the published frame, with kDirty set while the consumer has not taken it.
  std::atomic<unsigned> ready_{1};
  int back_ = 0;   // main thread's slot
  int front_ = 2;  // consumer's slot
  std::atomic<std::uint64_t> finished_{0};
  std::uint64_t nextEpoch_ = 1;

  // Consumer-only state.
  std::array<VoiceState, kMaxMixedVoices> state_{};
  float masterGain_ = 1.0f;
  int activeVoices_ = 0;
};

}  // namespace gs
