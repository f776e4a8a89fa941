// Ray casts, sphere casts and sphere overlaps of the physics world, and the
// Physics:: helpers that ask the current world (see physics.h).
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_internal.h"
#include "engine/physics/physics_queries.h"
#include "engine/physics/ray_primitives.h"
#include "engine/physics/shape_geometry.h"

namespace gs {

using namespace physics_detail;

Transform* RaycastHit::transform() const {
  if (rigidbody) return &rigidbody->transform();
  return collider ? &collider->transform() : nullptr;
}

SceneObject* RaycastHit::gameObject() const { return collider ? &collider->gameObject() : nullptr; }

SceneObject* Collision::gameObject() const {
  if (rigidbody) return &rigidbody->gameObject();
  return collider ? &collider->gameObject() : nullptr;
}

Transform* Collision::transform() const {
  SceneObject* o = gameObject();
  return o ? &o->transform() : nullptr;
}

namespace physics_detail {

bool QueryFilter::accepts(const ColliderState& cs) const {
  if (&cs == self || cs.degenerate) return false;
  if (cs.isTrigger() && !triggers) return false;
  int layer = cs.layer();
  if (layer < 0 || layer > 31) layer = 0;
  if (!((static_cast<unsigned>(mask) >> layer) & 1u)) return false;
  return !settings || settings->layersCollide(selfLayer, layer);
}

bool QueryFilter::mayAccept(const btCollisionObject* o) const {
  if (o->getUserIndex() == kColliderObject) return accepts(*static_cast<const ColliderState*>(o->getUserPointer()));
  return o->getUserIndex() == kBodyObject;
}

// Distance along the ray to where it leaves the box around everything in
// the world (a little enlarged), so an endless ray stays a finite one.
float rayLengthWithin(const btBroadphaseInterface& broadphase, Vec3 from, Vec3 dir, float maxDistance) {
  btVector3 lo, hi;
  broadphase.getBroadphaseAabb(lo, hi);
  Vec3 a = fromBt(lo) - Vec3{1, 1, 1}, b = fromBt(hi) + Vec3{1, 1, 1};
  float tEnter = 0, tExit = maxDistance;
  for (int axis = 0; axis < 3; ++axis) {
    float o = from[axis], d = dir[axis];
    if (std::fabs(d) < 1e-12f) {
      if (o < a[axis] || o > b[axis]) return 0;
      continue;
    }
    float t0 = (a[axis] - o) / d, t1 = (b[axis] - o) / d;
    if (t0 > t1) std::swap(t0, t1);
    tEnter = std::max(tEnter, t0);
    tExit = std::min(tExit, t1);
    if (tEnter > tExit) return 0;
  }
  return std::min(maxDistance, tExit);
}

}  // namespace physics_detail

namespace {

// What every ray query's callback shares: the filter, asked in the
// broadphase and for each hit, and the hit as the game sees it.
struct RayQuery : btCollisionWorld::RayResultCallback {
  RayQuery(const QueryFilter& f, Vec3 origin, Vec3 direction, float len)
      : filter(f), from(origin), dir(direction), length(len) {
    m_flags = btTriangleRaycastCallback::kF_FilterBackfaces;
  }

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return filter.mayAccept(static_cast<const btCollisionObject*>(proxy->m_clientObject));
  }

  // The collider a Bullet hit stands for, when the filter accepts it.
  ColliderState* acceptedCollider(const btCollisionWorld::LocalRayResult& r) const {
    int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    ColliderState* cs = colliderOf(r.m_collisionObject, child);
    return cs && filter.accepts(*cs) ? cs : nullptr;
  }

  // The hit at `distance` along the ray; false for a collider the ray
  // starts inside, which it does not see.
  bool makeHit(const ColliderState& cs, const btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace,
               float distance, RaycastHit& hit) const {
    if (cs.collider->shape() != ColliderShape::Mesh && worldShapeOf(*cs.collider).contains(from)) return false;
    btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                     : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    hit.distance = distance;
    hit.point = from + dir * distance;
    hit.normal = fromBt(n).normalized();
    hit.collider = cs.collider;
    hit.rigidbody = cs.collider->attachedRigidbody();
    return true;
  }

