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

// The cursor of the n-th frame after one at `start`. Mixing and advancing
// both place frames with this alone, so they agree to the bit.
inline double cursorAt(double start, int n, double step) { return start + static_cast<double>(n) * step; }

// Frames a voice at `cursor` (< end) plays before its cursor reaches `end`,
// the frame that reaches it included; at most `limit`.
int framesToEnd(double cursor, double step, double end, int limit) {
  const double room = (end - cursor) / step;
  int n = room >= limit ? limit : std::max(1, static_cast<int>(std::ceil(room)));
  // The division may round either way; the cursors themselves decide.
  while (n > 1 && cursorAt(cursor, n - 1, step) >= end) --n;
  while (n < limit && cursorAt(cursor, n, step) < end) ++n;
  return n;
}

// A straight gain ramp over the first frames of a pass, then the target.
struct Glide {
  float from, step, to;
  int frames;
  Glide(float start, float target, int length)
      : from(start), step((target - start) / length), to(target), frames(length) {}
  // Gain of the n-th frame of the pass.
  float at(int n) const { return n < frames ? from + step * static_cast<float>(n + 1) : to; }
};

// The clip at a fractional frame, linearly interpolated; a loop's last
// frame leads into its first.
inline float sampleAt(const float* samples, int frameCount, bool loop, double at) {
  const int index = static_cast<int>(at);
  const float frac = static_cast<float>(at - index);
  const float a = samples[index];
  const float b = index + 1 < frameCount ? samples[index + 1] : (loop ? samples[0] : 0.0f);
  return a + (b - a) * frac;
}

// Resamples `count` frames of a voice from `cursor` on and adds them into
// the interleaved `out`, whose first frame is the pass's frame `first`.
void mixRun(const float* samples, int frameCount, bool loop, double cursor, double step, int count, int first,
            const Glide& left, const Glide& right, float* out) {
  // Frames still on the gain ramp, then the rest at the target gains.
  const int ramped = std::clamp(left.frames - first, 0, count);
  for (int k = 0; k < ramped; ++k) {
    const float sample = sampleAt(samples, frameCount, loop, cursorAt(cursor, k, step));
    out[2 * k] += sample * left.at(first + k);
    out[2 * k + 1] += sample * right.at(first + k);
  }
  for (int k = ramped; k < count; ++k) {
    const float sample = sampleAt(samples, frameCount, loop, cursorAt(cursor, k, step));
    out[2 * k] += sample * left.to;
    out[2 * k + 1] += sample * right.to;
  }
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
    v.cursor = std::isfinite(c.startFrame) ? std::clamp(c.startFrame, 0.0, static_cast<double>(c.frameCount)) : 0.0;
    v.loop = c.loop;
    v.gainLeft = v.gainRight = 0.0f;
    v.sounding = v.cursor < c.frameCount || c.loop;
    if (v.loop && v.cursor >= c.frameCount) v.cursor = 0;
  }
}

void VoiceMixer::render(float* out, int frames) {
  if (frames <= 0) return;
  play(out, frames);
}

void VoiceMixer::advance(int frames) {
  if (frames <= 0) return;
  play(nullptr, frames);
}

void VoiceMixer::play(float* out, int frames) {
  unsigned r = ready_.load(std::memory_order_acquire);
  if (r & kDirty) {
    unsigned previous = ready_.exchange(static_cast<unsigned>(front_), std::memory_order_acq_rel);
    front_ = static_cast<int>(previous & 3u);
    take(slots_[front_]);
  }
  const VoiceFrame& frame = slots_[front_];
  if (out) std::fill(out, out + 2 * frames, 0.0f);
  int active = 0;
  for (int i = 0; i < kMaxMixedVoices; ++i) {
    VoiceState& v = state_[static_cast<std::size_t>(i)];
    if (!v.sounding) continue;
    const VoiceCommand& c = frame.voices[static_cast<std::size_t>(i)];
    bool retiring = c.serial != v.serial;
    if (!retiring) {
      v.loop = c.loop;
      // A pitch that is not a number plays at the clip's own rate.
      const float pitch = std::isfinite(c.pitch) ? std::clamp(c.pitch, 0.05f, 4.0f) : 1.0f;
      const int rate = c.sampleRate > 0 ? c.sampleRate : outputRate_;
      v.step = static_cast<double>(rate) * pitch / outputRate_;
    }
    playVoice(v, retiring ? 0.0f : c.gainLeft, retiring ? 0.0f : c.gainRight, retiring, out, frames);
    if (v.sounding) ++active;
  }
  activeVoices_ = active;
  if (out) {
    const float master = masterGain_;
    for (int n = 0; n < 2 * frames; ++n) out[n] = softLimit(out[n] * master);
  }
  finished_.store(frame.epoch, std::memory_order_release);
}

void VoiceMixer::playVoice(VoiceState& v, float targetLeft, float targetRight, bool retiring, float* out,
                           int frames) {
  // A retiring voice fades out within this pass: its clip may be released
  // as soon as the pass completes.
  const int glideFrames = retiring ? std::min(kGlideFrames, frames) : kGlideFrames;
  const Glide left(v.gainLeft, targetLeft, glideFrames);
  const Glide right(v.gainRight, targetRight, glideFrames);
  const double end = static_cast<double>(v.frameCount);
  double cursor = v.cursor;
  int played = 0;
  // Runs of frames between the clip's end: a loop may wrap several times.
  while (played < frames) {
    const int run = framesToEnd(cursor, v.step, end, frames - played);
    if (out) mixRun(v.samples, v.frameCount, v.loop, cursor, v.step, run, played, left, right, out + 2 * played);
    played += run;
    cursor = cursorAt(cursor, run, v.step);
    if (cursor >= end) {
      if (!v.loop) {
        v.sounding = false;
        break;
      }
      // Several lengths at once when a step is longer than the whole clip.
      cursor = std::fmod(cursor, end);
    }
  }
  v.cursor = cursor;
  if (played > 0) {
    v.gainLeft = left.at(played - 1);
    v.gainRight = right.at(played - 1);
  }
  if (retiring) {
    v.sounding = false;
    v.serial = 0;
  }
}

}  // namespace gs
