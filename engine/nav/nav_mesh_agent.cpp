// Navigation agent component: its tunables and what it reads back from the
// crowd (see nav_mesh_agent.h).
#include "engine/nav/nav_mesh_agent.h"

#include <algorithm>

#include "engine/core/description.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/nav/navigation_system.h"

namespace gs {

// Stands between game code and the NavigationSystem, which does the path planning and crowd
// simulation. Enabling the component registers it with the system; disabling or destroying it
// takes it out again. Setters store a checked value in the agent and, for some tunables, tell the
// system to take up the change. Getters hold no simulation state here: they ask the system for its
// current view of this agent and fall back to a neutral answer when system_ or the view is null.
// Methods here only read system_, which NavigationSystem can reach as a friend.
GS_REGISTER_COMPONENT(NavMeshAgent)

NavMeshAgent::~NavMeshAgent() {
  if (system_) system_->removeAgent(*this);
}

void NavMeshAgent::describe(Describe<NavMeshAgent>& d) {
  // The ranges repeat the limits the setters enforce, so a limit changed here has to change in its
  // setter too.
  d.property("speed", &NavMeshAgent::speed, &NavMeshAgent::setSpeed, Range::atLeast(0))
      .property("angularSpeed", &NavMeshAgent::angularSpeed, &NavMeshAgent::setAngularSpeed, Range::atLeast(0))
      .property("acceleration", &NavMeshAgent::acceleration, &NavMeshAgent::setAcceleration, Range::atLeast(0))
      .property("stoppingDistance", &NavMeshAgent::stoppingDistance, &NavMeshAgent::setStoppingDistance,
                Range::atLeast(0))
      .property("autoBraking", &NavMeshAgent::autoBraking, &NavMeshAgent::setAutoBraking)
      .property("radius", &NavMeshAgent::radius, &NavMeshAgent::setRadius, Range::above(0))
      .property("height", &NavMeshAgent::height, &NavMeshAgent::setHeight, Range::above(0))
      .property("baseOffset", &NavMeshAgent::baseOffset, &NavMeshAgent::setBaseOffset)
      .property("avoidancePriority", &NavMeshAgent::avoidancePriority, &NavMeshAgent::setAvoidancePriority,
                Range{0, 99})
      .property("updatePosition", &NavMeshAgent::updatePosition, &NavMeshAgent::setUpdatePosition)
      .property("updateRotation", &NavMeshAgent::updateRotation, &NavMeshAgent::setUpdateRotation)
      .property("areaMask", &NavMeshAgent::areaMask, &NavMeshAgent::setAreaMask);
}

void NavMeshAgent::onEnabled() { world().system<NavigationSystem>().addAgent(*this); }

void NavMeshAgent::onDisabled() {
  if (system_) system_->removeAgent(*this);
}

void NavMeshAgent::pushParams() {
  // Passes the agent itself rather than a value, so a setter must store its field before calling
  // this.
  if (system_) system_->agentParamsChanged(*this);
}

bool NavMeshAgent::setDestination(Vec3 target) {
  // Infinite or NaN targets are turned away before they reach the planner.
  if (!system_ || !target.isFinite()) return false;
  if (!system_->requestDestination(*this, target)) return false;
  // Recorded only once the request is accepted; after a refusal destination() still returns the
  // previous target.
  destination_ = target;
  return true;
}

void NavMeshAgent::resetPath() {
  if (system_) system_->resetAgentPath(*this);
}

void NavMeshAgent::setIsStopped(bool stopped) {
  isStopped_ = stopped;
  pushParams();
}

bool NavMeshAgent::pathPending() const {
  // The view can be null even with a system, so both cases are tested and both mean "no".
  auto* v = system_ ? system_->view(*this) : nullptr;
  return v && v->pathPending;
}

bool NavMeshAgent::hasPath() const {
  auto* v = system_ ? system_->view(*this) : nullptr;
  return v && v->hasPath;
}

bool NavMeshAgent::isPathStale() const {
  auto* v = system_ ? system_->view(*this) : nullptr;
  return v && v->pathStale;
}

NavMeshPathStatus NavMeshAgent::pathStatus() const {
  auto* v = system_ ? system_->view(*this) : nullptr;
  return v ? v->status : NavMeshPathStatus::PathInvalid;
}

float NavMeshAgent::remainingDistance() const {
  // Infinity keeps a test such as remainingDistance() <= stoppingDistance() from reporting arrival
  // when there is no system.
  return system_ ? system_->remainingDistance(*this) : kInfinity;
}

Vec3 NavMeshAgent::steeringTarget() const {
  auto* v = system_ ? system_->view(*this) : nullptr;
  // && binds tighter than ?:, so a null view and an agent off the mesh both end at the transform's
  // position.
  return v && v->onMesh ? v->steeringTarget : transform().position();
}

Vec3 NavMeshAgent::desiredVelocity() const {
  auto* v = system_ ? system_->view(*this) : nullptr;
  return v ? v->desiredVelocity : Vec3{};
}

Vec3 NavMeshAgent::velocity() const {
  auto* v = system_ ? system_->view(*this) : nullptr;
  return v ? v->velocity : Vec3{};
}

void NavMeshAgent::setVelocity(Vec3 v) {
  // Nothing is stored in the component, so without a system the velocity is dropped.
  if (system_) system_->setAgentVelocity(*this, v);
}

Vec3 NavMeshAgent::nextPosition() const {
  auto* v = system_ ? system_->view(*this) : nullptr;
  // Off the mesh the simulated point is derived from the transform: at height 1.2 with baseOffset
  // 0.2 it is 1.0.
  return v && v->onMesh ? v->position : transform().position() - Vec3::up() * baseOffset_;
}

bool NavMeshAgent::isOnNavMesh() const {
  auto* v = system_ ? system_->view(*this) : nullptr;
  return v && v->onMesh;
}

bool NavMeshAgent::warp(Vec3 position) { return system_ && system_->warpAgent(*this, position); }

namespace {
float notBelowZero(float v, const NavMeshAgent& a, const char* what) {
  // NaN fails this comparison too, so it is logged and becomes 0.
  if (v >= 0) return v;
  logs("NAV: ", a.gameObject().name(), ": ", what, " ", v, " is below 0; using 0");
  return 0;
}
float aboveZero(float v, const NavMeshAgent& a, const char* what, float fallback) {
  // Zero is refused as well as negatives and NaN. The fallback is a fixed number, not the previous
  // value: with radius 1.2, setRadius(-1) leaves 0.5.
  if (v > 0) return v;
  logs("NAV: ", a.gameObject().name(), ": ", what, " ", v, " must be above 0; using ", fallback);
  return fallback;
}
}  // namespace

void NavMeshAgent::setSpeed(float s) {
  speed_ = notBelowZero(s, *this, "speed");
  pushParams();
}

void NavMeshAgent::setAngularSpeed(float degreesPerSecond) {
  // Only stored, with no pushParams, so the system gets no change notice for it.
  angularSpeed_ = notBelowZero(degreesPerSecond, *this, "angularSpeed");
}

void NavMeshAgent::setAcceleration(float a) {
  acceleration_ = notBelowZero(a, *this, "acceleration");
  pushParams();
}

void NavMeshAgent::setStoppingDistance(float d) { stoppingDistance_ = notBelowZero(d, *this, "stoppingDistance"); }

void NavMeshAgent::setAutoBraking(bool on) {
  autoBraking_ = on;
  pushParams();
}

void NavMeshAgent::setRadius(float r) {
  radius_ = aboveZero(r, *this, "radius", 0.5f);
  pushParams();
}

void NavMeshAgent::setHeight(float h) {
  height_ = aboveZero(h, *this, "height", 2.0f);
  pushParams();
}

void NavMeshAgent::setBaseOffset(float m) { baseOffset_ = m; }

// Clamped without a log line, unlike the checks above: 150 becomes 99 and -5 becomes 0.
void NavMeshAgent::setAvoidancePriority(int p) { avoidancePriority_ = clamp(p, 0, 99); }

void NavMeshAgent::setUpdatePosition(bool on) { updatePosition_ = on; }

}  // namespace gs
