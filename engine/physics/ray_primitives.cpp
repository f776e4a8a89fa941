// Exact ray tests for primitive shapes (see ray_primitives.h). Everything is
// worked out in the shape's own frame, where a sphere and a capsule's axis
// sit at the origin and a box is axis-aligned.
#include "engine/physics/ray_primitives.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/trigger_overlap.h"

namespace gs::physics_detail {

namespace {

constexpr btScalar kTiny = btScalar(1e-12);

// Where o + t·d (t in 0..1) enters the sphere about c, for an o outside it.
bool entersSphere(const btVector3& o, const btVector3& d, const btVector3& c, btScalar r, btScalar& t) {
  const btVector3 m = o - c;
  const btScalar a = d.length2(), b = m.dot(d), k = m.length2() - r * r;
  if (a <= kTiny || b >= 0) return false;  // not moving, or moving away
  const btScalar disc = b * b - a * k;
  if (disc < 0) return false;
  t = (-b - std::sqrt(disc)) / a;
  return t <= 1;
}

// The capsule about the segment from -h to +h along `axis`, radius r.
bool entersCapsule(const btVector3& o, const btVector3& d, int axis, btScalar h, btScalar r, btScalar& t,
                   btVector3& normal) {
  bool found = false;
  // The side: the infinite cylinder about the axis, between the cap centres.
  btVector3 oSide = o, dSide = d;
  oSide[axis] = 0;
  dSide[axis] = 0;
  const btScalar a = dSide.length2(), b = oSide.dot(dSide), k = oSide.length2() - r * r;
  if (a > kTiny && b < 0) {
    const btScalar disc = b * b - a * k;
    if (disc >= 0) {
      const btScalar ts = (-b - std::sqrt(disc)) / a;
      const btScalar along = o[axis] + ts * d[axis];
      if (ts >= 0 && ts <= 1 && std::fabs(along) <= h) {
        t = ts;
        normal = (oSide + dSide * ts) / r;
        found = true;
      }
    }
  }
  // The caps, each a whole sphere: the first entry into any part is the
  // entry into the capsule, as the segment starts outside all of them.
  for (const btScalar end : {-h, h}) {
    btVector3 c(0, 0, 0);
    c[axis] = end;
    btScalar tc;
    if (entersSphere(o, d, c, r, tc) && (!found || tc < t)) {
      t = tc;
      normal = (o + d * tc - c) / r;
      found = true;
    }
  }
  return found;
}

// Where o + t·d (t in 0..1) enters the box of half extents `half` about
// the origin, for an o outside it: the last of the slabs' entries.
bool entersBox(const btVector3& o, const btVector3& d, const btVector3& half, btScalar& t, btVector3& normal) {
  btScalar enter = -BT_LARGE_FLOAT, leave = BT_LARGE_FLOAT;
  int face = -1;
  btScalar faceSign = 0;
  for (int i = 0; i < 3; ++i) {
    if (std::fabs(d[i]) <= kTiny) {
      if (std::fabs(o[i]) > half[i]) return false;
      continue;
    }
    btScalar t0 = (-half[i] - o[i]) / d[i], t1 = (half[i] - o[i]) / d[i];
    btScalar sign = -1;  // in through the face on the negative side
    if (t0 > t1) {
      std::swap(t0, t1);
      sign = 1;
    }
    if (t0 > enter) {
      enter = t0;
      face = i;
      faceSign = sign;
    }
    leave = std::min(leave, t1);
  }
  if (face < 0 || enter > leave || enter < 0 || enter > 1) return false;
  t = enter;
  normal.setValue(0, 0, 0);
  normal[face] = faceSign;
  return true;
}

bool insidePrimitive(const btCollisionShape& shape, const btVector3& o) {
  switch (shape.getShapeType()) {
    case SPHERE_SHAPE_PROXYTYPE: {
      const btScalar r = static_cast<const btSphereShape&>(shape).getRadius();
      return o.length2() <= r * r;
    }
    case CAPSULE_SHAPE_PROXYTYPE: {
      auto& capsule = static_cast<const btCapsuleShape&>(shape);
      const int axis = capsule.getUpAxis();
      const btScalar h = capsule.getHalfHeight(), r = capsule.getRadius();
      btVector3 off = o;
      off[axis] = std::fabs(o[axis]) > h ? std::fabs(o[axis]) - h : 0;
      return off.length2() <= r * r;
    }
    default: {
      const btVector3 half = static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin();
      return std::fabs(o.x()) <= half.x() && std::fabs(o.y()) <= half.y() && std::fabs(o.z()) <= half.z();
    }
  }
}

}  // namespace

bool segmentEntersPrimitive(const btCollisionShape& shape, const btTransform& pose, const btVector3& from,
                            const btVector3& to, btScalar& fraction, btVector3& normal) {
  if (!isTouchPrimitive(shape)) return false;
  const btVector3 o = pose.invXform(from);
  const btVector3 d = pose.invXform(to) - o;
  if (insidePrimitive(shape, o)) {
    fraction = 0;
    normal = from - to;
    if (normal.length2() > kTiny) normal.normalize();
    return true;
  }
  btVector3 local(0, 0, 0);
  bool hit = false;
  switch (shape.getShapeType()) {
    case SPHERE_SHAPE_PROXYTYPE: {
      const btScalar r = static_cast<const btSphereShape&>(shape).getRadius();
      hit = r > 0 && entersSphere(o, d, btVector3(0, 0, 0), r, fraction);
      if (hit) local = (o + d * fraction) / r;
      break;
    }
    case CAPSULE_SHAPE_PROXYTYPE: {
      auto& capsule = static_cast<const btCapsuleShape&>(shape);
      const btScalar r = capsule.getRadius();
      hit = r > 0 && entersCapsule(o, d, capsule.getUpAxis(), capsule.getHalfHeight(), r, fraction, local);
      break;
    }
    default:
      hit = entersBox(o, d, static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin(), fraction, local);
      break;
  }
  if (hit) normal = pose.getBasis() * local;
  return hit;
}

void rayTestObject(const btTransform& fromPose, const btTransform& toPose, const btCollisionObject* object,
                   btCollisionWorld::RayResultCallback& result) {
  const btCollisionShape* shape = object->getCollisionShape();
  const btTransform& pose = object->getWorldTransform();
  const btVector3& from = fromPose.getOrigin();
  const btVector3& to = toPose.getOrigin();
  btScalar fraction;
  btVector3 normal;
  if (isTouchPrimitive(*shape)) {
    if (segmentEntersPrimitive(*shape, pose, from, to, fraction, normal) && fraction < result.m_closestHitFraction) {
      btCollisionWorld::LocalRayResult hit(object, nullptr, normal, fraction);
      result.addSingleResult(hit, true);
    }
    return;
  }
  if (shape->getShapeType() == COMPOUND_SHAPE_PROXYTYPE) {
    auto& compound = static_cast<const btCompoundShape&>(*shape);
    const int n = compound.getNumChildShapes();
    bool primitives = true;
    for (int i = 0; i < n && primitives; ++i) primitives = isTouchPrimitive(*compound.getChildShape(i));
    // A body's compound holds only primitives (triangle meshes keep objects
    // of their own); anything else is Bullet's to test.
    if (primitives) {
      for (int i = 0; i < n; ++i) {
        const btTransform childPose = pose * compound.getChildTransform(i);
        if (!segmentEntersPrimitive(*compound.getChildShape(i), childPose, from, to, fraction, normal) ||
            !(fraction < result.m_closestHitFraction))
          continue;
        btCollisionWorld::LocalShapeInfo part;
        part.m_shapePart = -1;
        part.m_triangleIndex = i;
        btCollisionWorld::LocalRayResult hit(object, &part, normal, fraction);
        result.addSingleResult(hit, true);
      }
      return;
    }
  }
  btCollisionWorld::rayTestSingle(fromPose, toPose, const_cast<btCollisionObject*>(object), shape, pose, result);
}

}  // namespace gs::physics_detail