  const QueryFilter& filter;
  Vec3 from, dir;
  float length;
};

struct RayCallback final : RayQuery {
  RayCallback(const QueryFilter& f, Vec3 origin, Vec3 direction, float len, std::vector<RaycastHit>* all)
      : RayQuery(f, origin, direction, len), results(all) {}

  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    ColliderState* cs = acceptedCollider(r);
    RaycastHit hit;
    if (!cs || !makeHit(*cs, r, normalInWorldSpace, r.m_hitFraction * length, hit)) return m_closestHitFraction;
    if (results) {
      auto same = std::find_if(results->begin(), results->end(),
                               [&](const RaycastHit& h) { return h.collider == hit.collider; });
      if (same == results->end()) results->push_back(hit);
      else if (hit.distance < same->distance) *same = hit;
      return m_closestHitFraction;
    }
    if (r.m_hitFraction < m_closestHitFraction) {
      m_closestHitFraction = r.m_hitFraction;
      m_collisionObject = r.m_collisionObject;
      best = hit;
    }
    return m_closestHitFraction;
  }

  std::vector<RaycastHit>* results;
  RaycastHit best;
};

// The nearest hit a caller's filter keeps, in raycastAll's order: by
// distance, then by collider identity. Bullet passes on a hit only when its
// fraction of the ray is below m_closestHitFraction, so that is kept at the
// first fraction whose distance is beyond the best one: hits exactly as near
// as the best still arrive for the tie-break, farther ones never do.
struct FilteredRayCallback final : RayQuery {
  FilteredRayCallback(const QueryFilter& f, const Physics::RaycastFilter& k, Vec3 origin, Vec3 direction, float len)
      : RayQuery(f, origin, direction, len), keep(k) {}

  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    ColliderState* cs = acceptedCollider(r);
    if (!cs) return m_closestHitFraction;
    // The distance exactly as raycastAll computes it, so ties compare alike.
    float distance = r.m_hitFraction * length;
    if (found && (distance > best.distance ||
                  (distance == best.distance && cs->collider->id() >= best.collider->id())))
      return m_closestHitFraction;
    RaycastHit hit;
    if (!makeHit(*cs, r, normalInWorldSpace, distance, hit) || !keep(hit)) return m_closestHitFraction;
    best = hit;
    found = true;
    float cutoff = r.m_hitFraction;
    while (cutoff * length <= distance) cutoff = std::nextafter(cutoff, 2.0f);
    m_closestHitFraction = cutoff;
    return m_closestHitFraction;
  }

  const Physics::RaycastFilter& keep;
  bool found = false;
  RaycastHit best;
};

// Walks the broadphase along a ray as Bullet's own ray test does (the same
// direction and length, so the same boxes are visited), and tests each
// object the callback may accept: primitives exactly (see rayTestObject).
struct RayWalk : btBroadphaseRayCallback {
  RayWalk(const btVector3& rayFrom, const btVector3& rayTo, btCollisionWorld::RayResultCallback& cb)
      : from(rayFrom), result(cb) {
    btVector3 d = rayTo - rayFrom;
    d.normalize();
    for (int axis = 0; axis < 3; ++axis) {
      m_rayDirectionInverse[axis] = d[axis] == 0 ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / d[axis];
      m_signs[axis] = m_rayDirectionInverse[axis] < 0;
    }
    m_lambda_max = d.dot(rayTo - rayFrom);
    fromPose.setIdentity();
    fromPose.setOrigin(rayFrom);
    toPose.setIdentity();
    toPose.setOrigin(rayTo);
  }

  bool process(const btBroadphaseProxy* proxy) override {
    if (result.m_closestHitFraction == 0) return false;  // nothing can be nearer
    auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
    if (result.needsCollision(object->getBroadphaseHandle())) rayTestObject(fromPose, toPose, object, result);
    return true;
  }

  btVector3 from;
  btTransform fromPose, toPose;
  btCollisionWorld::RayResultCallback& result;
};

// A walk whose ray gets shorter as accepted hits are found: an object whose
// box the ray no longer reaches is not ray-tested at all (the broadphase's
// own boxes are larger, and may lag a moving body by a step, so each
// object's box is taken afresh from its shape and pose here).
//
// The box is grown, and the ray kept, by kReachPad beyond the best hit, so
// that float rounding never skips what could be as near as the best hit.
struct ShorteningRay final : RayWalk {
  static constexpr float kReachPad = 0.05f;  // metres

