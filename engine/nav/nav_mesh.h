// Queries on the navigation mesh of the current world's scene: the nearest
// point on the mesh, paths between points, and the area mask.
//
// The mesh is built from the scene's static geometry when the scene loads
// (navigation_system.h). Areas: every walkable polygon is area 0 ("Walkable");
// masks are bit sets of areas, NavMesh::kAllAreas takes every one.
//
// Depends on: navigation_system.h.
#pragma once

#include <vector>

#include "engine/core/math.h"

namespace gs {

enum class NavMeshPathStatus {
  PathComplete,  // the path reaches the destination
  PathPartial,   // the destination cannot be reached; the path ends as near as it can
  PathInvalid,   // no path (no mesh, or the start is off the mesh)
};

struct NavMeshHit {
  Vec3 position;          // the point on the mesh
  Vec3 normal;            // up for a mesh point; the wall's normal for raycast
  float distance = 0;     // metres from the query point
  int mask = 0;           // area mask of the polygon
  bool hit = false;
};

struct NavMeshPath {
  std::vector<Vec3> corners;  // start, turning points, end
  NavMeshPathStatus status = NavMeshPathStatus::PathInvalid;
  void clear() {
    corners.clear();
    status = NavMeshPathStatus::PathInvalid;
  }
};

namespace NavMesh {

inline constexpr int kAllAreas = -1;

// The nearest point of the mesh within maxDistance metres of sourcePosition.
// Returns false (hit.hit false, position at infinity) when none is in range.
bool samplePosition(Vec3 sourcePosition, NavMeshHit& hit, float maxDistance, int areaMask = kAllAreas);
// A path over the mesh from source to target (both snapped to the mesh).
bool calculatePath(Vec3 source, Vec3 target, int areaMask, NavMeshPath& path);
// Walks the mesh surface straight from source towards target; true when a
// mesh edge stops it (hit.position is where).
bool raycast(Vec3 source, Vec3 target, NavMeshHit& hit, int areaMask = kAllAreas);
// Whether the current scene has a mesh.
bool available();

}  // namespace NavMesh
}  // namespace gs
