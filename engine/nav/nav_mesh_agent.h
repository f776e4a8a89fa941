// A body that walks the navigation mesh: it plans a path to its destination,
// steers along it around other agents (the crowd), and, when asked, writes
// its position (and rotation) to its object's transform once per frame,
// after the frame updates and before animation.
//
// The agent's position is the transform's position minus baseOffset (up).
// Moving the transform from code moves the agent along the mesh (a long jump
// re-places it). Setting velocity overrides the steering for the next update:
// the body moves by exactly that velocity (root motion) while the agent keeps
// it on the mesh and on its path.
//
// Scene data: "NavMeshAgent": {"speed": 3.5, "angularSpeed": 120,
//   "acceleration": 8, "stoppingDistance": 0, "autoBraking": true,
//   "radius": 0.5, "height": 2, "baseOffset": 0, "avoidancePriority": 50,
//   "updatePosition": true, "updateRotation": true, "areaMask": -1}
//
// Depends on: core/component.h, nav_mesh.h, navigation_system.h.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/nav/nav_mesh.h"

namespace gs {

class NavigationSystem;

class NavMeshAgent final : public Component {
  GS_COMPONENT(NavMeshAgent, Component)

 public:
  ~NavMeshAgent() override;
  static void describe(Describe<NavMeshAgent>& d);

  // Asks for a path to `target`; it is planned over the next updates
  // (pathPending meanwhile). False when the agent is not on the mesh or no
  // point of the mesh is near the target.
  bool setDestination(Vec3 target);
  Vec3 destination() const { return destination_; }
  // Forgets the path; the agent slows to a halt.
  void resetPath();

  // A stopped agent keeps its path but brakes to a halt (at its acceleration).
  bool isStopped() const { return isStopped_; }
  void setIsStopped(bool stopped);
  void stop() { setIsStopped(true); }
  void resume() { setIsStopped(false); }

  bool pathPending() const;
  bool hasPath() const;
  // The path no longer matches the mesh or the agent left its corridor; it
  // is re-planned on the next updates.
  bool isPathStale() const;
  NavMeshPathStatus pathStatus() const;
  // Metres along the path to its end; infinity while unknown (no path yet).
  float remainingDistance() const;
  // The next corner of the path the agent heads for (its position without a path).
  Vec3 steeringTarget() const;
  // The velocity the agent wants (towards the steering target at full
  // speed, slowed near the end), m/s.
  Vec3 desiredVelocity() const;
  // The velocity it actually moves with, m/s. Setting it drives the next
  // update's move (root motion).
  Vec3 velocity() const;
  void setVelocity(Vec3 v);
  // Where the simulation has the agent (on the mesh), whatever updatePosition says.
  Vec3 nextPosition() const;
  bool isOnNavMesh() const;
  // Places the agent at the mesh point nearest to `position` (and its
  // transform, when it updates it), dropping its path. False when no mesh
  // point is near.
  bool warp(Vec3 position);

  // Top speed, m/s. [Limit: >= 0]
  float speed() const { return speed_; }
  void setSpeed(float s);
  // Turning rate while updateRotation, degrees per second. [Limit: >= 0]
  float angularSpeed() const { return angularSpeed_; }
  void setAngularSpeed(float degreesPerSecond);
  // m/s². [Limit: >= 0]
  float acceleration() const { return acceleration_; }
  void setAcceleration(float a);
  // The agent stops this near its destination, metres. [Limit: >= 0]
  float stoppingDistance() const { return stoppingDistance_; }
  void setStoppingDistance(float d);
  // Slow down before the destination instead of overshooting it.
  bool autoBraking() const { return autoBraking_; }
  void setAutoBraking(bool on);
  // Metres. [Limit: > 0]
  float radius() const { return radius_; }
  void setRadius(float r);
  // Metres. [Limit: > 0]
  float height() const { return height_; }
  void setHeight(float h);
  // Height of the transform above the mesh, metres.
  float baseOffset() const { return baseOffset_; }
  void setBaseOffset(float m);
  // Lower numbers are more important: others give way to them. [Limit: 0..99]
  int avoidancePriority() const { return avoidancePriority_; }
  void setAvoidancePriority(int p);
  bool updatePosition() const { return updatePosition_; }
  void setUpdatePosition(bool on);
  bool updateRotation() const { return updateRotation_; }
  void setUpdateRotation(bool on) { updateRotation_ = on; }
  int areaMask() const { return areaMask_; }
  void setAreaMask(int mask) { areaMask_ = mask; }

  void onEnabled() override;
  void onDisabled() override;

 private:
  friend class NavigationSystem;
  void pushParams();

  float speed_ = 3.5f;
  float angularSpeed_ = 120.0f;
  float acceleration_ = 8.0f;
  float stoppingDistance_ = 0.0f;
  bool autoBraking_ = true;
  float radius_ = 0.5f;
  float height_ = 2.0f;
  float baseOffset_ = 0.0f;
  int avoidancePriority_ = 50;
  bool updatePosition_ = true;
  bool updateRotation_ = true;
  int areaMask_ = -1;

  bool isStopped_ = false;
  Vec3 destination_{};
  NavigationSystem* system_ = nullptr;
  int slot_ = -1;  // crowd slot while enabled on the mesh
};

}  // namespace gs
