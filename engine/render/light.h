// Lights: the moon (directional), street lamps (point), the flashlight and
// muzzle flashes (spot / point). A light shines while the component is
// enabled and its object active; `enabled` in scene data is the switch the
// game flips.
//
// Scene data:
//   {"type": "Light", "lightType": 2, "color": [1, 0.85, 0.6], "intensity": 2.5,
//    "range": 25, "spotAngle": 40, "shadows": true}
// lightType: 0 spot, 1 directional, 2 point (the numbering of the game's
// content). A spot shines down its object's +z; a directional light shines
// along +z of its object as well.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/description.h"
#include "engine/core/field_codec.h"

namespace gs {

enum class LightType { Spot = 0, Directional = 1, Point = 2 };

class Light final : public Component {
  GS_COMPONENT(Light, Component)

 public:
  static void describe(Describe<Light>& d);

  LightType lightType = LightType::Point;
  Color color{1, 1, 1, 1};
  float intensity = 1.0f;   // [0, 8]
  float range = 10.0f;      // metres, point and spot
  float spotAngle = 30.0f;  // full cone angle, degrees [1, 179]
  bool shadows = false;     // the moon's shadow, where quality allows
  LayerMask cullingMask{-1};

  // Every shining light of the current world, directional ones first.
  static std::vector<Light*> activeLights();

  void onEnabled() override;
  void onDisabled() override;
};

}  // namespace gs
