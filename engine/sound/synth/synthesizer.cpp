// The synthesiser: layers (sources through envelopes and filters, each
// brought to a peak of 1 and scaled by its gain), summed, effects, loop
// folding, DC removal and normalisation.
#include "engine/sound/synth/synthesizer.h"

#include <algorithm>
#include <cmath>

#include "engine/sound/synth/dsp.h"

namespace gs::synth {

// Turns a recipe and a variant number into one mono buffer. render() seeds the random numbers, has
// renderLayer() make each layer, places and repeats it, folds loops, and then treats the whole
// mix. renderLayer() fills a buffer from one source and applies envelope, filters, drive and
// effects in that order. A Context carries the sample rate, pitch factor and random generator
// through these calls; the order of draws shapes the result, so adding or moving a draw changes
// the samples. The filter coefficients set here are refreshed while a sound runs.
void Biquad::set(FilterType type, float frequency, float q, float gainDb, float sampleRate) {
  // Keeps the cutoff above zero and below half the sample rate, past which sw and alpha would turn
  // negative. At 48000 Hz the highest cutoff is 21600 Hz.
  float f = std::clamp(frequency, 10.0f, 0.45f * sampleRate);
  float w = kTwoPi * f / sampleRate;
  float cw = std::cos(w), sw = std::sin(w);
  float alpha = sw / (2.0f * std::max(q, 0.05f));
  float b0, b1, b2, a0, a1, a2;
  switch (type) {
    case FilterType::Lowpass:
      b0 = (1 - cw) / 2, b1 = 1 - cw, b2 = (1 - cw) / 2, a0 = 1 + alpha, a1 = -2 * cw, a2 = 1 - alpha;
      break;
    case FilterType::Highpass:
      b0 = (1 + cw) / 2, b1 = -(1 + cw), b2 = (1 + cw) / 2, a0 = 1 + alpha, a1 = -2 * cw, a2 = 1 - alpha;
      break;
    case FilterType::Bandpass:  // 0 dB at the centre
      b0 = alpha, b1 = 0, b2 = -alpha, a0 = 1 + alpha, a1 = -2 * cw, a2 = 1 - alpha;
      break;
    case FilterType::Peak:
    default: {
      // The square root of the linear gain, since a multiplies above and divides below: +6 dB
      // gives a = 1.41 and a gain of about 2 at the centre.
      float a = std::pow(10.0f, gainDb / 40.0f);
      b0 = 1 + alpha * a, b1 = -2 * cw, b2 = 1 - alpha * a, a0 = 1 + alpha / a, a1 = -2 * cw, a2 = 1 - alpha / a;
      break;
    }
  }
  // Only coefficients change here, never the filter's past samples, so a running filter can be
  // retuned without restarting.
  b0_ = b0 / a0, b1_ = b1 / a0, b2_ = b2 / a0, a1_ = a1 / a0, a2_ = a2 / a0;
}

float Noise::next() {
  float white = rng_.range(-1.0f, 1.0f);
  switch (color_) {
    case NoiseColor::White: return white;
    case NoiseColor::Pink:  // Paul Kellet's refined filter
      b_[0] = 0.99886f * b_[0] + white * 0.0555179f;
      b_[1] = 0.99332f * b_[1] + white * 0.0750759f;
      b_[2] = 0.96900f * b_[2] + white * 0.1538520f;
      b_[3] = 0.86650f * b_[3] + white * 0.3104856f;
      b_[4] = 0.55000f * b_[4] + white * 0.5329522f;
      b_[5] = -0.7616f * b_[5] - white * 0.0168980f;
      {
        float pink = b_[0] + b_[1] + b_[2] + b_[3] + b_[4] + b_[5] + b_[6] + white * 0.5362f;
        // Stored after the sum, so this term reaches the output one sample late.
        b_[6] = white * 0.115926f;
        return pink * 0.11f;
      }
    case NoiseColor::Brown:
      // A leaky running sum: the division pulls it back towards zero, so white noise within -1 to
      // 1 can never push it beyond that range.
      b_[0] = (b_[0] + 0.02f * white) / 1.02f;
      return b_[0] * 3.5f;
  }
  return white;
}

namespace {

// Coefficients follow their cutoff curve every this many samples.
constexpr int kControlRate = 16;

// Formants of five vowels (Hz, bandwidth Hz, level dB), three each.
constexpr float kFormantHz[5][3] = {{650, 1080, 2650}, {400, 1700, 2600}, {290, 1870, 2800},
                                    {400, 800, 2600},  {350, 600, 2700}};
// Rows and columns match kFormantHz. renderVoice() uses the vowel number as the row, so it must
// lie in 0 to 4.
constexpr float kFormantBw[5][3] = {{80, 90, 120}, {70, 80, 100}, {40, 90, 100}, {40, 80, 100}, {40, 60, 100}};
constexpr float kFormantDb[5][3] = {{0, -6, -7}, {0, -14, -12}, {0, -15, -18}, {0, -10, -12}, {0, -20, -17}};

struct Context {
  float sampleRate;
  float freqScale;  // this variant's frequency factor
  RandomSource rng;
};

// Runs a buffer through a filter whose cutoff follows its curve (time from t0).
void applyFilter(std::vector<float>& buf, std::size_t from, std::size_t to, const Filter& f, float sr,
                 float freqScale) {
  // A new filter for each call, so nothing rings over from one note or layer into the next.
  Biquad bq;
  for (std::size_t n = from; n < to; ++n) {
    // Counting from `from` makes the first sample set the coefficients before any is processed. At
    // 48000 Hz the cutoff then moves 3000 times a second.
    if ((n - from) % kControlRate == 0)
      bq.set(f.type, f.cutoff.at(static_cast<float>(n - from) / sr) * freqScale, f.q, f.gainDb, sr);
    buf[n] = bq.process(buf[n]);
  }
}

void renderTone(std::vector<float>& out, const Source& s, Context& c) {
  std::vector<float> detune = s.detune.empty() ? std::vector<float>{0.0f} : s.detune;
  std::vector<float> phase(detune.size());
  // Each detuned voice starts at its own random phase, so they do not all begin in step.
  for (auto& p : phase) p = c.rng.value();
  float modPhase = 0;
  const float voices = static_cast<float>(detune.size());
  for (std::size_t n = 0; n < out.size(); ++n) {
    float t = static_cast<float>(n) / c.sampleRate;
    float f = s.pitch.at(t) * c.freqScale;
    float pm = 0;
    if (s.fmRatio > 0) {
      modPhase += f * s.fmRatio / c.sampleRate;
      modPhase -= std::floor(modPhase);
      // fmIndex is in radians and the phases are in cycles, hence the division. An index of 3.14
      // swings the phase by up to half a cycle. The offset is added to the phase but never
      // accumulated, so the pitch does not drift.
      pm = s.fmIndex.at(t) * std::sin(kTwoPi * modPhase) / kTwoPi;
    }
    float sum = 0;
    for (std::size_t k = 0; k < detune.size(); ++k) {
      // Detune is in cents, 1200 to the octave: 7 cents multiplies the frequency by about 1.004.
      float dt = f * std::exp2(detune[k] / 1200.0f) / c.sampleRate;
      phase[k] += dt;
      phase[k] -= std::floor(phase[k]);
      float p = phase[k] + pm;
      // Modulation can push the phase below 0 or past 1; floor brings both back, so -0.2 becomes
      // 0.8.
      p -= std::floor(p);
      sum += oscillator(s.wave, p, std::min(dt, 0.5f));
    }
    out[n] = sum / voices;
  }
}

void renderVoice(std::vector<float>& out, const Source& s, Context& c) {
  Biquad formant[3];
  float level[3] = {1, 1, 1};
  Noise breath(NoiseColor::White, c.rng);
  float phase = 0, jitter = 0, periodGain = 1;
  bool oddPeriod = false;
  for (std::size_t n = 0; n < out.size(); ++n) {
    float t = static_cast<float>(n) / c.sampleRate;
    if (n % kControlRate == 0) {
      // Interpolate the formants between the surrounding vowel keys.
      std::size_t k = 0;
      while (k + 1 < s.vowels.size() && s.vowels[k + 1].first <= t) ++k;
      // At least one vowel key is needed, as the first is read without a test. After the last key
      // vb stays equal to va and the vowel holds.
      int va = s.vowels[k].second, vb = va;
      float u = 0;
      if (k + 1 < s.vowels.size()) {
        vb = s.vowels[k + 1].second;
        float span = s.vowels[k + 1].first - s.vowels[k].first;
        u = span > 0 ? (t - s.vowels[k].first) / span : 1.0f;
      }
      for (int i = 0; i < 3; ++i) {
        // With vowel 0 at 0 s and vowel 1 at 0.4 s, t = 0.1 gives u = 0.25 and a first formant of
        // 650 - 250 * 0.25 = 587.5 Hz before scaling.
        float hz = (kFormantHz[va][i] + (kFormantHz[vb][i] - kFormantHz[va][i]) * u) * s.formantShift * c.freqScale;
        float bw = kFormantBw[va][i] + (kFormantBw[vb][i] - kFormantBw[va][i]) * u;
        float db = kFormantDb[va][i] + (kFormantDb[vb][i] - kFormantDb[va][i]) * u;
        // Q is centre over bandwidth, so 650 Hz with 80 Hz gives about 8. Roughness widens the
        // band: rough = 1 halves Q.
        formant[i].set(FilterType::Bandpass, hz, hz / (bw * (1.0f + s.rough)), 0, c.sampleRate);
        level[i] = std::pow(10.0f, db / 20.0f);
      }
    }
    float vibrato = 1.0f + s.vibratoDepth * std::sin(kTwoPi * s.vibratoRate * t);
    float f0 = s.pitch.at(t) * c.freqScale * vibrato * (1.0f + jitter);
    float dt = f0 / c.sampleRate;
    phase += dt;
    if (phase >= 1.0f) {
      // A new glottal period: new jitter, shimmer, and the growl's
      // alternating weak period (period doubling).
      phase -= 1.0f;
      jitter = c.rng.range(-1.0f, 1.0f) * s.jitter;
      oddPeriod = !oddPeriod;
      // With rough = 0.5 the random factor lies between 0.75 and 1, and odd periods are weakened
      // by a further 0.7.
      periodGain = (1.0f - s.rough * 0.5f * c.rng.value()) * (oddPeriod ? 1.0f - s.rough * 0.6f : 1.0f);
    }
    // A ramp falling from 1 to -1 each period, with polyBlep softening the jump where the phase
    // wraps.
    float pulse = (1.0f - 2.0f * phase + polyBlep(phase, std::min(dt, 0.5f))) * periodGain;
    // Breath noise is louder in the first 40% of each period, so it pulses with the voice instead
    // of lying over it as a steady hiss.
    float air = breath.next() * s.breath * (phase < 0.4f ? 1.0f : 0.45f);
    float excitation = pulse * (1.0f - 0.5f * s.breath) + air;
    float y = 0;
    for (int i = 0; i < 3; ++i) y += formant[i].process(excitation) * level[i];
    out[n] = y + 0.04f * excitation;
  }
}

void renderCrackle(std::vector<float>& out, const Source& s, Context& c) {
  float env = 0;
  const float fall = std::exp(-1.0f / (s.crackleDecay * c.sampleRate));
  for (std::size_t n = 0; n < out.size(); ++n) {
    float t = static_cast<float>(n) / c.sampleRate;
    // The chance per sample is density over sample rate: 20 a second at 48000 Hz is one in 2400.
    // Taking the maximum keeps a weak new crackle from cutting a louder one short.
    if (c.rng.value() < s.density.at(t) / c.sampleRate) env = std::max(env, 0.25f + 0.75f * c.rng.value());
    out[n] = c.rng.range(-1.0f, 1.0f) * env;
    env *= fall;
  }
}

void renderSequence(std::vector<float>& out, const Source& s, Context& c) {
  const Instrument& in = s.instrument;
  const float secondsPerBeat = 60.0f / s.tempo;
  std::vector<float> detune = in.detune.empty() ? std::vector<float>{0.0f} : in.detune;
  std::vector<float> note;
  for (const Note& nt : s.notes) {
    std::size_t start = static_cast<std::size_t>(nt.beat * secondsPerBeat * c.sampleRate);
    // Skips this note only, because later entries need not be in time order.
    if (start >= out.size()) continue;
    float gate = nt.beats * secondsPerBeat;
    // An envelope without points gets room for its release after the gate; one with points is cut
    // at the gate.
    float tail = in.envelope.points.points.empty() ? in.envelope.release * 1.2f : 0.0f;
    std::size_t frames = std::min(out.size() - start, static_cast<std::size_t>((gate + tail) * c.sampleRate) + 1);
    note.assign(frames, 0.0f);
    // MIDI note 69 is 440 Hz and twelve steps make an octave, so note 60 is about 261.6 Hz.
    float f = 440.0f * std::exp2((nt.midi - 69) / 12.0f) * c.freqScale;
    for (std::size_t k = 0; k < detune.size(); ++k) {
      float dt = f * std::exp2(detune[k] / 1200.0f) / c.sampleRate;
      float phase = c.rng.value();
      for (std::size_t n = 0; n < frames; ++n) {
        note[n] += oscillator(in.wave, phase, std::min(dt, 0.5f)) / static_cast<float>(detune.size());
        phase += dt;
        phase -= std::floor(phase);
      }
    }
    // Filtering each note by itself restarts the cutoff curve at every note's start.
    for (const Filter& flt : in.filters) applyFilter(note, 0, frames, flt, c.sampleRate, c.freqScale);
    for (std::size_t n = 0; n < frames; ++n)
      out[start + n] += note[n] * in.envelope.at(static_cast<float>(n) / c.sampleRate, gate) * nt.velocity;
  }
}

void applyEcho(std::vector<float>& buf, const Effect& e, float sr) {
  // At least one sample, or the line would be empty and the modulo below would divide by zero.
  std::size_t delay = std::max<std::size_t>(1, static_cast<std::size_t>(e.delay * sr));
  std::vector<float> line(delay, 0.0f);
  float damp = 1.0f - std::exp(-kTwoPi * e.damp / sr), lp = 0;
  std::size_t pos = 0;
  for (float& x : buf) {
    float d = line[pos];
    lp += damp * (d - lp);
    // What is fed back has been through the low-pass, so each repeat is duller than the one
    // before.
    line[pos] = x + e.feedback * lp;
    x += e.mix * lp;
    pos = (pos + 1) % delay;
  }
}

void applyReverb(std::vector<float>& buf, const Effect& e, float sr) {
  // Six damped combs in parallel, then three allpasses (Schroeder/Moorer).
  static const int kCombs[6] = {1116, 1188, 1277, 1356, 1422, 1491};
  static const int kAllpasses[3] = {556, 441, 341};
  // The line lengths are meant for 44100 Hz. With size = 0.5 the scale is 1 at that rate and 1.088
  // at 48000 Hz, making the first comb 1214 samples.
  const float scale = (0.35f + 1.3f * e.size) * sr / 44100.0f;
  const float damp = 1.0f - std::exp(-kTwoPi * e.damp / sr);
  std::vector<float> wet(buf.size(), 0.0f);
  for (int comb : kCombs) {
    std::size_t len = std::max<std::size_t>(1, static_cast<std::size_t>(comb * scale));
    // Sets the loss per trip so that the comb falls by 60 dB in `decay` seconds. A 0.03 s line
    // with a 1.5 s decay gives g = 0.87.
    float g = std::pow(10.0f, -3.0f * (static_cast<float>(len) / sr) / e.decay);
    std::vector<float> line(len, 0.0f);
    float lp = 0;
    std::size_t pos = 0;
    for (std::size_t n = 0; n < buf.size(); ++n) {
      float y = line[pos];
      lp += damp * (y - lp);
      line[pos] = buf[n] + g * lp;
      wet[n] += y / 6.0f;
      pos = (pos + 1) % len;
    }
  }
  for (int ap : kAllpasses) {
    std::size_t len = std::max<std::size_t>(1, static_cast<std::size_t>(ap * scale));
    std::vector<float> line(len, 0.0f);
    std::size_t pos = 0;
    for (float& x : wet) {
      float d = line[pos];
      float y = -0.5f * x + d;
      line[pos] = x + 0.5f * d;
      x = y;
      pos = (pos + 1) % len;
    }
  }
  for (std::size_t n = 0; n < buf.size(); ++n) buf[n] = buf[n] * (1.0f - 0.5f * e.mix) + wet[n] * e.mix * 2.5f;
}

void applyDrive(std::vector<float>& buf, float amount) {
  if (amount <= 0) return;
  // Saturation at a fixed input level: bring the buffer to a peak of 1 first.
  float peak = 0;
  for (float x : buf) peak = std::max(peak, std::fabs(x));
  if (peak <= 0) return;
  const float norm = std::tanh(amount);
  // Dividing by tanh(amount) puts the peak back at 1, whatever the level coming in. With amount =
  // 2, a sample at half the peak comes out at 0.79.
  for (float& x : buf) x = std::tanh(x / peak * amount) / norm;
}

void applyEffects(std::vector<float>& buf, const std::vector<Effect>& effects, const Context& c) {
  for (const Effect& e : effects) {
    switch (e.type) {
      case EffectType::Drive: applyDrive(buf, e.amount); break;
      case EffectType::Echo: applyEcho(buf, e, c.sampleRate); break;
      case EffectType::Reverb: applyReverb(buf, e, c.sampleRate); break;
      // The factor of 1 keeps these cutoffs fixed across variants, unlike a layer's own filters,
      // which follow freqScale.
      case EffectType::Filter: applyFilter(buf, 0, buf.size(), e.filter, c.sampleRate, 1.0f); break;
    }
  }
}

void normalise(std::vector<float>& buf, float peak) {
  float m = 0;
  for (float x : buf) m = std::max(m, std::fabs(x));
  // A silent buffer is left alone, which avoids dividing by zero or blowing up rounding noise.
  if (m <= 1e-9f) return;
  for (float& x : buf) x *= peak / m;
}

std::vector<float> renderLayer(const Layer& l, std::size_t frames, Context& c) {
  std::vector<float> buf(frames, 0.0f);
  switch (l.source.kind) {
    case SourceKind::Noise: {
      Noise noise(l.source.color, c.rng);
      for (float& x : buf) x = noise.next();
      break;
    }
    case SourceKind::Tone: renderTone(buf, l.source, c); break;
    case SourceKind::Voice: renderVoice(buf, l.source, c); break;
    case SourceKind::Crackle: renderCrackle(buf, l.source, c); break;
    case SourceKind::Sequence: renderSequence(buf, l.source, c); break;
  }
  for (std::size_t n = 0; n < frames; ++n) {
    float t = static_cast<float>(n) / c.sampleRate;
    float amp = l.envelope.at(t);
    // The swing runs from full level down to 1 - depth, so a depth of 0.4 moves between 1 and 0.6.
    if (l.tremoloDepth > 0) amp *= 1.0f - l.tremoloDepth * 0.5f * (1.0f + std::sin(kTwoPi * l.tremoloRate * t));
    buf[n] *= amp;
  }
  for (const Filter& f : l.filters) applyFilter(buf, 0, frames, f, c.sampleRate, c.freqScale);
  applyDrive(buf, l.drive);
  applyEffects(buf, l.effects, c);
  // With each layer at a peak of 1, its gain in render() sets its level whatever the source or
  // drive did.
  normalise(buf, 1.0f);
  return buf;
}

// In a loop, a layer whose sound dies away (notes, decaying hits, repeats)
// wraps its tail onto the start; a sustained one crossfades across the seam.
bool wrapsAdditively(const Layer& l) {
  return l.source.kind == SourceKind::Sequence || l.envelope.decay > 0 || !l.envelope.points.points.empty() ||
         l.repeatCount > 1;
}

// The output follows changes in the input and leaks away, so a constant offset decays to nothing.
void removeDc(std::vector<float>& buf, float sr) {
  // A 20 Hz high-pass: brown noise and asymmetric drive leave an offset.
  const float pole = std::exp(-kTwoPi * 20.0f / sr);
  float prevIn = 0, prevOut = 0;
  for (float& x : buf) {
    float y = x - prevIn + pole * prevOut;
    prevIn = x;
    prevOut = y;
    x = y;
  }
}

}  // namespace

std::vector<float> render(const Recipe& r, int variant) {
  const float sr = static_cast<float>(r.sampleRate);
  const std::size_t frames = std::max<std::size_t>(1, static_cast<std::size_t>(r.length * sr));
  // A loop's layers sound on past the end; what they leave there comes back at the start.
  const std::size_t tail = r.loop ? static_cast<std::size_t>(4.0f * sr) : 0;
  const std::size_t total = frames + tail;

  RandomSource variantRng(r.seed * 0x9E3779B97F4A7C15ull + static_cast<std::uint64_t>(variant) * 7919u + 1u);
  float freqScale = r.variants > 1 ? 1.0f + r.varyPitch * variantRng.range(-1.0f, 1.0f) : 1.0f;

  std::vector<float> mix(frames, 0.0f);
  std::vector<float> placed;
  for (std::size_t i = 0; i < r.layers.size(); ++i) {
    const Layer& l = r.layers[i];
    // The draw comes before the start test below, so a layer that is skipped leaves the random
    // numbers of later layers unchanged.
    Context c{sr, freqScale, RandomSource(variantRng.next() ^ (static_cast<std::uint64_t>(i) << 32))};
    float gain = l.gain;
    if (r.variants > 1 && r.varyGain > 0) gain *= std::max(0.0f, 1.0f + r.varyGain * c.rng.range(-1.0f, 1.0f));
    std::size_t start = static_cast<std::size_t>(l.at * sr);
    if (start >= frames) continue;
    std::vector<float> buf = renderLayer(l, total - start, c);
    placed.assign(total, 0.0f);
    float g = gain;
    // Repeats reuse the same samples and fade by powers: a repeatGain of 0.5 gives 1, 0.5, 0.25
    // times the gain.
    for (int k = 0; k < l.repeatCount; ++k, g *= l.repeatGain) {
      std::size_t at = start + static_cast<std::size_t>(k * l.repeatEvery * sr);
      for (std::size_t n = 0; at + n < total && n < buf.size(); ++n) placed[at + n] += buf[n] * g;
    }
    if (!r.loop) {
      for (std::size_t n = 0; n < frames; ++n) mix[n] += placed[n];
    } else if (wrapsAdditively(l)) {
      // A 1 s loop at 48000 Hz has four more seconds behind it, so five stretches are added onto
      // the same 48000 frames.
      for (std::size_t n = 0; n < total; ++n) mix[n % frames] += placed[n];
    } else {
      // A tenth of a second, or a quarter of the loop if that is shorter; never 0, since w divides
      // by it.
      const std::size_t seam = std::max<std::size_t>(1, std::min(frames / 4, static_cast<std::size_t>(0.1f * sr)));
      for (std::size_t n = 0; n < frames; ++n) {
        float v = placed[n];
        if (n < seam) {
          float w = static_cast<float>(n) / static_cast<float>(seam);
          // Frame 0 takes the sample that followed the loop's last frame, so the sound runs on
          // across the seam, then shifts to the layer's real beginning.
          v = placed[n] * w + placed[frames + n] * (1.0f - w);
        }
        mix[n] += v;
      }
    }
  }

  Context fx{sr, 1.0f, RandomSource(r.seed)};
  if (r.loop) {
    // The looped mix is periodic: run the effects over enough repeats for
    // their tails to settle and keep the last one, so echoes and reverb
    // carry across the seam.
    const std::size_t periods = std::min<std::size_t>(6, 1 + (tail + frames - 1) / frames);
    // A 1 s loop runs five times; a 0.5 s loop would need nine and stops at the cap of six.
    std::vector<float> repeated(frames * periods);
    for (std::size_t n = 0; n < repeated.size(); ++n) repeated[n] = mix[n % frames];
    applyEffects(repeated, r.effects, fx);
    removeDc(repeated, sr);
    std::copy(repeated.end() - static_cast<std::ptrdiff_t>(frames), repeated.end(), mix.begin());
  } else {
    applyEffects(mix, r.effects, fx);
    removeDc(mix, sr);
    // A short fade at the end so the clip never stops on a click.
    const std::size_t fade = std::min(frames, static_cast<std::size_t>(0.005f * sr));
    // n counts back from the end, so the last sample is multiplied by 0. At 48000 Hz the fade
    // covers 240 samples.
    for (std::size_t n = 0; n < fade; ++n) mix[frames - 1 - n] *= static_cast<float>(n) / fade;
  }
  // Comes last because effects and DC removal both change the peak.
  normalise(mix, r.peak);
  return mix;
}

}  // namespace gs::synth
