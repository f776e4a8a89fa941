// NavMesh:: queries on the current world's navigation (see nav_mesh.h).
#include "engine/nav/nav_mesh.h"

#include "engine/core/world.h"
#include "engine/nav/navigation_system.h"

namespace gs::NavMesh {

namespace {
// Looked up afresh on each call and never cached, so a query follows whichever world is current at
// that moment.
NavigationSystem& current() { return World::current().system<NavigationSystem>(); }
}  // namespace

bool samplePosition(Vec3 sourcePosition, NavMeshHit& hit, float maxDistance, int areaMask) {
  return current().samplePosition(sourcePosition, hit, maxDistance, areaMask);
}

// Unlike in the other two queries, the mask has no default here; pass kAllAreas to allow every
// area.
bool calculatePath(Vec3 source, Vec3 target, int areaMask, NavMeshPath& path) {
  return current().calculatePath(source, target, areaMask, path);
}

bool raycast(Vec3 source, Vec3 target, NavMeshHit& hit, int areaMask) {
  return current().raycast(source, target, hit, areaMask);
}

// The answer may change once another world becomes current.
bool available() { return current().hasMesh(); }

}  // namespace gs::NavMesh
