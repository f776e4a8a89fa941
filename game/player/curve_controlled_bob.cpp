// CurveControlledBob: play heads, wrap, event firing and its scene-data members.
#include "game/player/curve_controlled_bob.h"

#include <algorithm>

#include "engine/core/world.h"

namespace gs {

// Turns movement speed into a camera offset by running two play heads along one repeating curve,
// and calls registered functions as a head passes their times. The constructor supplies a default
// wave of length 2 that rises to 1, falls to -1 and returns to 0. Initialize caches the curve's
// length and rewinds the heads, so it must run before GetVectorOffset and again if the curve is
// replaced.
CurveControlledBob::CurveControlledBob() {
  _bobcurve = AnimationCurve({{0, 0}, {0.5f, 1}, {1, 0}, {1.5f, -1}, {2, 0}});
  _bobcurve.smoothTangents();
}

void CurveControlledBob::Initialize() {
  // The last key's time serves as the length, 2 for the default curve; an empty curve gives 0
  // instead of reading a key that does not exist.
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
  // Keeps events in time order, and the stable sort leaves those with equal times in the order
  // they were registered.
  std::stable_sort(_events.begin(), _events.end(),
                   [](const CurveControlledBobEvent& a, const CurveControlledBobEvent& b) { return a.Time < b.Time; });
}

Vec3 CurveControlledBob::GetVectorOffset(float speed) {
  float dt = Time::deltaTime();
  // With a step of 0.02, a speed of 5 and an interval of 1 the horizontal head moves 0.1; a ratio
  // of 2 moves the vertical one 0.2. A speed of 0 holds both still.
  _xPlayHead += dt * speed / _baseInterval;
  _yPlayHead += dt * speed / _baseInterval * _verticaltoHorizontalSpeedRatio;

  // One cycle at most per call: a wrap subtracts the curve's length once.
  if (_xPlayHead > _curveEndTime) _xPlayHead -= _curveEndTime;
  if (_yPlayHead > _curveEndTime) _yPlayHead -= _curveEndTime;

  for (const CurveControlledBobEvent& e : _events) {
    bool vertical = e.Type == CurveControlledBobCallbackType::Vertical;
    float cur = vertical ? _yPlayHead : _xPlayHead;
    float prev = vertical ? _prevYPlayHead : _prevXPlayHead;
    // The start is excluded and the end included, so an event on a boundary fires once: moving
    // from 0.4 to 0.5 fires 0.5 but not 0.4. After a wrap from 1.9 to 0.1, times such as 1.95 and
    // 0.05 both match. Equal heads fire nothing.
    bool passed = prev < cur ? (prev < e.Time && e.Time <= cur)
                             : (prev > cur && (e.Time <= cur || e.Time > prev));
    // A callback must not register further events, since growing the list would invalidate this
    // loop.
    if (passed && e.Function) e.Function();
  }

  Vec3 offset{_bobcurve.evaluate(_xPlayHead) * _horizontalMultiplier,
              _bobcurve.evaluate(_yPlayHead) * _verticalMultiplier, 0.0f};
  // Stored after the event loop, which needs the positions from the previous call.
  _prevXPlayHead = _xPlayHead;
  _prevYPlayHead = _yPlayHead;
  return offset;
}

void CurveControlledBob::describe(DescribeRecord<CurveControlledBob>& d) {
  using B = CurveControlledBob;
  d.called("the head bob")
      .field("_bobcurve", &B::_bobcurve)
      .field("_horizontalMultiplier", &B::_horizontalMultiplier)
      .field("_verticalMultiplier", &B::_verticalMultiplier)
      .field("_verticaltoHorizontalSpeedRatio", &B::_verticaltoHorizontalSpeedRatio)
      .field("_baseInterval", &B::_baseInterval)
      .check([](const B& b) -> std::string {
        // The play heads wrap at the curve's last key and advance by the ratio and interval.
        if (b._bobcurve.empty()) return "the head bob's \"_bobcurve\" needs at least one key";
        // Written as a negated test so that NaN, which fails every comparison, is rejected too.
        if (!(b._verticaltoHorizontalSpeedRatio > 0))
          return "the head bob's \"_verticaltoHorizontalSpeedRatio\" must be above 0";
        if (!(b._baseInterval > 0)) return "the head bob's \"_baseInterval\" must be above 0";
        return "";
      });
}

}  // namespace gs
