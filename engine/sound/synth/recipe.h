// Sound recipes: the small descriptions in content/audio/sounds/*.json from
// which the game's clips are synthesised at load time.
//
// A file is {"sounds": {"name": recipe, ...}}. A recipe:
//   "length"     seconds [Limit: 0.01..60]
//   "sampleRate" Hz [Limit: 8000..96000], default 48000
//   "variants"   clips made from it [Limit: 1..16]; more than one are named
//                name_1 .. name_n, each drawn with its own random seed
//   "vary"       {"pitch": 0..0.5, "gain": 0..1}: spread between variants
//                (frequency factor, per-layer gain)
//   "seed"       integer; "peak" normalised peak [Limit: 0.05..1], default 0.9
//   "loop"       true: the clip repeats seamlessly (music, drones): layers
//                that die away (notes, decaying envelopes, repeats) wrap
//                their tails onto the start, sustained layers crossfade
//                across the seam, and effects carry over it
//   "layers"     list of layers, summed; "effects" list, applied to the sum
// A layer: "at" (start, s), "gain", "source", "filters" [filter...],
//   "envelope", "tremolo" [rate Hz, depth 0..1], "drive" (tanh saturation
//   amount, 0 = clean), "effects", "repeat" {"count", "every" s, "gain"
//   factor per repeat}.
// Sources ("type"):
//   "noise"    "color": "white" | "pink" | "brown"
//   "tone"     "wave": "sine" | "saw" | "square" | "triangle", "pitch" Hz
//              curve, "detune" [cents...] (unison), "fm" {"ratio", "index" curve}
//   "voice"    glottal pulses through vowel formants: "pitch" Hz curve,
//              "vowel" [[t, "a"|"e"|"i"|"o"|"u"], ...], "formantShift"
//              (tract size factor, < 1 = larger), "jitter", "vibrato"
//              [rate Hz, depth], "breath" 0..1, "rough" 0..1 (growl)
//   "crackle"  random decaying clicks: "density" events/s curve, "decay" s
//   "sequence" notes on a beat grid: "tempo" BPM, "notes" [[beat, beats,
//              midi note, velocity 0..1], ...], "instrument" {"wave",
//              "detune", "filters", "envelope"}
// Filters: {"type": "lowpass" | "highpass" | "bandpass" | "peak",
//   "cutoff" Hz curve, "q", "gain" dB (peak only)}.
// Envelopes: {"attack", "hold", "decay" (s to fall 60 dB; absent = hold),
//   "sustain" level, "release" s} or {"points": [[t, level], ...]}.
// Effects: {"type": "drive", "amount"}, {"type": "echo", "delay" s,
//   "feedback", "mix", "damp" Hz}, {"type": "reverb", "size" 0..1,
//   "decay" s, "mix", "damp" Hz}, or a filter.
// A curve is a number or [[t, value], ...] in seconds from the layer's
// start; frequencies glide exponentially, other values linearly.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace gs::synth {

struct Curve {
  std::vector<std::pair<float, float>> points;  // (seconds, value), by time
  bool exponential = false;
  float at(float t) const;
  Curve scaled(float factor) const;
};

struct Envelope {
  float attack = 0.002f;
  float hold = 0.0f;
  float decay = -1.0f;  // < 0: no decay
  float sustain = 0.0f;
  float release = 0.05f;
  Curve points;         // when set, replaces the stages above
  // Level at t seconds; gate > 0 starts the release at that time.
  float at(float t, float gate = -1.0f) const;
};

enum class FilterType { Lowpass, Highpass, Bandpass, Peak };
struct Filter {
  FilterType type = FilterType::Lowpass;
  Curve cutoff;
  float q = 0.707f;
  float gainDb = 0.0f;
};

enum class Wave { Sine, Saw, Square, Triangle };
enum class NoiseColor { White, Pink, Brown };

struct Note {
  float beat, beats;
  int midi;
  float velocity;
};

struct Instrument {
  Wave wave = Wave::Saw;
  std::vector<float> detune;  // cents, one oscillator each
  std::vector<Filter> filters;
  Envelope envelope;
};

enum class SourceKind { Noise, Tone, Voice, Crackle, Sequence };
struct Source {
  SourceKind kind = SourceKind::Noise;
  NoiseColor color = NoiseColor::White;
  Wave wave = Wave::Sine;
  Curve pitch;
  std::vector<float> detune;
  float fmRatio = 0.0f;
  Curve fmIndex;
  std::vector<std::pair<float, int>> vowels;  // (seconds, vowel index)
  float formantShift = 1.0f;
  float jitter = 0.02f;
  float vibratoRate = 5.0f, vibratoDepth = 0.0f;
  float breath = 0.1f;
  float rough = 0.0f;
  Curve density;
  float crackleDecay = 0.004f;
  float tempo = 120.0f;
  std::vector<Note> notes;
  Instrument instrument;
};

enum class EffectType { Drive, Echo, Reverb, Filter };
struct Effect {
  EffectType type = EffectType::Drive;
  float amount = 1.0f;
  float delay = 0.1f, feedback = 0.3f, mix = 0.3f, damp = 6000.0f;
  float size = 0.5f, decay = 1.0f;
  Filter filter;
};

struct Layer {
  float at = 0.0f;
  float gain = 1.0f;
  Source source;
  std::vector<Filter> filters;
  Envelope envelope;
  float tremoloRate = 0.0f, tremoloDepth = 0.0f;
  float drive = 0.0f;
  std::vector<Effect> effects;
  int repeatCount = 1;
  float repeatEvery = 0.0f, repeatGain = 1.0f;
};

struct Recipe {
  std::string name;
  float length = 1.0f;
  int sampleRate = 48000;
  int variants = 1;
  float varyPitch = 0.0f, varyGain = 0.0f;
  std::uint64_t seed = 1;
  float peak = 0.9f;
  bool loop = false;
  std::vector<Layer> layers;
  std::vector<Effect> effects;
};

// Reads one recipe; returns "" or what is wrong, naming the place in it.
std::string parseRecipe(const std::string& name, const nlohmann::json& json, Recipe& out);

}  // namespace gs::synth
