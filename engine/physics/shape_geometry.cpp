// World-space geometry of colliders (see shape_geometry.h).
#include "engine/physics/shape_geometry.h"

#include <cmath>
#include <string>

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/physics/character_controller.h"

namespace gs {
namespace {

// Turns a collider and its transform into a world-space shape and answers geometry questions about
// it. worldShapeOf does the conversion, folding scale into sizes, so contains, closestPoint and
// bounds need no transform afterwards; the result is a snapshot that does not follow later
// movement. A mesh is the exception to copying: its shape holds a pointer to the collider plus a
// matrix, so the collider must outlive it. Mesh indices are used without range checks, so lists
// must meet the rules checkMesh tests. appendTriangles builds on the same shapes to produce
// triangle lists.
Vec3 absVec(Vec3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }
float maxOf(Vec3 v) { return std::max(v.x, std::max(v.y, v.z)); }

Vec3 axisVector(int direction) {
  if (direction == 0) return Vec3::right();
  if (direction == 2) return Vec3::forward();
  return Vec3::up();
}

WorldShape capsule(Vec3 center, Vec3 axis, float radius, float height) {
  WorldShape s;
  s.kind = ColliderShape::Capsule;
  s.center = center;
  s.radius = radius;
  float half = std::max(0.0f, height * 0.5f - radius);
  s.segmentA = center - axis * half;
  s.segmentB = center + axis * half;
  return s;
}

}  // namespace

Vec3 closestPointOnSegment(Vec3 p, Vec3 a, Vec3 b) {
  Vec3 ab = b - a;
  float len2 = dot(ab, ab);
  // Ends closer than about 1e-6 count as one point, which avoids dividing by zero.
  if (len2 < 1e-12f) return a;
  float t = clamp01(dot(p - a, ab) / len2);
  return a + ab * t;
}

// Real-Time Collision Detection (Ericson), 5.1.5: region tests on the triangle.
Vec3 closestPointOnTriangle(Vec3 p, Vec3 a, Vec3 b, Vec3 c) {
  Vec3 ab = b - a, ac = c - a, ap = p - a;
  // Each pair of dot products measures p along ab and ac, seen from one corner: d1 and d2 from a,
  // d3 and d4 from b, d5 and d6 from c.
  float d1 = dot(ab, ap), d2 = dot(ac, ap);
  if (d1 <= 0 && d2 <= 0) return a;
  Vec3 bp = p - b;
  float d3 = dot(ab, bp), d4 = dot(ac, bp);
  if (d3 >= 0 && d4 <= d3) return b;
  float vc = d1 * d4 - d3 * d2;
  // d1 - d3 equals the squared length of ab, so the quotient is the fraction along the edge. With
  // ab 4 long and p level with a point 1 from a, d1 is 4, d3 is -12 and the fraction 0.25.
  if (vc <= 0 && d1 >= 0 && d3 <= 0) return a + ab * (d1 / (d1 - d3));
  Vec3 cp = p - c;
  float d5 = dot(ab, cp), d6 = dot(ac, cp);
  if (d6 >= 0 && d5 <= d6) return c;
  float vb = d5 * d2 - d1 * d6;
  if (vb <= 0 && d2 >= 0 && d6 <= 0) return a + ac * (d2 / (d2 - d6));
  float va = d3 * d6 - d5 * d4;
  if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0)
    return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
  // p lies over the face here. va, vb and vc are proportional to the corners' weights; dividing by
  // their sum makes them add up to 1, and a's share is implied by starting from a.
  float denom = 1.0f / (va + vb + vc);
  return a + ab * (vb * denom) + ac * (vc * denom);
}

