// Reading and checking sound recipes. Every key is checked against the keys
// its object may have, and every number against its range, so a typo in a
// recipe is a load error naming the place, not a silent default.
#include "engine/sound/synth/recipe.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <stdexcept>

namespace gs::synth {

using Json = nlohmann::json;

// Turns one JSON recipe into a Recipe, and evaluates the curves and envelopes in it at a given
// time. parseRecipe goes down through layer, source, effect and the smaller readers, each handing
// on a longer where path for its messages. The first fault throws Bad out of all of them, and
// parseRecipe returns its text. Curve::at relies on the time order that curve enforces: it
// searches for the two points around t and holds the end values outside them. Envelope::at builds
// on Curve::at when points are given.
float Curve::at(float t) const {
  if (points.empty()) return 0.0f;
  if (t <= points.front().first) return points.front().second;
  if (t >= points.back().first) return points.back().second;
  // The returns above leave t strictly between the first and last times, so hi is neither the
  // first point nor the end, and hi - 1 exists. Of two inner points at the same time the later one
  // becomes lo, which makes a step: with [1, 2] and [1, 5], t = 1 gives 5.
  auto hi = std::upper_bound(points.begin(), points.end(), t,
                             [](float v, const std::pair<float, float>& p) { return v < p.first; });
  auto lo = hi - 1;
  float span = hi->first - lo->first;
  float u = span > 0 ? (t - lo->first) / span : 1.0f;
  // Equal ratios in equal times: from 100 to 400, halfway gives 200, where the linear form gives
  // 250. The ratio needs both ends above zero, so any other pair is interpolated linearly.
  if (exponential && lo->second > 0 && hi->second > 0)
    return lo->second * std::pow(hi->second / lo->second, u);
  return lo->second + (hi->second - lo->second) * u;
}

// Scales the values and keeps the times. With a positive factor an exponential curve keeps its
// shape, since the ratios between its points don't change.
Curve Curve::scaled(float factor) const {
  Curve c = *this;
  for (auto& p : c.points) p.second *= factor;
  return c;
}

float Envelope::at(float t, float gate) const {
  if (t < 0) return 0.0f;
  auto stages = [this](float time) {
    if (!points.points.empty()) return std::max(0.0f, points.at(time));
    if (time < attack) return attack > 0 ? time / attack : 1.0f;
    time -= attack;
    // A negative decay keeps the level at 1 for good, so sustain has no effect then.
    if (time < hold || decay < 0) return 1.0f;
    time -= hold;
    // decay is the time to fall by 60 dB (a factor of 1000).
    return sustain + (1.0f - sustain) * std::exp(-6.9078f * time / std::max(decay, 1e-4f));
  };
  if (gate <= 0 || t <= gate) return stages(t);
  // Starting from stages(gate) avoids a jump when the gate falls inside the attack: with attack
  // 0.1 and gate 0.05 the fade starts at 0.5, not at 1. After one release time 0.001 of that level
  // is left.
  return stages(gate) * std::exp(-6.9078f * (t - gate) / std::max(release, 1e-4f));
}

namespace {

// A type of its own, so that parseRecipe can tell a fault in the recipe from other runtime errors,
// which it lets through.
struct Bad : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Being noreturn lets value-returning readers such as wave and vowelIndex end in a call to it.
[[noreturn]] void bad(const std::string& where, const std::string& what) { throw Bad(where + ": " + what); }

std::string kindOf(const Json& j) {
  if (j.is_number()) return "the number " + j.dump();
  if (j.is_string()) return "the text " + j.dump();
  if (j.is_array()) return "a list";
  if (j.is_object()) return "an object";
  return j.dump();
}

// Also checks that j is an object, so callers run it before they look up keys. The key "comment"
// is accepted in every object checked here, for notes in the recipe.
void onlyKeys(const Json& j, const std::string& where, std::initializer_list<const char*> keys) {
  if (!j.is_object()) bad(where, "expected an object, got " + kindOf(j));
  for (auto it = j.begin(); it != j.end(); ++it) {
    bool known = it.key() == "comment";
    for (const char* k : keys) known = known || it.key() == k;
    if (!known) bad(where, "unknown key \"" + it.key() + "\"");
  }
}

float number(const Json& j, const std::string& where, float lo, float hi) {
  if (!j.is_number()) bad(where, "expected a number, got " + kindOf(j));
  float v = j.get<float>();
  // Written as a negated "inside" test so that NaN, for which both comparisons are false, is
  // refused too. Both limits themselves are allowed.
  if (!(v >= lo && v <= hi)) bad(where, j.dump() + " is outside " + Json(lo).dump() + ".." + Json(hi).dump());
  return v;
}

float numberOr(const Json& obj, const char* key, const std::string& where, float fallback, float lo, float hi) {
  // The const operator[] must not be given a missing key, hence the contains test first. The
  // fallback isn't checked against lo and hi, so a default may lie outside them, as the envelope's
  // decay of -1 does with a lower limit of 0.001.
  return obj.contains(key) ? number(obj[key], where + "." + key, lo, hi) : fallback;
}

Curve curve(const Json& j, const std::string& where, float lo, float hi, bool exponential) {
  Curve c;
  c.exponential = exponential;
  if (j.is_number()) {
    // One point is enough for a constant, because Curve::at returns the end values before and
    // after the points.
    c.points.push_back({0.0f, number(j, where, lo, hi)});
    return c;
  }
  if (!j.is_array() || j.empty()) bad(where, "expected a number or [[t, value], ...], got " + kindOf(j));
  for (std::size_t i = 0; i < j.size(); ++i) {
    std::string here = where + "[" + std::to_string(i) + "]";
    if (!j[i].is_array() || j[i].size() != 2) bad(here, "expected [t, value]");
    float t = number(j[i][0], here + " time", 0.0f, 600.0f);
    // Equal times pass, since they are how a recipe writes a step; going back would break the
    // binary search in Curve::at.
    if (!c.points.empty() && t < c.points.back().first) bad(here, "times must not go back");
    c.points.push_back({t, number(j[i][1], here + " value", lo, hi)});
  }
  return c;
}

// A value that isn't a string matches none of the names and ends in the same error as an unknown
// name.
Wave wave(const Json& j, const std::string& where) {
  std::string s = j.is_string() ? j.get<std::string>() : "";
  if (s == "sine") return Wave::Sine;
  if (s == "saw") return Wave::Saw;
  if (s == "square") return Wave::Square;
  if (s == "triangle") return Wave::Triangle;
  bad(where, "expected \"sine\", \"saw\", \"square\" or \"triangle\", got " + kindOf(j));
}

// Each entry may shift by up to an octave (1200 cents) either way. An empty list is refused; to
// keep the default, the key is left out.
std::vector<float> cents(const Json& j, const std::string& where) {
  if (!j.is_array() || j.empty() || j.size() > 8) bad(where, "expected a list of 1..8 detunings in cents");
  std::vector<float> out;
  for (std::size_t i = 0; i < j.size(); ++i) out.push_back(number(j[i], where, -1200.0f, 1200.0f));
  return out;
}

Filter filter(const Json& j, const std::string& where) {
  onlyKeys(j, where, {"type", "cutoff", "q", "gain"});
  Filter f;
  std::string t = j.contains("type") && j["type"].is_string() ? j["type"].get<std::string>() : "";
  if (t == "lowpass") f.type = FilterType::Lowpass;
  else if (t == "highpass") f.type = FilterType::Highpass;
  else if (t == "bandpass") f.type = FilterType::Bandpass;
  else if (t == "peak") f.type = FilterType::Peak;
  else bad(where + ".type", "expected \"lowpass\", \"highpass\", \"bandpass\" or \"peak\"");
  if (!j.contains("cutoff")) bad(where, "a filter needs a \"cutoff\"");
  // The lower limit above zero guarantees that a sweep can be interpolated by ratio: 200 to 800 Hz
  // passes 400 Hz halfway.
  f.cutoff = curve(j["cutoff"], where + ".cutoff", 10.0f, 22000.0f, true);
  f.q = numberOr(j, "q", where, f.q, 0.1f, 30.0f);
  f.gainDb = numberOr(j, "gain", where, 0.0f, -40.0f, 40.0f);
  return f;
}

std::vector<Filter> filters(const Json& j, const std::string& where) {
  if (!j.is_array()) bad(where, "expected a list of filters");
  std::vector<Filter> out;
  for (std::size_t i = 0; i < j.size(); ++i) out.push_back(filter(j[i], where + "[" + std::to_string(i) + "]"));
  return out;
}

Envelope envelope(const Json& j, const std::string& where) {
  onlyKeys(j, where, {"attack", "hold", "decay", "sustain", "release", "points"});
  Envelope e;
  if (j.contains("points")) {
    e.points = curve(j["points"], where + ".points", 0.0f, 4.0f, false);
    // The stage fields keep their defaults here. Envelope::at still applies release after a gate,
    // so an envelope made of points fades with the default 0.05 s.
    return e;
  }
  e.attack = numberOr(j, "attack", where, e.attack, 0.0f, 30.0f);
  e.hold = numberOr(j, "hold", where, e.hold, 0.0f, 60.0f);
  e.decay = numberOr(j, "decay", where, e.decay, 0.001f, 60.0f);
  if (!j.contains("decay")) e.decay = -1.0f;
  e.sustain = numberOr(j, "sustain", where, e.sustain, 0.0f, 1.0f);
  e.release = numberOr(j, "release", where, e.release, 0.001f, 30.0f);
  return e;
}

// The position in names is the index stored in the source, from 0 for "a" to 4 for "u". Reordering
// the list would also change the default vowel, which source writes as a plain 0.
int vowelIndex(const Json& j, const std::string& where) {
  static const char* names[] = {"a", "e", "i", "o", "u"};
  std::string s = j.is_string() ? j.get<std::string>() : "";
  for (int i = 0; i < 5; ++i)
    if (s == names[i]) return i;
  bad(where, "expected a vowel \"a\", \"e\", \"i\", \"o\" or \"u\", got " + kindOf(j));
}

// An absent key leaves the member at its initialiser in Instrument, so an empty object gives a
// plain saw.
Instrument instrument(const Json& j, const std::string& where) {
  onlyKeys(j, where, {"wave", "detune", "filters", "envelope"});
  Instrument in;
  if (j.contains("wave")) in.wave = wave(j["wave"], where + ".wave");
  if (j.contains("detune")) in.detune = cents(j["detune"], where + ".detune");
  if (j.contains("filters")) in.filters = filters(j["filters"], where + ".filters");
  if (j.contains("envelope")) in.envelope = envelope(j["envelope"], where + ".envelope");
  return in;
}

Source source(const Json& j, const std::string& where) {
  // The type is read before the keys are checked, because each kind allows different ones: "wave"
  // is fine on a tone but an error on a noise. That is why the object test is made here and not
  // left to onlyKeys.
  if (!j.is_object() || !j.contains("type") || !j["type"].is_string()) bad(where, "a source needs a \"type\"");
  std::string t = j["type"].get<std::string>();
  Source s;
  if (t == "noise") {
    onlyKeys(j, where, {"type", "color"});
    s.kind = SourceKind::Noise;
    std::string c = j.contains("color") && j["color"].is_string() ? j["color"].get<std::string>() : "white";
    if (c == "white") s.color = NoiseColor::White;
    else if (c == "pink") s.color = NoiseColor::Pink;
    else if (c == "brown") s.color = NoiseColor::Brown;
    else bad(where + ".color", "expected \"white\", \"pink\" or \"brown\"");
  } else if (t == "tone") {
    onlyKeys(j, where, {"type", "wave", "pitch", "detune", "fm"});
    s.kind = SourceKind::Tone;
    if (j.contains("wave")) s.wave = wave(j["wave"], where + ".wave");
    if (!j.contains("pitch")) bad(where, "a tone needs a \"pitch\"");
    // As with filter cutoffs, the range stays above zero so that glides can go by ratio.
    s.pitch = curve(j["pitch"], where + ".pitch", 1.0f, 20000.0f, true);
    if (j.contains("detune")) s.detune = cents(j["detune"], where + ".detune");
    if (j.contains("fm")) {
      onlyKeys(j["fm"], where + ".fm", {"ratio", "index"});
      // Without "fm" the ratio stays 0, a value no recipe can give, as 0.01 is the lowest
      // accepted.
      s.fmRatio = numberOr(j["fm"], "ratio", where + ".fm", 1.0f, 0.01f, 32.0f);
      // Without an "index" the curve is a constant 1, so it is never empty once "fm" is present;
      // an empty curve would read as 0.
      s.fmIndex = j["fm"].contains("index") ? curve(j["fm"]["index"], where + ".fm.index", 0.0f, 50.0f, false)
                                            : curve(Json(1.0f), where, 0.0f, 50.0f, false);
    }
  } else if (t == "voice") {
    onlyKeys(j, where, {"type", "pitch", "vowel", "formantShift", "jitter", "vibrato", "breath", "rough"});
    s.kind = SourceKind::Voice;
    if (!j.contains("pitch")) bad(where, "a voice needs a \"pitch\"");
    s.pitch = curve(j["pitch"], where + ".pitch", 20.0f, 2000.0f, true);
    // All three forms end up as a non-empty list of timed vowels: a single vowel is placed at 0 s,
    // a list keeps its own times, and no key at all gives "a".
    if (j.contains("vowel")) {
      const Json& v = j["vowel"];
      if (v.is_string()) {
        s.vowels.push_back({0.0f, vowelIndex(v, where + ".vowel")});
      } else if (v.is_array() && !v.empty()) {
        for (std::size_t i = 0; i < v.size(); ++i) {
          std::string here = where + ".vowel[" + std::to_string(i) + "]";
          if (!v[i].is_array() || v[i].size() != 2) bad(here, "expected [t, \"vowel\"]");
          float at = number(v[i][0], here, 0.0f, 600.0f);
          // Same rule as for curve points: equal times are allowed, going back is not.
          if (!s.vowels.empty() && at < s.vowels.back().first) bad(here, "times must not go back");
          s.vowels.push_back({at, vowelIndex(v[i][1], here)});
        }
      } else {
        bad(where + ".vowel", "expected a vowel or [[t, vowel], ...]");
      }
    } else {
      s.vowels.push_back({0.0f, 0});
    }
    s.formantShift = numberOr(j, "formantShift", where, 1.0f, 0.3f, 3.0f);
    s.jitter = numberOr(j, "jitter", where, s.jitter, 0.0f, 0.5f);
    if (j.contains("vibrato")) {
      const Json& v = j["vibrato"];
      if (!v.is_array() || v.size() != 2) bad(where + ".vibrato", "expected [rate Hz, depth]");
      s.vibratoRate = number(v[0], where + ".vibrato rate", 0.0f, 40.0f);
      s.vibratoDepth = number(v[1], where + ".vibrato depth", 0.0f, 0.5f);
    }
    s.breath = numberOr(j, "breath", where, s.breath, 0.0f, 1.0f);
    s.rough = numberOr(j, "rough", where, s.rough, 0.0f, 1.0f);
  } else if (t == "crackle") {
    onlyKeys(j, where, {"type", "density", "decay"});
    s.kind = SourceKind::Crackle;
    if (!j.contains("density")) bad(where, "a crackle needs a \"density\"");
    // Linear, because a density may be 0, and a ratio from or to zero doesn't exist.
    s.density = curve(j["density"], where + ".density", 0.0f, 20000.0f, false);
    s.crackleDecay = numberOr(j, "decay", where, s.crackleDecay, 0.0002f, 1.0f);
  } else if (t == "sequence") {
    onlyKeys(j, where, {"type", "tempo", "notes", "instrument"});
    s.kind = SourceKind::Sequence;
    s.tempo = numberOr(j, "tempo", where, s.tempo, 20.0f, 400.0f);
    if (!j.contains("notes") || !j["notes"].is_array()) bad(where, "a sequence needs \"notes\"");
    const Json& n = j["notes"];
    for (std::size_t i = 0; i < n.size(); ++i) {
      std::string here = where + ".notes[" + std::to_string(i) + "]";
      if (!n[i].is_array() || n[i].size() != 4) bad(here, "expected [beat, beats, midi note, velocity]");
      // The braces evaluate from left to right, so the first bad field of a note is the one
      // reported. The cast drops any fraction of the note number: 60.7 becomes 60. Notes may
      // overlap and come in any order, as no times are compared.
      Note note{number(n[i][0], here + " beat", 0.0f, 4096.0f), number(n[i][1], here + " beats", 0.01f, 256.0f),
                static_cast<int>(number(n[i][2], here + " note", 0.0f, 127.0f)),
                number(n[i][3], here + " velocity", 0.0f, 1.0f)};
      s.notes.push_back(note);
    }
    if (j.contains("instrument")) s.instrument = instrument(j["instrument"], where + ".instrument");
  } else {
    bad(where + ".type", "expected \"noise\", \"tone\", \"voice\", \"crackle\" or \"sequence\", got " + kindOf(j["type"]));
  }
  return s;
}

Effect effect(const Json& j, const std::string& where) {
  if (!j.is_object() || !j.contains("type") || !j["type"].is_string()) bad(where, "an effect needs a \"type\"");
  std::string t = j["type"].get<std::string>();
  Effect e;
  if (t == "drive") {
    onlyKeys(j, where, {"type", "amount"});
    e.type = EffectType::Drive;
    e.amount = numberOr(j, "amount", where, 1.0f, 0.0f, 50.0f);
  } else if (t == "echo") {
    onlyKeys(j, where, {"type", "delay", "feedback", "mix", "damp"});
    e.type = EffectType::Echo;
    e.delay = numberOr(j, "delay", where, e.delay, 0.005f, 2.0f);
    // The ceiling stays below 1, the point at which a feedback loop stops dying away.
    e.feedback = numberOr(j, "feedback", where, e.feedback, 0.0f, 0.95f);
    e.mix = numberOr(j, "mix", where, e.mix, 0.0f, 1.0f);
    e.damp = numberOr(j, "damp", where, e.damp, 100.0f, 20000.0f);
  } else if (t == "reverb") {
    onlyKeys(j, where, {"type", "size", "decay", "mix", "damp"});
    e.type = EffectType::Reverb;
    e.size = numberOr(j, "size", where, e.size, 0.05f, 1.0f);
    e.decay = numberOr(j, "decay", where, e.decay, 0.05f, 20.0f);
    e.mix = numberOr(j, "mix", where, e.mix, 0.0f, 1.0f);
    e.damp = numberOr(j, "damp", where, e.damp, 100.0f, 20000.0f);
  } else {
    // Every other type is left to filter, which takes its four names, checks the keys and refuses
    // the rest.
    e.type = EffectType::Filter;
    e.filter = filter(j, where);
  }
  return e;
}

std::vector<Effect> effects(const Json& j, const std::string& where) {
  if (!j.is_array()) bad(where, "expected a list of effects");
  std::vector<Effect> out;
  for (std::size_t i = 0; i < j.size(); ++i) out.push_back(effect(j[i], where + "[" + std::to_string(i) + "]"));
  return out;
}

Layer layer(const Json& j, const std::string& where) {
  // Runs first because the lookups below need j to be an object. Only "source" is required; the
  // other keys fall back to values that leave the sound unchanged or to the defaults in Layer.
  onlyKeys(j, where, {"at", "gain", "source", "filters", "envelope", "tremolo", "drive", "effects", "repeat"});
  Layer l;
  l.at = numberOr(j, "at", where, 0.0f, 0.0f, 600.0f);
  l.gain = numberOr(j, "gain", where, 1.0f, 0.0f, 10.0f);
  if (!j.contains("source")) bad(where, "a layer needs a \"source\"");
  l.source = source(j["source"], where + ".source");
  if (j.contains("filters")) l.filters = filters(j["filters"], where + ".filters");
  if (j.contains("envelope")) l.envelope = envelope(j["envelope"], where + ".envelope");
  if (j.contains("tremolo")) {
    const Json& t = j["tremolo"];
    if (!t.is_array() || t.size() != 2) bad(where + ".tremolo", "expected [rate Hz, depth]");
    l.tremoloRate = number(t[0], where + ".tremolo rate", 0.0f, 200.0f);
    l.tremoloDepth = number(t[1], where + ".tremolo depth", 0.0f, 1.0f);
  }
  l.drive = numberOr(j, "drive", where, 0.0f, 0.0f, 50.0f);
  if (j.contains("effects")) l.effects = effects(j["effects"], where + ".effects");
  if (j.contains("repeat")) {
    onlyKeys(j["repeat"], where + ".repeat", {"count", "every", "gain"});
    // The cast drops a fraction, so 2.9 counts as 2; the lower limit of 1 means it can't reach 0.
    l.repeatCount = static_cast<int>(numberOr(j["repeat"], "count", where + ".repeat", 1.0f, 1.0f, 256.0f));
    l.repeatEvery = numberOr(j["repeat"], "every", where + ".repeat", 0.0f, 0.001f, 60.0f);
    l.repeatGain = numberOr(j["repeat"], "gain", where + ".repeat", 1.0f, 0.0f, 2.0f);
  }
  return l;
}

}  // namespace

// Everything is read into a local Recipe, so on failure out keeps what it held before. Only the
// first fault is reported, since the throw ends the reading.
std::string parseRecipe(const std::string& name, const Json& j, Recipe& out) {
  try {
    const std::string where = "sound \"" + name + "\"";
    onlyKeys(j, where, {"length", "sampleRate", "variants", "vary", "seed", "peak", "loop", "layers", "effects"});
    Recipe r;
    r.name = name;
    if (!j.contains("length")) bad(where, "a sound needs a \"length\" in seconds");
    r.length = number(j["length"], where + ".length", 0.01f, 60.0f);
    // Rates are whole numbers of hertz; a fraction is dropped after the range check.
    r.sampleRate = static_cast<int>(numberOr(j, "sampleRate", where, 48000.0f, 8000.0f, 96000.0f));
    r.variants = static_cast<int>(numberOr(j, "variants", where, 1.0f, 1.0f, 16.0f));
    if (j.contains("vary")) {
      onlyKeys(j["vary"], where + ".vary", {"pitch", "gain"});
      r.varyPitch = numberOr(j["vary"], "pitch", where + ".vary", 0.0f, 0.0f, 0.5f);
      r.varyGain = numberOr(j["vary"], "gain", where + ".vary", 0.0f, 0.0f, 1.0f);
    }
    if (j.contains("seed")) {
      // Read directly and not through number, because a float holds whole numbers exactly only up
      // to 2^24 and larger seeds would run together. A value written as 1.0 is refused.
      if (!j["seed"].is_number_integer()) bad(where + ".seed", "expected a whole number");
      r.seed = j["seed"].get<std::uint64_t>();
    }
    r.peak = numberOr(j, "peak", where, r.peak, 0.05f, 1.0f);
    if (j.contains("loop")) {
      if (!j["loop"].is_boolean()) bad(where + ".loop", "expected true or false");
      r.loop = j["loop"].get<bool>();
    }
    if (!j.contains("layers") || !j["layers"].is_array() || j["layers"].empty())
      bad(where, "a sound needs a non-empty list of \"layers\"");
    for (std::size_t i = 0; i < j["layers"].size(); ++i)
      r.layers.push_back(layer(j["layers"][i], where + ".layers[" + std::to_string(i) + "]"));
    if (j.contains("effects")) r.effects = effects(j["effects"], where + ".effects");
    // The last step, reached only when every part has been read.
    out = std::move(r);
    return "";
  } catch (const Bad& e) {
    return e.what();
  } catch (const nlohmann::json::exception& e) {
    // Errors raised by the JSON library itself carry no where path, so the sound's name is put in
    // front.
    return "sound \"" + name + "\": " + e.what();
  }
}

}  // namespace gs::synth
