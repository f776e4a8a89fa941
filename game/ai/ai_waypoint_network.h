// A patrol route: an ordered list of scene transforms whose current world
// positions are read each time a waypoint is used, so moving a waypoint
// object moves the route. The display settings only matter while editing.
//
// Depends on: core/component.h, core/transform.h.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/description.h"
#include "engine/core/transform.h"
#include "game/ai/ai_types.h"

namespace gs {

class AIWaypointNetwork : public Component {
  GS_COMPONENT(AIWaypointNetwork, Component)

 public:
  static void describe(Describe<AIWaypointNetwork>& d);

  // May hold null entries (a waypoint object that was removed).
  std::vector<Ref<Transform>> Waypoints;
  PathDisplayMode DisplayMode = PathDisplayMode::Connections;
  int UIStart = 0;
  int UIEnd = 0;
};

}  // namespace gs