  ShorteningRay(const btVector3& rayFrom, const btVector3& rayTo, FilteredRayCallback& cb)
      : RayWalk(rayFrom, rayTo, cb), filtered(cb) {
    reach = m_lambda_max;
    // Float rounding of positions far from the origin: the pad grows with them.
    pad = kReachPad + 1e-5f * (std::fabs(from.x()) + std::fabs(from.y()) + std::fabs(from.z()) + m_lambda_max);
  }

  bool process(const btBroadphaseProxy* proxy) override {
    auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
    if (!filtered.needsCollision(object->getBroadphaseHandle())) return true;
    if (!reaches(*object->getCollisionShape(), object->getWorldTransform())) return true;
    rayTestObject(fromPose, toPose, object, filtered);
    if (filtered.found) reach = std::min(reach, btScalar(filtered.best.distance + pad));
    return true;
  }

  // Whether the ray, as far as it still reaches, enters the shape's box at
  // its pose (grown by the pad).
  bool reaches(const btCollisionShape& shape, const btTransform& pose) const {
    btVector3 lo, hi;
    shape.getAabb(pose, lo, hi);
    const btVector3 grow(pad, pad, pad);
    lo -= grow;
    hi += grow;
    btScalar enter = 0, leave = reach;
    for (int axis = 0; axis < 3; ++axis) {
      btScalar near = ((m_signs[axis] ? hi : lo)[axis] - from[axis]) * m_rayDirectionInverse[axis];
      btScalar far = ((m_signs[axis] ? lo : hi)[axis] - from[axis]) * m_rayDirectionInverse[axis];
      enter = std::max(enter, near);
      leave = std::min(leave, far);
    }
    return enter <= leave;
  }

  FilteredRayCallback& filtered;
  float pad;
  btScalar reach;  // metres along the ray still worth testing
};

bool includeTriggers(QueryTriggerInteraction q, bool global) {
  return q == QueryTriggerInteraction::Collide || (q == QueryTriggerInteraction::UseGlobal && global);
}

struct AabbCollector final : btBroadphaseAabbCallback {
  bool process(const btBroadphaseProxy* proxy) override {
    objects.push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    return true;
  }
  std::vector<const btCollisionObject*> objects;
};

}  // namespace

namespace physics_detail {

SweepCallback::SweepCallback(const QueryFilter& f, Vec3 origin, Vec3 direction, float len, float sphereRadius,
                             bool rejectStartOverlap, bool rejectReceding)
    : filter(f),
      from(origin),
      dir(direction),
      length(len),
      radius(sphereRadius),
      rejectStartOverlap_(rejectStartOverlap),
      rejectReceding_(rejectReceding) {}

bool SweepCallback::needsCollision(btBroadphaseProxy* proxy) const {
  return filter.mayAccept(static_cast<const btCollisionObject*>(proxy->m_clientObject));
}

btScalar SweepCallback::addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) {
  int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
  ColliderState* cs = colliderOf(r.m_hitCollisionObject, child);
  if (!cs || !filter.accepts(*cs)) return m_closestHitFraction;
  btVector3 nb = normalInWorldSpace ? r.m_hitNormalLocal
                                    : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
  Vec3 n = fromBt(nb).normalized();
  // Contacts the sweep moves away from do not stop it.
  if (rejectReceding_ && dot(n, dir) >= 0) return m_closestHitFraction;
  if (rejectStartOverlap_) {
    // A sphere cast does not report what it already overlaps at its start.
    if (cs->collider->shape() == ColliderShape::Mesh) {
      if (r.m_hitFraction <= 1e-6f) return m_closestHitFraction;
    } else if (distance(from, worldShapeOf(*cs->collider).closestPoint(from)) <= radius) {
      return m_closestHitFraction;
    }
  }
  if (r.m_hitFraction < m_closestHitFraction) {
    m_closestHitFraction = r.m_hitFraction;
    hit.distance = r.m_hitFraction * length;
    hit.point = fromBt(r.m_hitPointLocal);
    hit.normal = n;
    hit.collider = cs->collider;
    hit.rigidbody = cs->collider->attachedRigidbody();
    hitState = cs;
  }
  return m_closestHitFraction;
}

}  // namespace physics_detail

namespace {

// The layers whose trees a ray walks: the mask's, once the layers are
// settled (every object sits in the tree of its layer); else all of them.
std::uint32_t treesToWalk(const PhysicsWorld::Impl& impl, int layerMask) {
  return impl.layersSettled() ? static_cast<std::uint32_t>(layerMask) : ~0u;
}

void walkRay(PhysicsWorld::Impl& impl, const btVector3& from, const btVector3& to, btBroadphaseRayCallback& ray,
             int layerMask) {
  impl.broadphase.rayTestLayers(from, to, ray, treesToWalk(impl, layerMask));
}

}  // namespace

