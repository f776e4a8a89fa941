// LightCurves: a light's intensity along a curve.
#include "game/world/light_curves.h"

#include <algorithm>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/render/light.h"

namespace gs {

// Plays a curve into the light beside it. Creation finds the light and shows the curve's start;
// enabling stamps startTime and sets canUpdate; each frame then turns the time elapsed since
// startTime into a curve position, until canUpdate drops. Without a light only the writes are
// skipped.
void LightCurves::describe(Describe<LightCurves>& d) {
  d.field("LightCurve", &LightCurves::LightCurve)
      .field("GraphTimeMultiplier", &LightCurves::GraphTimeMultiplier, Range::atLeast(0))
      .field("GraphIntensityMultiplier", &LightCurves::GraphIntensityMultiplier)
      .field("IsLoop", &LightCurves::IsLoop)
      .field("canUpdate", &LightCurves::canUpdate)
      .field("startTime", &LightCurves::startTime);
}

void LightCurves::setIntensity(float curveTime) {
  if (Light* light = lightSource.get()) light->intensity = LightCurve.evaluate(curveTime) * GraphIntensityMultiplier;
}

void LightCurves::onCreated() {
  lightSource.reset(gameObject().getComponent<Light>());
  if (Light* light = lightSource.get()) light->intensity = LightCurve.evaluate(0);
}

void LightCurves::onEnabled() {
  startTime = Time::time();
  canUpdate = true;
}

void LightCurves::frameUpdate() {
  if (!canUpdate) return;
  // Comes before the division below, which a zero length would break; the negated test sends NaN
  // here as well.
  if (!(GraphTimeMultiplier > 0)) {
    setIntensity(1);
    canUpdate = false;
    return;
  }
  float elapsed = Time::time() - startTime;
  // With GraphTimeMultiplier 2, 0.5 s elapsed reads the curve at 0.25; the cap makes a late frame
  // at 2.1 s read exactly 1.
  setIntensity(std::min(elapsed / GraphTimeMultiplier, 1.0f));
  if (elapsed >= GraphTimeMultiplier) {
    if (IsLoop)
      startTime = Time::time();
    else
      canUpdate = false;
  }
}

GS_REGISTER_COMPONENT(LightCurves)

}  // namespace gs
