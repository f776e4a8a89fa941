// The real-time mixer: triple-buffer hand-off, voice cursors, gain glides,
// linear-interpolated resampling and a soft limiter on the sum.
#include "engine/sound/voice_mixer.h"

#include <algorithm>
#include <cmath>

namespace gs {

namespace {
constexpr unsigned kDirty = 4u;
// Frames over which gains glide to their new value (about 2.7 ms at 48 kHz).
constexpr int kGlideFrames = 128;

// Transparent below 0.7, rounds peaks off towards 1 above it.
inline float softLimit(float x) {
  float a = std::fabs(x);
  if (a <= 0.7f) return x;
  float over = (a - 0.7f) / 0.3f;
  float shaped = 0.7f + 0.3f * over / (1.0f + over);
  return x < 0 ? -shaped : shaped;
}
}  // namespace

VoiceMixer::VoiceMixer(int outputRate) : outputRate_(outputRate > 0 ? outputRate : 48000) {}

std::uint64_t VoiceMixer::publish() {
  std::uint64_t epoch = nextEpoch_++;
  slots_[back_].epoch = epoch;
  unsigned previous = ready_.exchange(static_cast<unsigned>(back_) | kDirty, std::memory_order_acq_rel);
  back_ = static_cast<int>(previous & 3u);
  return epoch;
}

void VoiceMixer::take(const VoiceFrame& frame) {
  masterGain_ = frame.masterGain;
  for (int i = 0; i < kMaxMixedVoices; ++i) {
    const VoiceCommand& c = frame.voices[static_cast<std::size_t>(i)];
    VoiceState& v = state_[static_cast<std::size_t>(i)];
    if (c.serial == 0 || c.serial == v.serial || !c.samples || c.frameCount <= 0) continue;
    // A new voice in this slot starts silent and glides up.
    v.serial = c.serial;
    v.samples = c.samples;
    v.frameCount = c.frameCount;
    v.cursor = std::clamp(c.startFrame, 0.0, static_cast<double>(c.frameCount));
    v.loop = c.loop;
    v.gainLeft = v.gainRight = 0.0f;
    v.sounding = v.cursor < c.frameCount || c.loop;
    if (v.loop && v.cursor >= c.frameCount) v.cursor = 0;
  }
}

void VoiceMixer::render(float* out, int frames) {
  if (frames <= 0) return;
  unsigned r = ready_.load(std::memory_order_acquire);
  if (r & kDirty) {
    unsigned previous = ready_.exchange(static_cast<unsigned>(front_), std::memory_order_acq_rel);
    front_ = static_cast<int>(previous & 3u);
    take(slots_[front_]);
  }
  const VoiceFrame& frame = slots_[front_];
  std::fill(out, out + 2 * frames, 0.0f);
  int active = 0;
  for (int i = 0; i < kMaxMixedVoices; ++i) {
    VoiceState& v = state_[static_cast<std::size_t>(i)];
    if (!v.sounding) continue;
    const VoiceCommand& c = frame.voices[static_cast<std::size_t>(i)];
    bool retiring = c.serial != v.serial;
    if (!retiring) {
      v.loop = c.loop;
      v.step = static_cast<double>(c.sampleRate) * std::clamp(c.pitch, 0.05f, 4.0f) / outputRate_;
    }
    mixVoice(v, retiring ? 0.0f : c.gainLeft, retiring ? 0.0f : c.gainRight, retiring, out, frames);
    if (v.sounding) ++active;
  }
  activeVoices_ = active;
  const float master = masterGain_;
  for (int n = 0; n < 2 * frames; ++n) out[n] = softLimit(out[n] * master);
  finished_.store(frame.epoch, std::memory_order_release);
}

void VoiceMixer::mixVoice(VoiceState& v, float targetLeft, float targetRight, bool retiring, float* out,
                          int frames) {
  // A retiring voice fades out within this render: its clip may be released
  // as soon as the render completes.
  const int glide = retiring ? std::min(kGlideFrames, frames) : kGlideFrames;
  const float stepLeft = (targetLeft - v.gainLeft) / glide;
  const float stepRight = (targetRight - v.gainRight) / glide;
  const float* s = v.samples;
  const int count = v.frameCount;
  const double end = static_cast<double>(count);
  double cursor = v.cursor;
  float gl = v.gainLeft, gr = v.gainRight;
  for (int n = 0; n < frames; ++n) {
    if (n < glide) {
      gl += stepLeft;
      gr += stepRight;
    } else {
      gl = targetLeft;
      gr = targetRight;
    }
    int index = static_cast<int>(cursor);
    float frac = static_cast<float>(cursor - index);
    float a = s[index];
    float b = index + 1 < count ? s[index + 1] : (v.loop ? s[0] : 0.0f);
    float sample = a + (b - a) * frac;
    out[2 * n] += sample * gl;
    out[2 * n + 1] += sample * gr;
    cursor += v.step;
    if (cursor >= end) {
      if (!v.loop) {
        v.sounding = false;
        break;
      }
      cursor -= end;
    }
  }
  v.cursor = cursor;
  v.gainLeft = gl;
  v.gainRight = gr;
  if (retiring) {
    v.sounding = false;
    v.serial = 0;
  }
}

}  // namespace gs
