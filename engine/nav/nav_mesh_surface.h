// The navigation build settings of a scene, as a component on any object of
// it (the first one found counts). Without one the defaults hold.
//
// Scene data: "NavMeshSurface": {"agentRadius": 0.5, "agentHeight": 2,
//   "agentMaxClimb": 0.4, "agentMaxSlope": 45, "cellSize": 0.2,
//   "cellHeight": 0.1, "tileSize": 64, "minRegionArea": 2,
//   "layerMask": ["Default"]}
// Values out of range are reported when the scene loads and the defaults
// are used instead.
//
// Depends on: core/component.h, navigation_system.h.
#pragma once

#include "engine/core/component.h"
#include "engine/core/field_codec.h"
#include "engine/nav/navigation_system.h"

namespace gs {

class NavMeshSurface final : public Component {
  GS_COMPONENT(NavMeshSurface, Component)

 public:
  static void describe(Describe<NavMeshSurface>& d);

  float agentRadius = 0.5f;
  float agentHeight = 2.0f;
  float agentMaxClimb = 0.4f;
  float agentMaxSlope = 45.0f;
  float cellSize = 0.2f;
  float cellHeight = 0.1f;
  int tileSize = 64;
  float minRegionArea = 2.0f;
  LayerMask layerMask{-1};

  NavMeshBuildSettings buildSettings() const;
};

}  // namespace gs
