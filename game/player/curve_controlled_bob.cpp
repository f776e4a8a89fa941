// CurveControlledBob: play heads, wrap, event firing and its scene data.
#include "game/player/curve_controlled_bob.h"

#include <algorithm>

#include "engine/core/world.h"

namespace gs {

// Moves a sideways and a vertical play head along one repeating curve and turns the two curve
// values into a camera offset. Initialize must run before the first GetVectorOffset, because it
// reads the curve length that the wrap needs. Each call advances the heads, wraps them, fires the
// events passed and then stores the heads as the start of the next span. The codec at the end
// covers the curve and tunables, but not the events or play heads.
CurveControlledBob::CurveControlledBob() {
  _bobcurve = AnimationCurve({{0, 0}, {0.5f, 1}, {1, 0}, {1.5f, -1}, {2, 0}});
  _bobcurve.smoothTangents();
}

void CurveControlledBob::Initialize() {
  // The length is read here only, so a curve changed later needs another Initialize. Registered
  // events are kept.
  _curveEndTime = _bobcurve.empty() ? 0.0f : _bobcurve.keys().back().time;
  _xPlayHead = _yPlayHead = _prevXPlayHead = _prevYPlayHead = 0.0f;
}

void CurveControlledBob::RegisterEventCallback(float time, CurveControlledBobCallback function,
                                               CurveControlledBobCallbackType type) {
  CurveControlledBobEvent e;
  e.Time = time;
  e.Function = std::move(function);
  e.Type = type;
  _events.push_back(std::move(e));
  // The stable sort keeps events with equal times in the order they were registered.
  std::stable_sort(_events.begin(), _events.end(),
                   [](const CurveControlledBobEvent& a, const CurveControlledBobEvent& b) { return a.Time < b.Time; });
}

Vec3 CurveControlledBob::GetVectorOffset(float speed) {
  float dt = Time::deltaTime();
  // At 3 m/s, a 0.02 second step and the default tunables, the sway head moves 0.06 and the bob
  // head 0.12.
  _xPlayHead += dt * speed / _baseInterval;
  _yPlayHead += dt * speed / _baseInterval * _verticaltoHorizontalSpeedRatio;

  // One cycle at most per call: a wrap subtracts the curve's length once.
  if (_xPlayHead > _curveEndTime) _xPlayHead -= _curveEndTime;
  if (_yPlayHead > _curveEndTime) _yPlayHead -= _curveEndTime;

  for (const CurveControlledBobEvent& e : _events) {
    bool vertical = e.Type == CurveControlledBobCallbackType::Vertical;
    float cur = vertical ? _yPlayHead : _xPlayHead;
    float prev = vertical ? _prevYPlayHead : _prevXPlayHead;
    // The span leaves out its start and includes its end, so an event on the border fires once,
    // not in two calls. After a wrap from 1.95 to 0.05, events at 1.97 and 0.03 both count as
    // passed. A head that has not moved fires nothing.
    bool passed = prev < cur ? (prev < e.Time && e.Time <= cur)
                             : (prev > cur && (e.Time <= cur || e.Time > prev));
    if (passed && e.Function) e.Function();
  }

  Vec3 offset{_bobcurve.evaluate(_xPlayHead) * _horizontalMultiplier,
              _bobcurve.evaluate(_yPlayHead) * _verticalMultiplier, 0.0f};
  _prevXPlayHead = _xPlayHead;
  _prevYPlayHead = _yPlayHead;
  return offset;
}

std::string FieldCodec<CurveControlledBob>::decode(const Json& j, CurveControlledBob& v, LoadContext& ctx) {
  if (!j.is_object()) return "expected a head bob {\"_bobcurve\": ..., \"_verticalMultiplier\": ...}, got " + jsonKind(j);
  // Decoding works on a copy, so keys left out keep their present values and an error leaves v
  // unchanged.
  CurveControlledBob out = v;
  for (auto& [key, value] : j.items()) {
    std::string err;
    if (key == "_bobcurve") {
      err = decodeCurve(value, out._bobcurve);
      if (err.empty() && out._bobcurve.empty()) err = "the curve needs at least one key";
    } else if (key == "_horizontalMultiplier") {
      err = FieldCodec<float>::decode(value, out._horizontalMultiplier, ctx);
    } else if (key == "_verticalMultiplier") {
      err = FieldCodec<float>::decode(value, out._verticalMultiplier, ctx);
    } else if (key == "_verticaltoHorizontalSpeedRatio") {
      err = FieldCodec<float>::decode(value, out._verticaltoHorizontalSpeedRatio, ctx);
      if (err.empty() && !(out._verticaltoHorizontalSpeedRatio > 0)) err = "must be above 0";
    } else if (key == "_baseInterval") {
      err = FieldCodec<float>::decode(value, out._baseInterval, ctx);
      // This value is a divisor in GetVectorOffset. The negated test also rejects NaN, which "<=
      // 0" would let through.
      if (err.empty() && !(out._baseInterval > 0)) err = "must be above 0";
    } else {
      err = "is not a key of a head bob";
    }
    if (!err.empty()) return key + ": " + err;
  }
  v = std::move(out);
  return "";
}

Json FieldCodec<CurveControlledBob>::encode(const CurveControlledBob& b) {
  return Json{{"_bobcurve", FieldCodec<AnimationCurve>::encode(b._bobcurve)},
              {"_horizontalMultiplier", b._horizontalMultiplier},
              {"_verticalMultiplier", b._verticalMultiplier},
              {"_verticaltoHorizontalSpeedRatio", b._verticaltoHorizontalSpeedRatio},
              {"_baseInterval", b._baseInterval}};
}

}  // namespace gs
