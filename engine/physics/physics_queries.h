// Inside the physics world: the filters and sweep callback shared by the
// queries and the character controller's mover.
//
// Depends on: physics_internal.h.
#pragma once

#include "engine/physics/physics_internal.h"

namespace gs::physics_detail {

struct QueryFilter {
  int mask = -1;
  bool triggers = true;
  const ColliderState* self = nullptr;        // never reported (a controller's own capsule)
  const ProjectSettings* settings = nullptr;  // when set: only layers that collide with selfLayer
  int selfLayer = 0;

  bool accepts(const ColliderState& cs) const;
  // Broadphase test: a collider's own object is decided here, a body's
  // children one by one later.
  bool mayAccept(const btCollisionObject* o) const;
};

float rayLengthWithin(const btBroadphaseInterface& broadphase, Vec3 from, Vec3 dir, float maxDistance);

// The nearest accepted hit of a convex shape swept along a line.
struct SweepCallback final : btCollisionWorld::ConvexResultCallback {
  SweepCallback(const QueryFilter& filter, Vec3 from, Vec3 dir, float length, float radius, bool rejectStartOverlap,
                bool rejectReceding);
  bool needsCollision(btBroadphaseProxy* proxy) const override;
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override;

  const QueryFilter& filter;
  Vec3 from, dir;
  float length;
  float radius;
  RaycastHit hit;
  ColliderState* hitState = nullptr;

 private:
  bool rejectStartOverlap_;
  bool rejectReceding_;
};

}  // namespace gs::physics_detail
