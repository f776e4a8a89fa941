// The physics world of one World (Bullet underneath): colliders, rigid
// bodies, joints and character controllers live in it while enabled.
//
// Each physics step, after every component's physicsStep:
//   1. Colliders and kinematic bodies whose transforms moved follow them.
//   2. Dynamic bodies move (gravity, forces, contacts, joints).
//   3. Dynamic bodies write their poses back to their transforms, parents
//      before children (ragdoll bones).
//   4. Trigger reports: for every pair that started, went on or stopped
//      touching, triggerEnter / triggerStay / triggerLeave to the components
//      of both objects (and of their rigid bodies' objects, when those are
//      other objects), pairs in the order of their collider identities.
//   5. Collision reports: collisionEnter for new solid contacts with a
//      dynamic body, and for character controller contacts, in the same order.
// A collider disabled or destroyed while touching triggers reports
// triggerLeave at once, to both sides that are still alive.
//
// The layer collision matrix is the project settings' `collides`.
//
// Depends on: core/world.h; Bullet (private).
#pragma once

#include <memory>
#include <vector>

#include "engine/core/world.h"
#include "engine/physics/collision.h"

namespace gs {

class Collider;
class Rigidbody;
class CharacterController;
class CharacterJoint;
namespace Physics {
class RaycastFilter;
}

class PhysicsWorld final : public WorldSystem {
 public:
  explicit PhysicsWorld(World& world);
  ~PhysicsWorld() override;

  // Runs after the other systems' physics steps.
  int order() const override { return 100; }
  void physicsStep(float stepSeconds) override;

  World& world() const { return world_; }
  Vec3 gravity() const;
  void setGravity(Vec3 g);
  bool queriesHitTriggers() const { return queriesHitTriggers_; }
  void setQueriesHitTriggers(bool hit) { queriesHitTriggers_ = hit; }

  // Queries (see physics.h, which forwards here for the current world).
  bool raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance, int layerMask,
               QueryTriggerInteraction triggers);
  int raycastAll(Vec3 origin, Vec3 direction, std::vector<RaycastHit>& results, float maxDistance,
                 int layerMask, QueryTriggerInteraction triggers);
  bool raycastFiltered(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance, int layerMask,
                       QueryTriggerInteraction triggers, const Physics::RaycastFilter& keep);
  bool sphereCast(Vec3 origin, float radius, Vec3 direction, RaycastHit& hit, float maxDistance,
                  int layerMask, QueryTriggerInteraction triggers);
  int overlapSphere(Vec3 position, float radius, std::vector<Collider*>& results, int layerMask,
                    QueryTriggerInteraction triggers);

  // Pushes every moved transform into the world now, instead of at the next step.
  void syncTransforms();

  // Counts, for diagnostics and benchmarks.
  std::size_t colliderCount() const;
  std::size_t dynamicBodyCount() const;
  std::size_t touchingTriggerPairCount() const;

  // Called by the components.
  void addCollider(Collider& c);
  void removeCollider(Collider& c);
  void colliderChanged(Collider& c);
  void addBody(Rigidbody& b);
  void removeBody(Rigidbody& b);
  void bodyChanged(Rigidbody& b);
  void addJoint(CharacterJoint& j);
  void removeJoint(CharacterJoint& j);
  // Sweeps a controller; fills its grounded flag, velocity, flags and hits.
  CollisionFlags moveController(CharacterController& cc, Vec3 motion);

  struct Impl;

 private:
  World& world_;
  bool queriesHitTriggers_ = true;
  std::unique_ptr<Impl> impl_;
};

}  // namespace gs
