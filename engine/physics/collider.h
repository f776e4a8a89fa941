// Colliders: the shapes of the physics world, as components.
//
// A collider belongs to the nearest rigid body on its own object or above it
// (attachedRigidbody); without one it is static level geometry. A trigger
// collider never blocks anything: it reports triggerEnter / triggerStay /
// triggerLeave to the components of both objects instead. The object's layer
// decides, through the project's collision matrix, what it touches.
//
// Sizes are local: the world shape follows the object's scale (boxes by all
// three axes, spheres by the largest one, capsules by the axis and the larger
// of the other two). Changes made at run time (a door's box growing, the
// character controller crouching) take effect at once, for queries too.
//
// Scene data:
//   "BoxCollider":     {"isTrigger": false, "center": [0, 0, 0], "size": [1, 1, 1]}
//   "SphereCollider":  {"isTrigger": true, "center": [0, 0, 0], "radius": 0.5}
//   "CapsuleCollider": {"center": [0, 1, 0], "radius": 0.5, "height": 2, "direction": 1}
//   "MeshCollider":    {"vertices": [[0, 0, 0], ...], "triangles": [0, 1, 2, ...]}
// Common to all: "isTrigger", "friction" [0..1], "bounciness" [0..1].
//
// A trigger that only cares about a few kinds of objects (a zombie's sensor
// sphere looks for the player, lights, sounds and food) can say so with
// setTriggerReportTags: its pairs with colliders whose objects carry none of
// those tags are then not reported at all, to either side, and cost nothing.
// Tags changed at run time take effect at the next physics step.
//
// Depends on: core/component.h, render/mesh.h (Bounds), physics_world.h.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/render/mesh.h"

namespace gs {

class Rigidbody;
class PhysicsWorld;
namespace physics_detail {
struct ColliderState;
}

enum class ColliderShape { Box, Sphere, Capsule, Mesh };

class Collider : public Component {
  GS_COMPONENT(Collider, Component)

 public:
  ~Collider() override;
  static void describe(Describe<Collider>& d);

  bool isTrigger() const { return isTrigger_; }
  void setIsTrigger(bool trigger);
  // For a trigger: the tags of the objects it reports with; empty (the
  // default) reports with every collider. Ignored on solid colliders.
  const std::vector<std::string>& triggerReportTags() const { return triggerReportTags_; }
  void setTriggerReportTags(std::vector<std::string> tags);
  // Surface response of solid contacts. [Limit: 0..1]
  float friction() const { return friction_; }
  void setFriction(float f);
  // [Limit: 0..1] 0 = no bounce.
  float bounciness() const { return bounciness_; }
  void setBounciness(float b);

  // The rigid body this collider moves with, or null for static geometry.
  Rigidbody* attachedRigidbody() const;
  // World-space box around the collider (empty at the object's position
  // while the collider is not in the world).
  Bounds bounds() const;
  // The point of the collider nearest to `position` (the position itself
  // when inside).
  Vec3 closestPoint(Vec3 position) const;

  virtual ColliderShape shape() const = 0;

  void onEnabled() override;
  void onDisabled() override;

 protected:
  // The shape's dimensions changed: rebuild it in the world.
  void shapeChanged();

 private:
  friend class PhysicsWorld;
  bool isTrigger_ = false;
  std::vector<std::string> triggerReportTags_;
  float friction_ = 0.6f;
  float bounciness_ = 0.0f;
  physics_detail::ColliderState* state_ = nullptr;  // set while in the world
};

class BoxCollider final : public Collider {
  GS_COMPONENT(BoxCollider, Collider)

 public:
  static void describe(Describe<BoxCollider>& d);
  ColliderShape shape() const override { return ColliderShape::Box; }

  // Local centre, metres.
  Vec3 center() const { return center_; }
  void setCenter(Vec3 c);
  // Full local size, metres. [Limit: each >= 0]
  Vec3 size() const { return size_; }
  void setSize(Vec3 s);

 private:
  Vec3 center_{};
  Vec3 size_{1, 1, 1};
};

class SphereCollider final : public Collider {
  GS_COMPONENT(SphereCollider, Collider)

 public:
  static void describe(Describe<SphereCollider>& d);
  ColliderShape shape() const override { return ColliderShape::Sphere; }

  Vec3 center() const { return center_; }
  void setCenter(Vec3 c);
  // Metres. [Limit: >= 0] A radius of 0 touches nothing.
  float radius() const { return radius_; }
  void setRadius(float r);

 private:
  Vec3 center_{};
  float radius_ = 0.5f;
};

class CapsuleCollider final : public Collider {
  GS_COMPONENT(CapsuleCollider, Collider)

 public:
  static void describe(Describe<CapsuleCollider>& d);
  ColliderShape shape() const override { return ColliderShape::Capsule; }

  Vec3 center() const { return center_; }
  void setCenter(Vec3 c);
  // Metres. [Limit: >= 0]
  float radius() const { return radius_; }
  void setRadius(float r);
  // Total height including both caps, metres; never less than 2 × radius.
  // [Limit: >= 0]
  float height() const { return height_; }
  void setHeight(float h);
  // Local axis of the capsule: 0 = x, 1 = y, 2 = z. [Limit: 0..2]
  int direction() const { return direction_; }
  void setDirection(int axis);

 private:
  Vec3 center_{};
  float radius_ = 0.5f;
  float height_ = 2.0f;
  int direction_ = 1;
};

// Static level geometry from triangles (ramps, terrain pieces). Triangles
// face the side from which their corners run clockwise; rays only hit the
// front. A mesh collider on a moving rigid body is not supported: it is then
// treated as kinematic geometry that follows its transform.
class MeshCollider final : public Collider {
  GS_COMPONENT(MeshCollider, Collider)

 public:
  static void describe(Describe<MeshCollider>& d);
  ColliderShape shape() const override { return ColliderShape::Mesh; }

  const std::vector<Vec3>& vertices() const { return vertices_; }
  const std::vector<int>& triangles() const { return triangles_; }
  // Replaces the mesh; triangles index `vertices`, three per triangle.
  // Returns "" or what is wrong (an index out of range, a count not a
  // multiple of three); a wrong mesh leaves the old one in place.
  std::string setMesh(std::vector<Vec3> vertices, std::vector<int> triangles);

 private:
  std::vector<Vec3> vertices_;
  std::vector<int> triangles_;
};

}  // namespace gs
