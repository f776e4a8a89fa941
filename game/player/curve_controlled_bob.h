// The head bob of the first-person camera: two play heads run along one
// curve (sideways sway and up-and-down bob, the bob faster by a set ratio)
// and callbacks fire when the play heads pass given curve times, which is
// how footsteps land on the low points of the bob.
//
// Scene data (inside the controller's "_headBob", every key optional):
//   {"_bobcurve": [[0, 0], [0.5, 1], [1, 0], [1.5, -1], [2, 0]],
//    "_horizontalMultiplier": 0.01, "_verticalMultiplier": 0.02,
//    "_verticaltoHorizontalSpeedRatio": 2, "_baseInterval": 1}
//
// Depends on: core/curve.h, core/world.h (frame time).
#pragma once

#include <functional>
#include <vector>

#include "engine/core/curve.h"
#include "engine/core/math.h"
#include "engine/core/record_fields.h"

namespace gs {

enum class CurveControlledBobCallbackType : int { Horizontal = 0, Vertical = 1 };

using CurveControlledBobCallback = std::function<void()>;

class CurveControlledBobEvent {
 public:
  float Time = 0.0f;  // curve time at which it fires
  CurveControlledBobCallback Function;
  CurveControlledBobCallbackType Type = CurveControlledBobCallbackType::Vertical;
};

class CurveControlledBob {
 public:
  CurveControlledBob();

  AnimationCurve _bobcurve;                      // value over curve time; one bob cycle
  float _horizontalMultiplier = 0.01f;           // metres of sway at curve value 1
  float _verticalMultiplier = 0.02f;             // metres of bob at curve value 1
  float _verticaltoHorizontalSpeedRatio = 2.0f;  // bob play head speed / sway play head speed [> 0]
  float _baseInterval = 1.0f;                    // metres walked per second of curve time [> 0]

  // Reads the curve's end and puts all play heads at 0.
  void Initialize();
  // Adds an event; the list stays sorted by time.
  void RegisterEventCallback(float time, CurveControlledBobCallback function, CurveControlledBobCallbackType type);
  // Advances by this frame's time at `speed` (m/s), fires the events passed
  // and returns the camera offset (sway, bob, 0).
  Vec3 GetVectorOffset(float speed);

  float xPlayHead() const { return _xPlayHead; }
  float yPlayHead() const { return _yPlayHead; }
  const std::vector<CurveControlledBobEvent>& events() const { return _events; }

  // The tunables scene data sets; the play heads and events are not among them.
  static void describe(DescribeRecord<CurveControlledBob>& d);

 private:
  float _xPlayHead = 0.0f;
  float _yPlayHead = 0.0f;
  float _prevXPlayHead = 0.0f;
  float _prevYPlayHead = 0.0f;
  float _curveEndTime = 0.0f;
  std::vector<CurveControlledBobEvent> _events;
};

template <>
struct FieldCodec<CurveControlledBob> : RecordCodec<CurveControlledBob> {};

}  // namespace gs
