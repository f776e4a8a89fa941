// LightCurves: drives its light's intensity along a curve (a flickering
// lamp, a blinking warning light). The curve runs from 0 to 1 over
// GraphTimeMultiplier seconds of game time from the moment the component is
// enabled, scaled by GraphIntensityMultiplier; then it starts again when
// IsLoop, else the light keeps the curve's last value. A curve of no length
// (GraphTimeMultiplier 0) holds its last value from the start.
//
// Scene data: {"type": "LightCurves", "LightCurve": {"keys": [[0, 0], [0.5, 1], [1, 0]]},
//   "GraphTimeMultiplier": 1, "GraphIntensityMultiplier": 2, "IsLoop": true} beside a Light.
//
// Depends on: core (curves, time), render/light.h.
#pragma once

#include "engine/core/curve.h"
#include "engine/core/description.h"

namespace gs {

class Light;

class LightCurves : public Component {
  GS_COMPONENT(LightCurves, Component)

 public:
  static void describe(Describe<LightCurves>& d);

  AnimationCurve LightCurve = AnimationCurve::easeInOut(0, 0, 1, 1);
  float GraphTimeMultiplier = 1.0f;       // seconds the curve takes [>= 0]
  float GraphIntensityMultiplier = 1.0f;  // intensity at the curve's value 1
  bool IsLoop = false;
  bool canUpdate = false;
  float startTime = 0.0f;
  Ref<Light> lightSource;  // the light on the same object, taken at creation

  void onCreated() override;
  void onEnabled() override;
  void frameUpdate() override;

 private:
  void setIntensity(float curveTime);
};

}  // namespace gs
