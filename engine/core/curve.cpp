// Curve evaluation and its scene-data form.
#include "engine/core/curve.h"

#include <algorithm>

namespace gs {

// Builds, edits and evaluates curves of timed keys, and converts them to and from scene data. The
// lookups are binary searches, so the keys must stay in time order: this constructor sorts them
// and addKey inserts in place. The sort is stable, so keys that share a time keep their given
// order and can form a jump. Decoding collects plain keys first, builds the curve through this
// constructor, and replaces the caller's curve only once everything has been accepted.
AnimationCurve::AnimationCurve(std::vector<CurveKey> keys, Wrap wrap) : keys_(std::move(keys)), wrap_(wrap) {
  std::stable_sort(keys_.begin(), keys_.end(), [](const CurveKey& a, const CurveKey& b) { return a.time < b.time; });
}

AnimationCurve AnimationCurve::constant(float t0, float t1, float value) {
  return AnimationCurve({{t0, value, 0, 0}, {t1, value, 0, 0}});
}

AnimationCurve AnimationCurve::linear(float t0, float v0, float t1, float v1) {
  // With both tangents equal to the slope, the cubic reduces to a straight line. Equal times would
  // divide by zero, so they get slope 0.
  float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0;
  return AnimationCurve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

AnimationCurve AnimationCurve::easeInOut(float t0, float v0, float t1, float v1) {
  // Flat tangents at both ends make the curve start and stop gently: from 0 to 1, a quarter of the
  // way in gives 0.15625, not 0.25.
  return AnimationCurve({{t0, v0, 0, 0}, {t1, v1, 0, 0}});
}

void AnimationCurve::addKey(CurveKey k) {
  // Goes after keys of the same time, matching the stable sort. Neighbouring tangents are left as
  // they are.
  auto it = std::upper_bound(keys_.begin(), keys_.end(), k.time,
                             [](float t, const CurveKey& key) { return t < key.time; });
  keys_.insert(it, k);
}

void AnimationCurve::smoothTangents() {
  const std::size_t n = keys_.size();
  for (std::size_t i = 0; i < n; ++i) {
    float slope = 0;
    if (n > 1) {
      // Each slope runs from the previous key to the next; an end key stands in for its missing
      // neighbour. Keys (0,0), (1,2), (2,2) get slopes 2, 1 and 0.
      const CurveKey& a = keys_[i == 0 ? 0 : i - 1];
      const CurveKey& b = keys_[i + 1 >= n ? n - 1 : i + 1];
      slope = b.time != a.time ? (b.value - a.value) / (b.time - a.time) : 0;
    }
    keys_[i].inTangent = keys_[i].outTangent = slope;
  }
}

float AnimationCurve::evaluate(float t) const {
  if (keys_.empty()) return 0;
  if (keys_.size() == 1) return keys_[0].value;
  const float start = keys_.front().time, end = keys_.back().time, len = end - start;
  if (len > 0) {
    if (wrap_ == Wrap::Loop) {
      t = start + repeat(t - start, len);
    } else if (wrap_ == Wrap::PingPong) {
      float r = repeat(t - start, len * 2);
      // The second half of the double period runs backwards: with len 2, r = 3 becomes start + 1.
      t = start + (r > len ? 2 * len - r : r);
    }
  }
  // Past these two returns t lies strictly between the ends, so the search below has a key on both
  // sides.
  if (t <= start) return keys_.front().value;
  if (t >= end) return keys_.back().value;
  auto it = std::upper_bound(keys_.begin(), keys_.end(), t, [](float v, const CurveKey& k) { return v < k.time; });
  const CurveKey& b = *it;
  const CurveKey& a = *(it - 1);
  float dt = b.time - a.time;
  if (dt <= 0) return b.value;
  float s = (t - a.time) / dt;
  float s2 = s * s, s3 = s2 * s;
  float h00 = 2 * s3 - 3 * s2 + 1, h10 = s3 - 2 * s2 + s, h01 = -2 * s3 + 3 * s2, h11 = s3 - s2;
  // Tangents are value per unit of time, so dt scales them to the segment's 0..1 range.
  return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

std::string decodeCurve(const Json& j, AnimationCurve& out) {
  const Json* keys = &j;
  AnimationCurve::Wrap wrap = AnimationCurve::Wrap::Clamp;
  if (j.is_object()) {
    if (!j.contains("keys")) return "a curve needs \"keys\"";
    keys = &j["keys"];
    if (j.contains("wrap")) {
      std::string w = j["wrap"].is_string() ? j["wrap"].get<std::string>() : "";
      if (w == "clamp") wrap = AnimationCurve::Wrap::Clamp;
      else if (w == "loop") wrap = AnimationCurve::Wrap::Loop;
      else if (w == "pingpong") wrap = AnimationCurve::Wrap::PingPong;
      else return "\"wrap\" must be \"clamp\", \"loop\" or \"pingpong\"";
    }
  }
  if (!keys->is_array()) return "expected a list of curve keys [time, value(, in, out)], got " + jsonKind(*keys);
  std::vector<CurveKey> ks;
  bool anyWithoutTangents = false;
  for (const auto& k : *keys) {
    if (!k.is_array() || (k.size() != 2 && k.size() != 4))
      return "each curve key is [time, value] or [time, value, in, out]";
    float n[4] = {0, 0, 0, 0};
    for (std::size_t i = 0; i < k.size(); ++i) {
      if (!k[i].is_number()) return "curve keys hold numbers only";
      if (std::string err = numberAs(k[i], n[i]); !err.empty()) return "curve key " + std::to_string(ks.size()) + ": " + err;
    }
    anyWithoutTangents = anyWithoutTangents || k.size() == 2;
    ks.push_back({n[0], n[1], n[2], n[3]});
  }
  AnimationCurve c(std::move(ks), wrap);
  if (anyWithoutTangents) c.smoothTangents();
  out = std::move(c);
  return "";
}

std::string FieldCodec<AnimationCurve>::decode(const Json& j, AnimationCurve& v, LoadContext&) {
  return decodeCurve(j, v);
}

Json FieldCodec<AnimationCurve>::encode(const AnimationCurve& c) {
  Json keys = Json::array();
  // Writing all four numbers keeps decoding from smoothing the tangents again.
  for (const auto& k : c.keys()) keys.push_back({k.time, k.value, k.inTangent, k.outTangent});
  return keys;
}

}  // namespace gs