bool PhysicsWorld::raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance, int layerMask,
                           QueryTriggerInteraction triggers) {
  hit = RaycastHit{};
  Vec3 dir = direction.normalized();
  if (dir == Vec3{} || !origin.isFinite() || !(maxDistance > 0)) return false;
  impl_->ensureFresh();
  impl_->catchUpAlong(origin, dir, maxDistance, 0);
  float length = rayLengthWithin(impl_->broadphase, origin, dir, maxDistance);
  if (length <= 0) return false;
  QueryFilter filter{layerMask, includeTriggers(triggers, queriesHitTriggers_)};
  RayCallback cb(filter, origin, dir, length, nullptr);
  const btVector3 rayFrom = toBt(origin), rayTo = toBt(origin + dir * length);
  RayWalk ray(rayFrom, rayTo, cb);
  walkRay(*impl_, rayFrom, rayTo, ray, layerMask);
  if (!cb.hasHit()) return false;
  hit = cb.best;
  return true;
}

int PhysicsWorld::raycastAll(Vec3 origin, Vec3 direction, std::vector<RaycastHit>& results, float maxDistance,
                             int layerMask, QueryTriggerInteraction triggers) {
  results.clear();
  Vec3 dir = direction.normalized();
  if (dir == Vec3{} || !origin.isFinite() || !(maxDistance > 0)) return 0;
  impl_->ensureFresh();
  impl_->catchUpAlong(origin, dir, maxDistance, 0);
  float length = rayLengthWithin(impl_->broadphase, origin, dir, maxDistance);
  if (length <= 0) return 0;
  QueryFilter filter{layerMask, includeTriggers(triggers, queriesHitTriggers_)};
  RayCallback cb(filter, origin, dir, length, &results);
  const btVector3 rayFrom = toBt(origin), rayTo = toBt(origin + dir * length);
  RayWalk ray(rayFrom, rayTo, cb);
  walkRay(*impl_, rayFrom, rayTo, ray, layerMask);
  std::sort(results.begin(), results.end(), [](const RaycastHit& a, const RaycastHit& b) {
    return a.distance != b.distance ? a.distance < b.distance : a.collider->id() < b.collider->id();
  });
  return static_cast<int>(results.size());
}

bool PhysicsWorld::raycastFiltered(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance, int layerMask,
                                   QueryTriggerInteraction triggers, const Physics::RaycastFilter& keep) {
  hit = RaycastHit{};
  Vec3 dir = direction.normalized();
  if (dir == Vec3{} || !origin.isFinite() || !(maxDistance > 0)) return false;
  impl_->ensureFresh();
  impl_->catchUpAlong(origin, dir, maxDistance, 0);
  float length = rayLengthWithin(impl_->broadphase, origin, dir, maxDistance);
  if (length <= 0) return false;
  QueryFilter filter{layerMask, includeTriggers(triggers, queriesHitTriggers_)};
  FilteredRayCallback cb(filter, keep, origin, dir, length);
  const btVector3 rayFrom = toBt(origin), rayTo = toBt(origin + dir * length);
  ShorteningRay ray(rayFrom, rayTo, cb);
  impl_->broadphase.rayTestNearest(rayFrom, rayTo, ray, treesToWalk(*impl_, layerMask), ray.reach, ray.pad);
  if (!cb.found) return false;
  hit = cb.best;
  return true;
}

bool PhysicsWorld::sphereCast(Vec3 origin, float radius, Vec3 direction, RaycastHit& hit, float maxDistance,
                              int layerMask, QueryTriggerInteraction triggers) {
  hit = RaycastHit{};
  Vec3 dir = direction.normalized();
  if (dir == Vec3{} || !origin.isFinite() || !(maxDistance > 0) || !(radius >= 0)) return false;
  impl_->ensureFresh();
  impl_->catchUpAlong(origin, dir, maxDistance, radius);
  float length = rayLengthWithin(impl_->broadphase, origin, dir, maxDistance) + radius;
  length = std::min(length, maxDistance);
  if (length <= 0) return false;
  QueryFilter filter{layerMask, includeTriggers(triggers, queriesHitTriggers_)};
  SweepCallback cb(filter, origin, dir, length, radius, true, false);
  btSphereShape sphere(std::max(radius, 1e-4f));
  impl_->world.convexSweepTest(&sphere, btTransform(btQuaternion::getIdentity(), toBt(origin)),
                               btTransform(btQuaternion::getIdentity(), toBt(origin + dir * length)), cb);
  if (!cb.hitState) return false;
  hit = cb.hit;
  return true;
}

