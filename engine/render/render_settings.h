// The scene's lighting environment: ambient light, reflection intensity and
// distance fog. One per world; the SceneLighting component sets it from
// scene data, and game code changes it at run time (day and night switch).
//
// Scene data:
//   {"type": "SceneLighting", "ambientSkyColor": [0.1, 0.12, 0.2],
//    "ambientGroundColor": [0.04, 0.04, 0.05], "ambientIntensity": 1,
//    "reflectionIntensity": 1, "fog": true, "fogMode": 2, "fogColor": [0.05, 0.06, 0.09],
//    "fogDensity": 0.035, "fogStartDistance": 10, "fogEndDistance": 80,
//    "exposure": 1, "rimLight": 0.3}
// fogMode: 1 linear (between start and end), 2 exponential, 3 exponential squared.
// exposure scales all light before the tone curve, which keeps the night's
// dark dark and rolls lamps off softly; rimLight is moonlight caught on the
// edges of what faces away from the eye, so a figure in the dark keeps its
// outline.
#pragma once

#include "engine/core/component.h"
#include "engine/core/description.h"
#include "engine/core/math.h"

namespace gs {

enum class FogMode { Linear = 1, Exponential = 2, ExponentialSquared = 3 };

struct RenderSettings {
  Color ambientSkyColor{0.10f, 0.12f, 0.20f, 1};
  Color ambientGroundColor{0.04f, 0.04f, 0.05f, 1};
  float ambientIntensity = 1.0f;     // [0, 8]
  float reflectionIntensity = 1.0f;  // [0, 1], the strength of specular highlights
  bool fog = true;
  FogMode fogMode = FogMode::Exponential;
  Color fogColor{0.05f, 0.06f, 0.09f, 1};
  float fogDensity = 0.03f;          // per metre, exponential modes
  float fogStartDistance = 10.0f;    // metres, linear mode
  float fogEndDistance = 80.0f;
  float exposure = 1.0f;  // [0.1, 8]
  float rimLight = 0.3f;  // [0, 2], times the moon's light (or the sky's without a moon)

  // The current world's settings (created with its render system).
  static RenderSettings& current();
  // Fog factor at a distance: 1 clear, 0 fully fogged.
  float fogVisibility(float distance) const;
};

class SceneLighting final : public Component {
  GS_COMPONENT(SceneLighting, Component)

 public:
  static void describe(Describe<SceneLighting>& d);
  Color ambientSky = RenderSettings{}.ambientSkyColor;
  Color ambientGround = RenderSettings{}.ambientGroundColor;
  float ambientIntensity = RenderSettings{}.ambientIntensity;
  float reflectionIntensity = RenderSettings{}.reflectionIntensity;
  bool fog = RenderSettings{}.fog;
  FogMode fogMode = RenderSettings{}.fogMode;
  Color fogColor = RenderSettings{}.fogColor;
  float fogDensity = RenderSettings{}.fogDensity;
  float fogStartDistance = RenderSettings{}.fogStartDistance;
  float fogEndDistance = RenderSettings{}.fogEndDistance;
  float exposure = RenderSettings{}.exposure;
  float rimLight = RenderSettings{}.rimLight;
  // Applied to the world's settings when the scene starts.
  void onCreated() override;
};

}  // namespace gs