WorldShape worldShapeOf(const Collider& collider) {
  const Transform& t = collider.transform();
  // Signs are dropped because a mirrored scale would otherwise give negative sizes.
  Vec3 ws = absVec(t.lossyScale());
  if (auto* cc = dynamic_cast<const CharacterController*>(&collider)) {
    // The controller stays upright whatever its object's rotation.
    float r = cc->radius() * std::max(ws.x, ws.z);
    // A capsule cannot be shorter than its two caps. Radius 0.5 and height 2 under scale (2, 1, 1)
    // give r = 1 and h = 2, which is a sphere.
    float h = std::max(cc->height() * ws.y, 2 * r);
    return capsule(t.transformPoint(cc->center()), Vec3::up(), r, h);
  }
  switch (collider.shape()) {
    case ColliderShape::Box: {
      auto& box = static_cast<const BoxCollider&>(collider);
      WorldShape s;
      s.kind = ColliderShape::Box;
      s.center = t.transformPoint(box.center());
      s.rotation = t.rotation();
      // size is the full edge length, hence the half.
      s.halfExtents = scale(absVec(box.size()), ws) * 0.5f;
      return s;
    }
    case ColliderShape::Sphere: {
      auto& sphere = static_cast<const SphereCollider&>(collider);
      WorldShape s;
      s.kind = ColliderShape::Sphere;
      s.center = t.transformPoint(sphere.center());
      // A sphere stays round under uneven scale by taking the largest factor: radius 0.5 under (1,
      // 3, 2) becomes 1.5.
      s.radius = std::fabs(sphere.radius()) * maxOf(ws);
      return s;
    }
    case ColliderShape::Capsule: {
      auto& cap = static_cast<const CapsuleCollider&>(collider);
      int axis = clamp(cap.direction(), 0, 2);
      // The radius follows the larger scale of the two axes across the capsule, the height the
      // scale along it. Direction 1, radius 0.5 and height 2 under (1, 2, 3) give r = 1.5 and h =
      // 4.
      float across = axis == 0 ? std::max(ws.y, ws.z)
                     : axis == 1 ? std::max(ws.x, ws.z)
                                 : std::max(ws.x, ws.y);
      float r = std::fabs(cap.radius()) * across;
      float h = std::max(std::fabs(cap.height()) * ws[axis], 2 * r);
      return capsule(t.transformPoint(cap.center()), t.rotation() * axisVector(axis), r, h);
    }
    case ColliderShape::Mesh: {
      WorldShape s;
      s.kind = ColliderShape::Mesh;
      s.mesh = static_cast<const MeshCollider*>(&collider);
      s.meshToWorld = t.localToWorld();
      // This is the object's origin, which need not be the middle of the mesh.
      s.center = t.position();
      return s;
    }
  }
  return {};
}

// Points exactly on the surface count as inside. The box test undoes the rotation so that each
// axis can be compared on its own.
bool WorldShape::contains(Vec3 p) const {
  switch (kind) {
    case ColliderShape::Box: {
      Vec3 local = rotation.inverse() * (p - center);
      return std::fabs(local.x) <= halfExtents.x && std::fabs(local.y) <= halfExtents.y &&
             std::fabs(local.z) <= halfExtents.z;
    }
    case ColliderShape::Sphere:
      return (p - center).sqrMagnitude() <= radius * radius;
    case ColliderShape::Capsule:
      return (p - closestPointOnSegment(p, segmentA, segmentB)).sqrMagnitude() <= radius * radius;
    case ColliderShape::Mesh:
      return false;  // a triangle soup has no inside
  }
  return false;
}

// For a box, sphere or capsule, a point already inside comes back unchanged.
Vec3 WorldShape::closestPoint(Vec3 p) const {
  switch (kind) {
    case ColliderShape::Box: {
      Vec3 local = rotation.inverse() * (p - center);
      Vec3 clamped{clamp(local.x, -halfExtents.x, halfExtents.x),
                   clamp(local.y, -halfExtents.y, halfExtents.y),
                   clamp(local.z, -halfExtents.z, halfExtents.z)};
      return center + rotation * clamped;
    }
    case ColliderShape::Sphere: {
      Vec3 d = p - center;
      float m = d.magnitude();
      // The early return also covers p at the centre, where m is 0 and the division would fail.
      // Outside, d is cut to the radius: 5 away with radius 2 scales it by 0.4.
      return m <= radius ? p : center + d * (radius / m);
    }
    case ColliderShape::Capsule: {
      Vec3 onAxis = closestPointOnSegment(p, segmentA, segmentB);
      Vec3 d = p - onAxis;
      float m = d.magnitude();
      return m <= radius ? p : onAxis + d * (radius / m);
    }
    case ColliderShape::Mesh: {
      const auto& v = mesh->vertices();
      const auto& tri = mesh->triangles();
      // Stays the answer when the mesh has no triangles.
      Vec3 best = p;
      float bestD2 = kInfinity;
      for (std::size_t i = 0; i + 2 < tri.size(); i += 3) {
        // Corners are moved to world space before measuring, since uneven scale can change which
        // point is nearest. The cost grows with the triangle count, as every triangle is visited.
        Vec3 q = closestPointOnTriangle(p, meshToWorld.transformPoint(v[tri[i]]),
                                        meshToWorld.transformPoint(v[tri[i + 1]]),
                                        meshToWorld.transformPoint(v[tri[i + 2]]));
        float d2 = (q - p).sqrMagnitude();
        if (d2 < bestD2) {
          bestD2 = d2;
          best = q;
        }
      }
      return best;
    }
  }
  return p;
}

Bounds meshBounds(const MeshCollider& mesh, const Mat4& toWorld) {
  // Without vertices lo and hi would stay infinite and their sum would be NaN, so an empty mesh
  // gets a zero-size box at its origin.
  if (mesh.vertices().empty()) return Bounds{toWorld.transformPoint({}), {}};
  Vec3 lo{kInfinity, kInfinity, kInfinity}, hi{-kInfinity, -kInfinity, -kInfinity};
  for (Vec3 v : mesh.vertices()) {
    Vec3 w = toWorld.transformPoint(v);
    lo = min(lo, w);
    hi = max(hi, w);
  }
  return Bounds{(lo + hi) * 0.5f, (hi - lo) * 0.5f};
}

