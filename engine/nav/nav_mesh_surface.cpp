// The scene's navigation build settings (see nav_mesh_surface.h).
#include "engine/nav/nav_mesh_surface.h"

#include "engine/core/description.h"

namespace gs {

// Registers the component, ties its fields to their scene-data names and ranges, and copies the
// values into the plain settings struct that the mesh build takes.
GS_REGISTER_COMPONENT(NavMeshSurface)

void NavMeshSurface::describe(Describe<NavMeshSurface>& d) {
  // These ranges are the ones NavMeshBuildSettings::validate() checks again for settings that come
  // from code, so a limit changed here has to change there too.
  d.field("agentRadius", &NavMeshSurface::agentRadius, Range::above(0))
      .field("agentHeight", &NavMeshSurface::agentHeight, Range::above(0))
      .field("agentMaxClimb", &NavMeshSurface::agentMaxClimb, Range::atLeast(0))
      .field("agentMaxSlope", &NavMeshSurface::agentMaxSlope, Range{0, 90})
      .field("cellSize", &NavMeshSurface::cellSize, Range::above(0))
      .field("cellHeight", &NavMeshSurface::cellHeight, Range::above(0))
      .field("tileSize", &NavMeshSurface::tileSize, Range{16, 256})
      .field("minRegionArea", &NavMeshSurface::minRegionArea, Range::atLeast(0))
      .field("layerMask", &NavMeshSurface::layerMask);
}

// A field added to the component has to be copied here as well, or the build keeps the struct's
// own default for it.
NavMeshBuildSettings NavMeshSurface::buildSettings() const {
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
