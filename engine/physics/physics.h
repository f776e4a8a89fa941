// Physics queries of the current world, as the game asks them: ray casts
// (nearest hit, nearest hit a caller's filter keeps, or all hits), sphere
// casts, sphere overlaps, all under a layer mask and with a choice about
// trigger volumes; and the world's gravity.
//
// Queries see the world as of the last physics step, plus colliders enabled
// or resized since. A cast that starts inside a collider does not report that
// collider. Hits of raycastAll are ordered nearest first; colliders of
// overlapSphere by their identity (creation order), so results never depend
// on memory layout.
//
// Depends on: physics_world.h, collision.h, render/ray.h.
#pragma once

#include <concepts>
#include <type_traits>
#include <vector>

#include "engine/core/math.h"
#include "engine/physics/collision.h"
#include "engine/render/ray.h"

namespace gs {

class Collider;

namespace Physics {

using Q = QueryTriggerInteraction;
inline constexpr int kAllLayers = LayerMasks::kAllLayers;
inline constexpr int kDefaultRaycastLayers = LayerMasks::kDefaultRaycastLayers;

// Nearest hit along the ray within maxDistance metres. A direction of zero
// length hits nothing.
bool raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance = kInfinity,
             int layerMask = kDefaultRaycastLayers, Q triggers = Q::UseGlobal);
bool raycast(Vec3 origin, Vec3 direction, float maxDistance = kInfinity,
             int layerMask = kDefaultRaycastLayers, Q triggers = Q::UseGlobal);
bool raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity,
             int layerMask = kDefaultRaycastLayers, Q triggers = Q::UseGlobal);

// Every collider along the ray (one hit each), nearest first.
std::vector<RaycastHit> raycastAll(Vec3 origin, Vec3 direction, float maxDistance = kInfinity,
                                   int layerMask = kDefaultRaycastLayers, Q triggers = Q::UseGlobal);
// The same into a reused list (cleared first); returns the number of hits.
int raycastAll(Vec3 origin, Vec3 direction, std::vector<RaycastHit>& results,
               float maxDistance = kInfinity, int layerMask = kDefaultRaycastLayers,
               Q triggers = Q::UseGlobal);

// Which hits a filtered ray cast may report: a view of any callable taking
// the candidate hit (collider, rigid body, distance, point, normal) and
// returning true to keep it. It does not own the callable, which must
// outlive the query (a lambda written in the call does), and it must give
// the same answer for a collider however often and in whatever order it is
// asked.
class RaycastFilter {
 public:
  template <class F>
    requires(!std::same_as<std::remove_cvref_t<F>, RaycastFilter> &&
             std::predicate<const F&, const RaycastHit&>)
  RaycastFilter(const F& keep)  // implicit: a lambda passes straight into a query
      : callable_(&keep), call_([](const void* f, const RaycastHit& hit) -> bool {
          return (*static_cast<const F*>(f))(hit);
        }) {}
  bool operator()(const RaycastHit& hit) const { return call_(callable_, hit); }

 private:
  const void* callable_;
  bool (*call_)(const void*, const RaycastHit&);
};

// The nearest hit along the ray that `keep` accepts: exactly the first hit
// of raycastAll's list (same mask and triggers) that `keep` accepts, so
// colliders at the same distance go in the order of their identities. The
// ray stops at the nearest accepted hit found so far, so what lies behind
// it is never looked at, and `keep` is only asked about hits that would be
// nearer (or as near) than that.
bool raycastFiltered(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance, int layerMask,
                     Q triggers, RaycastFilter keep);

// A sphere of `radius` swept along the ray: the first collider it touches.
// hit.distance is how far the sphere's centre travelled.
bool sphereCast(Vec3 origin, float radius, Vec3 direction, RaycastHit& hit,
                float maxDistance = kInfinity, int layerMask = kDefaultRaycastLayers,
                Q triggers = Q::UseGlobal);

// Colliders touching or inside the sphere.
std::vector<Collider*> overlapSphere(Vec3 position, float radius, int layerMask = kAllLayers,
                                     Q triggers = Q::UseGlobal);
int overlapSphere(Vec3 position, float radius, std::vector<Collider*>& results,
                  int layerMask = kAllLayers, Q triggers = Q::UseGlobal);
bool checkSphere(Vec3 position, float radius, int layerMask = kAllLayers, Q triggers = Q::UseGlobal);

// m/s², (0, -9.81, 0) unless changed.
Vec3 gravity();
void setGravity(Vec3 g);
// Whether queries with UseGlobal report triggers (true unless changed).
bool queriesHitTriggers();
void setQueriesHitTriggers(bool hit);

}  // namespace Physics
}  // namespace gs
