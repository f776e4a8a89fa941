// World-space geometry of a collider, computed from its component and its
// transform: the exact shape for containment, nearest points and bounds
// (queries, explosions), and triangles for the navigation mesh build.
//
// Depends on: collider.h, character_controller.h, core/transform.h.
#pragma once

#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/physics/collider.h"

namespace gs {

struct WorldShape {
  ColliderShape kind = ColliderShape::Box;
  Vec3 center;        // box and sphere centre; capsule midpoint
  Quat rotation;      // box orientation
  Vec3 halfExtents;   // box
  float radius = 0;   // sphere, capsule
  Vec3 segmentA;      // capsule axis ends (centres of the caps)
  Vec3 segmentB;
  const MeshCollider* mesh = nullptr;
  Mat4 meshToWorld;   // mesh

  bool contains(Vec3 p) const;
  // Nearest point of the solid shape (p itself when inside).
  Vec3 closestPoint(Vec3 p) const;
  Bounds bounds() const;
};

WorldShape worldShapeOf(const Collider& collider);

// Axis-aligned world box of a mesh collider's triangles.
Bounds meshBounds(const MeshCollider& mesh, const Mat4& toWorld);
Vec3 closestPointOnTriangle(Vec3 p, Vec3 a, Vec3 b, Vec3 c);
Vec3 closestPointOnSegment(Vec3 p, Vec3 a, Vec3 b);

// "" when every triangle index is in range and the count is a multiple of 3,
// else what is wrong.
std::string checkMesh(const std::vector<Vec3>& vertices, const std::vector<int>& triangles);

// Appends the collider's surface as world triangles (boxes exactly, meshes
// as they are, spheres and capsules as their bounding boxes). Indices are
// relative to the whole `vertices` list.
void appendTriangles(const Collider& collider, std::vector<Vec3>& vertices, std::vector<int>& indices);

}  // namespace gs
