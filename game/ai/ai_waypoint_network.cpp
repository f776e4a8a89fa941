// AIWaypointNetwork: scene data of a patrol route.
#include "game/ai/ai_waypoint_network.h"

namespace gs {

GS_REGISTER_COMPONENT(AIWaypointNetwork)

void AIWaypointNetwork::describe(Describe<AIWaypointNetwork>& d) {
  d.field("Waypoints", &AIWaypointNetwork::Waypoints)
      .field("DisplayMode", &AIWaypointNetwork::DisplayMode)
      .field("UIStart", &AIWaypointNetwork::UIStart)
      .field("UIEnd", &AIWaypointNetwork::UIEnd);
}

}  // namespace gs
