// The scene's navigation build settings (see nav_mesh_surface.h).
#include "engine/nav/nav_mesh_surface.h"

#include "engine/core/description.h"

namespace gs {

// Exposes the build settings as plain fields of a component and copies them into the structure the
// mesh build takes. Nothing is checked here: NavigationSystem::build validates the copy.
GS_REGISTER_COMPONENT(NavMeshSurface)

void NavMeshSurface::describe(Describe<NavMeshSurface>& d) {
  d.field("agentRadius", &NavMeshSurface::agentRadius)
      .field("agentHeight", &NavMeshSurface::agentHeight)
      .field("agentMaxClimb", &NavMeshSurface::agentMaxClimb)
      .field("agentMaxSlope", &NavMeshSurface::agentMaxSlope)
      .field("cellSize", &NavMeshSurface::cellSize)
      .field("cellHeight", &NavMeshSurface::cellHeight)
      .field("tileSize", &NavMeshSurface::tileSize)
      .field("minRegionArea", &NavMeshSurface::minRegionArea)
      .field("layerMask", &NavMeshSurface::layerMask);
}

NavMeshBuildSettings NavMeshSurface::buildSettings() const {
  // A new setting needs a line here and in describe, and also in validate and hashOf, or it is not
  // checked or not noticed by the cache.
  NavMeshBuildSettings s;
  s.agentRadius = agentRadius;
  s.agentHeight = agentHeight;
  s.agentMaxClimb = agentMaxClimb;
  s.agentMaxSlope = agentMaxSlope;
  s.cellSize = cellSize;
  s.cellHeight = cellHeight;
  s.tileSize = tileSize;
  s.minRegionArea = minRegionArea;
  s.layerMask = layerMask.value;
  return s;
}

}  // namespace gs