int PhysicsWorld::overlapSphere(Vec3 position, float radius, std::vector<Collider*>& results, int layerMask,
                                QueryTriggerInteraction triggers) {
  results.clear();
  if (!position.isFinite() || !(radius >= 0)) return 0;
  impl_->ensureFresh();
  impl_->catchUpWithin(position - Vec3{radius, radius, radius}, position + Vec3{radius, radius, radius});
  QueryFilter filter{layerMask, includeTriggers(triggers, queriesHitTriggers_)};
  AabbCollector found;
  Vec3 r{radius, radius, radius};
  impl_->broadphase.aabbTest(toBt(position - r), toBt(position + r), found);
  auto consider = [&](ColliderState* cs) {
    if (!cs || !filter.accepts(*cs)) return;
    Vec3 nearest = worldShapeOf(*cs->collider).closestPoint(position);
    if ((nearest - position).sqrMagnitude() <= radius * radius) results.push_back(cs->collider);
  };
  for (const btCollisionObject* o : found.objects) {
    if (o->getUserIndex() == kColliderObject) {
      consider(static_cast<ColliderState*>(o->getUserPointer()));
    } else if (o->getUserIndex() == kBodyObject) {
      for (ColliderState* cs : static_cast<const BodyState*>(o->getUserPointer())->children) consider(cs);
    }
  }
  std::sort(results.begin(), results.end(), [](const Collider* a, const Collider* b) { return a->id() < b->id(); });
  results.erase(std::unique(results.begin(), results.end()), results.end());
  return static_cast<int>(results.size());
}

// The game's helpers, on the current world.
namespace Physics {
namespace {
PhysicsWorld& current() { return World::current().system<PhysicsWorld>(); }
}  // namespace

bool raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance, int layerMask, Q triggers) {
  return current().raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}

bool raycast(Vec3 origin, Vec3 direction, float maxDistance, int layerMask, Q triggers) {
  RaycastHit ignored;
  return current().raycast(origin, direction, ignored, maxDistance, layerMask, triggers);
}

bool raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask, Q triggers) {
  return current().raycast(ray.origin, ray.direction, hit, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> raycastAll(Vec3 origin, Vec3 direction, float maxDistance, int layerMask, Q triggers) {
  std::vector<RaycastHit> out;
  current().raycastAll(origin, direction, out, maxDistance, layerMask, triggers);
  return out;
}

int raycastAll(Vec3 origin, Vec3 direction, std::vector<RaycastHit>& results, float maxDistance, int layerMask,
               Q triggers) {
  return current().raycastAll(origin, direction, results, maxDistance, layerMask, triggers);
}

bool raycastFiltered(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance, int layerMask, Q triggers,
                     RaycastFilter keep) {
  return current().raycastFiltered(origin, direction, hit, maxDistance, layerMask, triggers, keep);
}

bool sphereCast(Vec3 origin, float radius, Vec3 direction, RaycastHit& hit, float maxDistance, int layerMask,
                Q triggers) {
  return current().sphereCast(origin, radius, direction, hit, maxDistance, layerMask, triggers);
}

std::vector<Collider*> overlapSphere(Vec3 position, float radius, int layerMask, Q triggers) {
  std::vector<Collider*> out;
  current().overlapSphere(position, radius, out, layerMask, triggers);
  return out;
}

int overlapSphere(Vec3 position, float radius, std::vector<Collider*>& results, int layerMask, Q triggers) {
  return current().overlapSphere(position, radius, results, layerMask, triggers);
}

bool checkSphere(Vec3 position, float radius, int layerMask, Q triggers) {
  std::vector<Collider*> out;
  return current().overlapSphere(position, radius, out, layerMask, triggers) > 0;
}

Vec3 gravity() { return current().gravity(); }
void setGravity(Vec3 g) { current().setGravity(g); }
bool queriesHitTriggers() { return current().queriesHitTriggers(); }
void setQueriesHitTriggers(bool hit) { current().setQueriesHitTriggers(hit); }

}  // namespace Physics
}  // namespace gs
