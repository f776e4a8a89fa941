// Touch tests between primitive shapes for the trigger pass (see
// trigger_overlap.h). Each primitive is a core (a point, a segment or a box)
// grown by a radius: a sphere is a point grown by its radius, a capsule its
// axis segment grown by its radius, a box its inner box grown by its margin.
#include "engine/physics/trigger_overlap.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>

namespace gs::physics_detail {

namespace {

struct Core {
  enum Kind { Point, Segment, Box } kind = Point;
  btVector3 a{0, 0, 0};  // the point, or the segment's first end
  btVector3 b{0, 0, 0};  // the segment's other end
  const btTransform* pose = nullptr;  // a box's
  btVector3 inner{0, 0, 0};           // a box's half extents inside its margin
  btVector3 outer{0, 0, 0};           // a box's half extents with its margin
  btScalar radius = 0;
};

Core coreOf(const btCollisionShape& shape, const btTransform& pose) {
  Core c;
  switch (shape.getShapeType()) {
    case SPHERE_SHAPE_PROXYTYPE:
      c.kind = Core::Point;
      c.a = pose.getOrigin();
      c.radius = static_cast<const btSphereShape&>(shape).getRadius();
      break;
    case CAPSULE_SHAPE_PROXYTYPE: {
      auto& capsule = static_cast<const btCapsuleShape&>(shape);
      btVector3 half = pose.getBasis().getColumn(capsule.getUpAxis()) * capsule.getHalfHeight();
      c.kind = Core::Segment;
      c.a = pose.getOrigin() - half;
      c.b = pose.getOrigin() + half;
      c.radius = capsule.getRadius();
      break;
    }
    default: {
      auto& box = static_cast<const btBoxShape&>(shape);
      c.kind = Core::Box;
      c.pose = &pose;
      c.inner = box.getHalfExtentsWithoutMargin();
      c.inner.setMax(btVector3(0, 0, 0));
      c.outer = box.getHalfExtentsWithMargin();
      c.radius = box.getMargin();
      break;
    }
  }
  return c;
}

// Squared distance between the segments p0–p1 and q0–q1 (either may be a
// point), from their closest points.
btScalar segmentSegmentDistance2(const btVector3& p0, const btVector3& p1, const btVector3& q0, const btVector3& q1) {
  const btVector3 d1 = p1 - p0, d2 = q1 - q0, r = p0 - q0;
  const btScalar a = d1.length2(), e = d2.length2(), f = d2.dot(r);
  constexpr btScalar kTiny = 1e-12f;
  btScalar s = 0, t = 0;
  if (a <= kTiny && e <= kTiny) return r.length2();
  if (a <= kTiny) {
    t = std::clamp(f / e, btScalar(0), btScalar(1));
  } else {
    const btScalar c = d1.dot(r);
    if (e <= kTiny) {
      s = std::clamp(-c / a, btScalar(0), btScalar(1));
    } else {
      const btScalar b = d1.dot(d2), denom = a * e - b * b;
      s = denom > kTiny ? std::clamp((b * f - c * e) / denom, btScalar(0), btScalar(1)) : 0;
      t = (b * s + f) / e;
      if (t < 0) {
        t = 0;
        s = std::clamp(-c / a, btScalar(0), btScalar(1));
      } else if (t > 1) {
        t = 1;
        s = std::clamp((b - c) / a, btScalar(0), btScalar(1));
      }
    }
  }
  return ((p0 + d1 * s) - (q0 + d2 * t)).length2();
}

btScalar pointBoxDistance2(const btVector3& p, const btVector3& half) {
  btScalar sum = 0;
  for (int i = 0; i < 3; ++i) {
    btScalar out = std::fabs(p[i]) - half[i];
    if (out > 0) sum += out * out;
  }
  return sum;
}

// Squared distance from the segment p + t·d (t in 0..1) to the box of the
// given half extents at the origin. Between the times the segment crosses
// a face plane, the squared distance is one quadratic in t: its least value
// on each piece is exact.
btScalar segmentBoxDistance2(const btVector3& p, const btVector3& d, const btVector3& half) {
  btScalar times[8];
  int n = 0;
  times[n++] = 0;
  times[n++] = 1;
  for (int i = 0; i < 3; ++i) {
    if (d[i] == 0) continue;
    for (btScalar plane : {-half[i], half[i]}) {
      btScalar t = (plane - p[i]) / d[i];
      if (t > 0 && t < 1) times[n++] = t;
    }
  }
  std::sort(times, times + n);
  btScalar best = pointBoxDistance2(p, half);
  for (int k = 0; k + 1 < n; ++k) {
    const btScalar t0 = times[k], t1 = times[k + 1];
    const btScalar mid = (t0 + t1) * btScalar(0.5);
    // Which side of the box each axis is on, for this piece.
    btScalar a = 0, b = 0;
    for (int i = 0; i < 3; ++i) {
      btScalar x = p[i] + d[i] * mid;
      btScalar face = x > half[i] ? half[i] : (x < -half[i] ? -half[i] : x);
      if (face == x) continue;
      a += d[i] * d[i];
      b += (p[i] - face) * d[i];
    }
    btScalar t = a > 0 ? std::clamp(-b / a, t0, t1) : t0;
    best = std::min(best, pointBoxDistance2(p + d * t, half));
  }
  return best;
}

bool within(btScalar distance2, btScalar reach) {
  return distance2 <= reach * reach;
}

// Two sharp boxes, by the separating axis test (three face axes of each, nine
// edge cross axes).
bool boxesTouch(const Core& x, const Core& y) {
  const btMatrix3x3& ra = x.pose->getBasis();
  const btMatrix3x3& rb = y.pose->getBasis();
  const btVector3 d = y.pose->getOrigin() - x.pose->getOrigin();
  const btVector3& ha = x.outer;
  const btVector3& hb = y.outer;
  // B's axes in A's frame; a little slack keeps near-parallel edges from
  // making a cross axis of nothing.
  btScalar r[3][3], ar[3][3];
  btVector3 t;
  for (int i = 0; i < 3; ++i) {
    btVector3 ai = ra.getColumn(i);
    t[i] = d.dot(ai);
    for (int j = 0; j < 3; ++j) {
      r[i][j] = ai.dot(rb.getColumn(j));
      ar[i][j] = std::fabs(r[i][j]) + btScalar(1e-6);
    }
  }
  const btScalar slack = kTouchTolerance;
  for (int i = 0; i < 3; ++i) {
    btScalar reach = ha[i] + hb[0] * ar[i][0] + hb[1] * ar[i][1] + hb[2] * ar[i][2];
    if (std::fabs(t[i]) > reach + slack) return false;
  }
  for (int j = 0; j < 3; ++j) {
    btScalar reach = ha[0] * ar[0][j] + ha[1] * ar[1][j] + ha[2] * ar[2][j] + hb[j];
    if (std::fabs(t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j]) > reach + slack) return false;
  }
  for (int i = 0; i < 3; ++i) {
    const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
    for (int j = 0; j < 3; ++j) {
      const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
      btScalar reachA = ha[i1] * ar[i2][j] + ha[i2] * ar[i1][j];
      btScalar reachB = hb[j1] * ar[i][j2] + hb[j2] * ar[i][j1];
      btScalar along = t[i2] * r[i1][j] - t[i1] * r[i2][j];
      if (std::fabs(along) > reachA + reachB + slack) return false;
    }
  }
  return true;
}

}  // namespace

