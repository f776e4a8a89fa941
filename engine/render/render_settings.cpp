// The scene's lighting environment and the component that sets it.
#include "engine/render/render_settings.h"

#include <cmath>

#include "engine/core/world.h"
#include "engine/render/render_system.h"

namespace gs {

// Copies a scene's lighting fields into the world's RenderSettings and works out how much of a
// point shows through the fog. SceneLighting::onCreated() does the copy once, limiting several
// values on the way, so later edits to the component's fields do not reach those settings;
// run-time changes go through RenderSettings::current().
GS_REGISTER_COMPONENT(SceneLighting)

RenderSettings& RenderSettings::current() { return World::current().system<RenderSystem>().settings(); }

float RenderSettings::fogVisibility(float distance) const {
  if (!fog) return 1.0f;
  distance = std::max(distance, 0.0f);
  switch (fogMode) {
    case FogMode::Linear:
      // Without a span between start and end the ramp would divide by zero or run backwards, so
      // the fog becomes a hard step at the start distance.
      if (fogEndDistance <= fogStartDistance) return distance < fogStartDistance ? 1.0f : 0.0f;
      // With 10 and 80 m, a point at 45 m gives 35 / 70 = 0.5.
      return clamp01((fogEndDistance - distance) / (fogEndDistance - fogStartDistance));
    case FogMode::Exponential:
      return clamp01(std::exp(-fogDensity * distance));
    case FogMode::ExponentialSquared: {
      // At density 0.03 and 10 m, d is 0.3 and the result about 0.91, against 0.74 in the plain
      // exponential mode.
      float d = fogDensity * distance;
      return clamp01(std::exp(-d * d));
    }
  }
  return 1.0f;
}

void SceneLighting::describe(Describe<SceneLighting>& d) {
  using S = SceneLighting;
  d.field("ambientSkyColor", &S::ambientSky)
      .field("ambientGroundColor", &S::ambientGround)
      .field("ambientIntensity", &S::ambientIntensity)
      .field("reflectionIntensity", &S::reflectionIntensity)
      .field("fog", &S::fog)
      .field("fogMode", &S::fogMode)
      .field("fogColor", &S::fogColor)
      .field("fogDensity", &S::fogDensity)
      .field("fogStartDistance", &S::fogStartDistance)
      .field("fogEndDistance", &S::fogEndDistance)
      .field("exposure", &S::exposure)
      .field("rimLight", &S::rimLight);
}

void SceneLighting::onCreated() {
  RenderSettings& s = world().system<RenderSystem>().settings();
  s.ambientSkyColor = ambientSky;
  s.ambientGroundColor = ambientGround;
  s.ambientIntensity = clamp(ambientIntensity, 0.0f, 8.0f);
  s.reflectionIntensity = clamp01(reflectionIntensity);
  s.fog = fog;
  // A number outside the three modes becomes Exponential.
  s.fogMode = (fogMode == FogMode::Linear || fogMode == FogMode::ExponentialSquared) ? fogMode : FogMode::Exponential;
  s.fogColor = fogColor;
  s.fogDensity = std::max(fogDensity, 0.0f);
  s.fogStartDistance = fogStartDistance;
  s.fogEndDistance = fogEndDistance;
  s.exposure = clamp(exposure, 0.1f, 8.0f);
  s.rimLight = clamp(rimLight, 0.0f, 2.0f);
}

}  // namespace gs
