// Curves of keys with tangents (cubic Hermite between keys), as animation
// clips, falloffs and easing use them.
#pragma once

#include <string>
#include <vector>

#include "engine/core/field_codec.h"

namespace gs {

struct CurveKey {
  float time = 0;
  float value = 0;
  float inTangent = 0;
  float outTangent = 0;
};

class AnimationCurve {
 public:
  enum class Wrap { Clamp, Loop, PingPong };

  AnimationCurve() = default;
  explicit AnimationCurve(std::vector<CurveKey> keys, Wrap wrap = Wrap::Clamp);
  static AnimationCurve constant(float t0, float t1, float value);
  static AnimationCurve linear(float t0, float v0, float t1, float v1);
  static AnimationCurve easeInOut(float t0, float v0, float t1, float v1);

  float evaluate(float t) const;
  const std::vector<CurveKey>& keys() const { return keys_; }
  void addKey(CurveKey k);
  bool empty() const { return keys_.empty(); }
  float length() const { return keys_.empty() ? 0 : keys_.back().time - keys_.front().time; }
  Wrap wrap() const { return wrap_; }
  void setWrap(Wrap w) { wrap_ = w; }
  // Sets every key's tangents so the curve passes smoothly through them.
  void smoothTangents();

 private:
  std::vector<CurveKey> keys_;
  Wrap wrap_ = Wrap::Clamp;
};

// Scene data: {"keys": [[t, v], [t, v, in, out], ...], "wrap": "clamp"|"loop"|"pingpong"}
// or just the list of keys. Keys without tangents get smooth ones.
template <>
struct FieldCodec<AnimationCurve> {
  static std::string decode(const Json& j, AnimationCurve& v, LoadContext& ctx);
  static Json encode(const AnimationCurve& c);
};
std::string decodeCurve(const Json& j, AnimationCurve& out);

}  // namespace gs