Bounds WorldShape::bounds() const {
  switch (kind) {
    case ColliderShape::Box: {
      // Each world axis gathers the rotated box's half sizes along it.
      Vec3 ax = rotation * Vec3::right(), ay = rotation * Vec3::up(), az = rotation * Vec3::forward();
      // Half sizes (2, 1, 1) turned 45° about z reach 0.707 · 2 + 0.707 · 1, about 2.12, along x.
      Vec3 e{std::fabs(ax.x) * halfExtents.x + std::fabs(ay.x) * halfExtents.y + std::fabs(az.x) * halfExtents.z,
             std::fabs(ax.y) * halfExtents.x + std::fabs(ay.y) * halfExtents.y + std::fabs(az.y) * halfExtents.z,
             std::fabs(ax.z) * halfExtents.x + std::fabs(ay.z) * halfExtents.y + std::fabs(az.z) * halfExtents.z};
      return Bounds{center, e};
    }
    case ColliderShape::Sphere:
      return Bounds{center, Vec3{radius, radius, radius}};
    case ColliderShape::Capsule: {
      // Either end may be the lower one on a given axis, so the ends are compared per component
      // before the radius is added.
      Vec3 lo = min(segmentA, segmentB) - Vec3{radius, radius, radius};
      Vec3 hi = max(segmentA, segmentB) + Vec3{radius, radius, radius};
      return Bounds{(lo + hi) * 0.5f, (hi - lo) * 0.5f};
    }
    case ColliderShape::Mesh:
      return meshBounds(*mesh, meshToWorld);
  }
  return {};
}

// Returns a description of the first problem found, or an empty string when there is none. Two
// empty lists pass.
std::string checkMesh(const std::vector<Vec3>& vertices, const std::vector<int>& triangles) {
  if (triangles.size() % 3 != 0)
    return "the triangle list has " + std::to_string(triangles.size()) + " entries, not a multiple of 3";
  for (int i : triangles)
    if (i < 0 || i >= static_cast<int>(vertices.size()))
      return "triangle index " + std::to_string(i) + " is outside the " + std::to_string(vertices.size()) +
             " vertices";
  return "";
}

namespace {

void appendBox(Vec3 center, Quat rotation, Vec3 half, std::vector<Vec3>& vertices, std::vector<int>& indices) {
  int base = static_cast<int>(vertices.size());
  for (int i = 0; i < 8; ++i) {
    // The bits of i pick the signs: bit 0 for x, bit 1 for y, bit 2 for z, so corner 5 is (+x, -y,
    // +z). kFaces relies on this numbering.
    Vec3 corner{(i & 1) ? half.x : -half.x, (i & 2) ? half.y : -half.y, (i & 4) ? half.z : -half.z};
    vertices.push_back(center + rotation * corner);
  }
  // Clockwise seen from outside, two triangles per face.
  static const int kFaces[12][3] = {{0, 2, 3}, {0, 3, 1}, {4, 5, 7}, {4, 7, 6}, {0, 4, 6}, {0, 6, 2},
                                    {1, 3, 7}, {1, 7, 5}, {0, 1, 5}, {0, 5, 4}, {2, 6, 7}, {2, 7, 3}};
  for (const auto& f : kFaces)
    for (int k : f) indices.push_back(base + k);
}

}  // namespace

// Adds to both lists without clearing them, so several colliders can be gathered into one mesh.
void appendTriangles(const Collider& collider, std::vector<Vec3>& vertices, std::vector<int>& indices) {
  WorldShape s = worldShapeOf(collider);
  switch (s.kind) {
    case ColliderShape::Box:
      appendBox(s.center, s.rotation, s.halfExtents, vertices, indices);
      return;
    case ColliderShape::Sphere:
    case ColliderShape::Capsule: {
      // Round shapes are stood in for by their world-aligned bounding box, which reaches past the
      // surface at the corners. A tilted capsule's box does not tilt with it.
      Bounds b = s.bounds();
      appendBox(b.center, Quat::identity(), b.extents, vertices, indices);
      return;
    }
    case ColliderShape::Mesh: {
      // Must be read before the vertices are added. With 8 already in the list, the mesh's index 2
      // becomes 10.
      int base = static_cast<int>(vertices.size());
      for (Vec3 v : s.mesh->vertices()) vertices.push_back(s.meshToWorld.transformPoint(v));
      for (int i : s.mesh->triangles()) indices.push_back(base + i);
      return;
    }
  }
}

}  // namespace gs
