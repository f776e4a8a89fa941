// Rigid bodies: what makes colliders move under physics.
//
// A dynamic body (isKinematic false) is moved by the physics world, which
// writes its pose back to the transform after every step. A kinematic body
// follows its transform (animation, code) and pushes dynamic bodies without
// being pushed; a ragdoll's bones switch between the two. The solid colliders
// on the body's object and on children without a rigid body of their own
// make up its shape. Setting the transform of a body teleports it.
//
// Scene data: "Rigidbody": {"mass": 1, "drag": 0, "angularDrag": 0.05,
//   "useGravity": true, "isKinematic": false, "constraints": 0}
//
// Depends on: core/component.h, collision.h.
#pragma once

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/physics/collision.h"

namespace gs {

class PhysicsWorld;
namespace physics_detail {
struct BodyState;
}

// Axes a rigid body may not move or turn along (bits of `constraints`).
enum RigidbodyConstraints : int {
  kFreezeNone = 0,
  kFreezePositionX = 1 << 1,
  kFreezePositionY = 1 << 2,
  kFreezePositionZ = 1 << 3,
  kFreezeRotationX = 1 << 4,
  kFreezeRotationY = 1 << 5,
  kFreezeRotationZ = 1 << 6,
  kFreezePosition = kFreezePositionX | kFreezePositionY | kFreezePositionZ,
  kFreezeRotation = kFreezeRotationX | kFreezeRotationY | kFreezeRotationZ,
  kFreezeAll = kFreezePosition | kFreezeRotation,
};

// How still a dynamic body must be, and for how long, before it sleeps:
// a sleeping body is not simulated until something pushes it, a force or a
// new velocity reaches it, or it is woken. The defaults are Bullet's own.
struct RigidbodySleep {
  float linearSpeed = 0.8f;   // m/s, at or above which it is moving [Limit: >= 0]
  float angularSpeed = 1.0f;  // rad/s, at or above which it is turning [Limit: >= 0]
  float stillSeconds = 2.0f;  // s it stays below both before it sleeps [Limit: >= 0]
};

class Rigidbody final : public Component {
  GS_COMPONENT(Rigidbody, Component)

 public:
  ~Rigidbody() override;
  static void describe(Describe<Rigidbody>& d);

  // Kilograms. [Limit: > 0]
  float mass() const { return mass_; }
  void setMass(float kg);
  // Linear damping, 1/s. [Limit: >= 0]
  float drag() const { return drag_; }
  void setDrag(float d);
  // Angular damping, 1/s. [Limit: >= 0]
  float angularDrag() const { return angularDrag_; }
  void setAngularDrag(float d);
  bool useGravity() const { return useGravity_; }
  void setUseGravity(bool on);
  bool isKinematic() const { return isKinematic_; }
  void setIsKinematic(bool kinematic);
  int constraints() const { return constraints_; }
  void setConstraints(int freezeBits);

  // Metres per second, world space. Setting it wakes the body; kinematic
  // bodies report the velocity they were last moved with.
  Vec3 velocity() const;
  void setVelocity(Vec3 v);
  // Radians per second, world space.
  Vec3 angularVelocity() const;
  void setAngularVelocity(Vec3 w);

  // The body's pose (the transform's, as of the last physics step).
  Vec3 position() const;
  Quat rotation() const;
  Vec3 worldCenterOfMass() const;
  // Moves a kinematic body to this pose by the next step (it pushes what is
  // in the way); teleports a dynamic one.
  void movePosition(Vec3 p);
  void moveRotation(Quat q);

  // Forces act on dynamic bodies only; a kinematic body ignores them.
  void addForce(Vec3 force, ForceMode mode = ForceMode::Force);
  void addRelativeForce(Vec3 localForce, ForceMode mode = ForceMode::Force);
  void addTorque(Vec3 torque, ForceMode mode = ForceMode::Force);
  // A force at a world point: pushes and turns the body.
  void addForceAtPosition(Vec3 force, Vec3 position, ForceMode mode = ForceMode::Force);
  // A blast at `explosionPosition`: pushes the body away from the blast
  // centre (lowered by `upwardsModifier` metres, so bodies are thrown
  // upwards too), with a strength falling off linearly from
  // `explosionForce` at the centre to 0 at `explosionRadius` (metres, from
  // the blast centre to the nearest point of the body's colliders). A radius
  // of 0 means no falloff. Bodies outside the radius are untouched.
  void addExplosionForce(float explosionForce, Vec3 explosionPosition, float explosionRadius,
                         float upwardsModifier = 0.0f, ForceMode mode = ForceMode::Force);

  bool isSleeping() const;
  void wakeUp();
  void sleep();
  // Bodies touching or jointed to each other sleep together, once each of
  // them has been still for its own time. Takes effect at once; a value
  // out of range is reported and the body keeps its settings.
  const RigidbodySleep& sleepSettings() const { return sleep_; }
  void setSleepSettings(const RigidbodySleep& settings);

  void onEnabled() override;
  void onDisabled() override;

 private:
  friend class PhysicsWorld;
  float mass_ = 1.0f;
  float drag_ = 0.0f;
  float angularDrag_ = 0.05f;
  bool useGravity_ = true;
  bool isKinematic_ = false;
  int constraints_ = kFreezeNone;
  RigidbodySleep sleep_;
  Vec3 pendingVelocity_{};  // velocity set before the body entered the world
  bool hasPendingVelocity_ = false;
  physics_detail::BodyState* state_ = nullptr;  // set while in the world
};

}  // namespace gs
