// What the physics world tells components about contacts: the hit records of
// queries, the contact points and the collision record handed to
// Component::collisionEnter, and the enumerations of forces and queries.
//
// Depends on: core/math.h.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/math.h"

namespace gs {

class Collider;
class Rigidbody;
class SceneObject;
class Transform;

// How a force, impulse or velocity change is applied to a rigid body.
enum class ForceMode {
  Force,           // newtons, spread over the next physics step (mass matters)
  Acceleration,    // m/s², spread over the next physics step (mass ignored)
  Impulse,         // newton-seconds, at once (mass matters)
  VelocityChange,  // m/s, at once (mass ignored)
};

// Whether a query reports trigger volumes.
enum class QueryTriggerInteraction {
  UseGlobal,  // as Physics::queriesHitTriggers says (true unless changed)
  Ignore,
  Collide,
};

// Layer masks of queries.
namespace LayerMasks {
inline constexpr int kAllLayers = -1;
// Everything but layer 2, "Ignore Raycast".
inline constexpr int kDefaultRaycastLayers = ~(1 << 2);
}  // namespace LayerMasks

// One hit of a ray or sphere cast.
struct RaycastHit {
  Vec3 point;               // where the ray (or the swept sphere) touched
  Vec3 normal;              // surface normal at the hit, unit length
  float distance = 0;       // along the ray from its origin, metres
  Collider* collider = nullptr;
  Rigidbody* rigidbody = nullptr;  // the collider's attached rigid body, or null
  // The rigid body's transform when there is one, else the collider's.
  Transform* transform() const;
  SceneObject* gameObject() const;
};

struct ContactPoint {
  Vec3 point;
  Vec3 normal;              // pointing from the other collider towards this one
  float separation = 0;     // negative while penetrating, metres
  Collider* thisCollider = nullptr;
  Collider* otherCollider = nullptr;
};

// Handed to Component::collisionEnter of both objects of a new solid contact
// (and to the objects of their rigid bodies); always describes the other side.
struct Collision {
  Collider* collider = nullptr;    // the other collider
  Rigidbody* rigidbody = nullptr;  // the other collider's rigid body, or null
  Vec3 relativeVelocity;           // other's velocity minus this one's, m/s
  Vec3 impulse;                    // total impulse of the contact this step, N·s
  std::vector<ContactPoint> contacts;
  SceneObject* gameObject() const;
  Transform* transform() const;
};

// Which sides of a character controller touched something in its last move.
enum CollisionFlags : std::uint32_t {
  kCollidedNone = 0,
  kCollidedSides = 1u << 0,
  kCollidedAbove = 1u << 1,
  kCollidedBelow = 1u << 2,
};

}  // namespace gs