bool isTouchPrimitive(const btCollisionShape& shape) {
  switch (shape.getShapeType()) {
    case SPHERE_SHAPE_PROXYTYPE:
    case CAPSULE_SHAPE_PROXYTYPE:
    case BOX_SHAPE_PROXYTYPE:
      return true;
    default:
      return false;
  }
}

bool primitivesTouch(const btCollisionShape& a, const btTransform& poseA, const btCollisionShape& b,
                     const btTransform& poseB) {
  Core x = coreOf(a, poseA), y = coreOf(b, poseB);
  if (x.kind == Core::Box && y.kind == Core::Box) return boxesTouch(x, y);
  if (x.kind == Core::Box) std::swap(x, y);
  // Two spheres touch by their radii alone, as in Bullet's sphere test.
  if (x.kind == Core::Point && y.kind == Core::Point) return within((x.a - y.a).length2(), x.radius + y.radius);
  const btScalar reach = x.radius + y.radius + kTouchTolerance;
  const btVector3 xEnd = x.kind == Core::Segment ? x.b : x.a;
  if (y.kind != Core::Box) {
    const btVector3 yEnd = y.kind == Core::Segment ? y.b : y.a;
    return within(segmentSegmentDistance2(x.a, xEnd, y.a, yEnd), reach);
  }
  // A point or segment against the box's inner box, in the box's frame.
  const btVector3 from = y.pose->invXform(x.a);
  const btVector3 to = y.pose->invXform(xEnd);
  return within(segmentBoxDistance2(from, to - from, y.inner), reach);
}

}  // namespace gs::physics_detail
