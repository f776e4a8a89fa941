// Rigid body component: scene data, forces and the link to its Bullet body
// (see rigidbody.h).
#include "engine/physics/rigidbody.h"

#include <cmath>

#include "engine/core/description.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/physics_internal.h"
#include "engine/physics/shape_geometry.h"

namespace gs {

// Keeps a body's settings in the component itself, so they can be set before a Bullet body exists.
// state_ tells the two phases apart: while it is null, the property setters only store their value
// and forces do nothing. Once the body is in the world, changed settings go through changed() to
// the PhysicsWorld, while velocities, forces and sleep act on the btRigidBody directly. Forces
// share pushable(), which turns kinematic bodies away and wakes the others.
GS_REGISTER_COMPONENT(Rigidbody)

using physics_detail::fromBt;
using physics_detail::toBt;

Rigidbody::~Rigidbody() {
  if (state_)
    if (auto* w = gameObject().world().findSystem<PhysicsWorld>()) w->removeBody(*this);
}

void Rigidbody::describe(Describe<Rigidbody>& d) {
  d.property("mass", &Rigidbody::mass, &Rigidbody::setMass, Range::above(0))
      .property("drag", &Rigidbody::drag, &Rigidbody::setDrag, Range::atLeast(0))
      .property("angularDrag", &Rigidbody::angularDrag, &Rigidbody::setAngularDrag, Range::atLeast(0))
      .property("useGravity", &Rigidbody::useGravity, &Rigidbody::setUseGravity)
      .property("isKinematic", &Rigidbody::isKinematic, &Rigidbody::setIsKinematic)
      .property("constraints", &Rigidbody::constraints, &Rigidbody::setConstraints);
}

void Rigidbody::onEnabled() {
  PhysicsWorld& w = world().system<PhysicsWorld>();
  w.addBody(*this);
  // Must follow addBody: without a Bullet body, setVelocity would only store the value again. The
  // flag is cleared first so that, if this happens, the one setVelocity raises survives. On a
  // kinematic body the stored velocity is dropped.
  if (hasPendingVelocity_) {
    hasPendingVelocity_ = false;
    setVelocity(pendingVelocity_);
  }
}

void Rigidbody::onDisabled() {
  if (auto* w = world().findSystem<PhysicsWorld>()) w->removeBody(*this);
}

namespace {
// Passes on the body alone, not the new value, so a setter must write its field before calling
// this.
void changed(Rigidbody& b, physics_detail::BodyState* state) {
  if (!state) return;
  if (auto* w = b.world().findSystem<PhysicsWorld>()) w->bodyChanged(b);
}
}  // namespace

void Rigidbody::setMass(float kg) {
  // Written as a negated test so that NaN, which fails every comparison, is replaced too.
  if (!(kg > 0)) {
    logs("PHYSICS: ", gameObject().name(), ": mass ", kg, " must be above 0; using 0.0001");
    kg = 1e-4f;
  }
  mass_ = kg;
  changed(*this, state_);
}

void Rigidbody::setDrag(float d) {
  // With 0 as the first argument NaN also ends up as 0, because 0 < NaN is false and std::max then
  // returns its first argument.
  drag_ = std::max(0.0f, d);
  changed(*this, state_);
}

void Rigidbody::setAngularDrag(float d) {
  angularDrag_ = std::max(0.0f, d);
  changed(*this, state_);
}

void Rigidbody::setUseGravity(bool on) {
  if (useGravity_ == on) return;
  useGravity_ = on;
  changed(*this, state_);
}

void Rigidbody::setIsKinematic(bool kinematic) {
  if (isKinematic_ == kinematic) return;
  isKinematic_ = kinematic;
  changed(*this, state_);
}

void Rigidbody::setSleepSettings(const RigidbodySleep& settings) {
  // v >= 0 turns NaN away but lets infinity through, hence isfinite. One bad value rejects all
  // three, so the settings change together or not at all.
  auto valid = [](float v) { return std::isfinite(v) && v >= 0; };
  if (!valid(settings.linearSpeed) || !valid(settings.angularSpeed) || !valid(settings.stillSeconds)) {
    logs("PHYSICS: ", gameObject().name(), ": sleep settings (", settings.linearSpeed, " m/s, ", settings.angularSpeed,
         " rad/s, ", settings.stillSeconds, " s) must be finite and not negative; the body keeps its own");
    return;
  }
  sleep_ = settings;
  // Only the thresholds live in Bullet's body; putting it in afresh would
  // find its pairs anew for nothing.
  if (state_ && state_->rb) state_->rb->setSleepingThresholds(sleep_.linearSpeed, sleep_.angularSpeed);
}

void Rigidbody::setConstraints(int freezeBits) {
  // Drops bits that name no axis: kFreezeAll is 126, so 127 is stored as 126 and 1 as 0.
  constraints_ = freezeBits & kFreezeAll;
  changed(*this, state_);
}

Vec3 Rigidbody::velocity() const {
  if (!state_ || !state_->rb) return hasPendingVelocity_ ? pendingVelocity_ : Vec3{};
  if (isKinematic_) return state_->kinematicVelocity;
  return fromBt(state_->rb->getLinearVelocity());
}

void Rigidbody::setVelocity(Vec3 v) {
  if (!state_ || !state_->rb) {
    pendingVelocity_ = v;
    hasPendingVelocity_ = true;
    return;
  }
  // A velocity given to a kinematic body is not kept for a later switch to dynamic.
  if (isKinematic_) return;
  state_->rb->setLinearVelocity(toBt(v));
  state_->rb->activate(true);
}

Vec3 Rigidbody::angularVelocity() const {
  if (!state_ || !state_->rb || isKinematic_) return {};
  return fromBt(state_->rb->getAngularVelocity());
}

void Rigidbody::setAngularVelocity(Vec3 w) {
  // Unlike setVelocity, this stores nothing for later: a spin set before the body exists is
  // dropped.
  if (!state_ || !state_->rb || isKinematic_) return;
  state_->rb->setAngularVelocity(toBt(w));
  state_->rb->activate(true);
}

Vec3 Rigidbody::position() const { return transform().position(); }
Quat Rigidbody::rotation() const { return transform().rotation(); }

Vec3 Rigidbody::worldCenterOfMass() const {
  if (!state_) return transform().position();
  // comLocal is turned but not scaled. With comLocal (0, 1, 0), an object at (5, 0, 0) turned 180
  // degrees about z has its centre of mass at (5, -1, 0).
  return transform().position() + transform().rotation() * state_->comLocal;
}

void Rigidbody::movePosition(Vec3 p) { transform().setPosition(p); }
void Rigidbody::moveRotation(Quat q) { transform().setRotation(q); }

namespace {

// The body Bullet should push, or null when forces do not apply.
btRigidBody* pushable(const Rigidbody& b, physics_detail::BodyState* state) {
  // The Bullet body can exist while outside the world, so inWorld is tested as well. Bullet's
  // apply calls do not wake a sleeping body, which is why it is activated here for every caller.
  if (!state || !state->rb || b.isKinematic() || !state->inWorld) return nullptr;
  state->rb->activate(true);
  return state->rb.get();
}

}  // namespace

void Rigidbody::addForce(Vec3 force, ForceMode mode) {
  btRigidBody* rb = pushable(*this, state_);
  if (!rb || !force.isFinite()) return;
  switch (mode) {
    case ForceMode::Force:
      rb->applyCentralForce(toBt(force));
      break;
    case ForceMode::Acceleration:
      // Bullet divides by the mass again: 3 m/s² on 2 kg is applied as 6 N and yields 3 m/s².
      rb->applyCentralForce(toBt(force * mass_));
      break;
    case ForceMode::Impulse:
      rb->applyCentralImpulse(toBt(force));
      break;
    case ForceMode::VelocityChange:
      // Setting the velocity bypasses the linear factor that Bullet's apply calls multiply in, so
      // it is applied by hand.
      rb->setLinearVelocity(rb->getLinearVelocity() + toBt(force) * rb->getLinearFactor());
      break;
  }
}

void Rigidbody::addRelativeForce(Vec3 localForce, ForceMode mode) {
  addForce(transform().rotation() * localForce, mode);
}

void Rigidbody::addTorque(Vec3 torque, ForceMode mode) {
  btRigidBody* rb = pushable(*this, state_);
  if (!rb || !torque.isFinite()) return;
  btVector3 t = toBt(torque);
  switch (mode) {
    case ForceMode::Force:
      rb->applyTorque(t);
      break;
    case ForceMode::Acceleration:
      // Inverting the inverse inertia gives the inertia, which turns an angular acceleration into
      // a torque: 3 rad/s² about an axis of inertia 4 needs 12.
      rb->applyTorque(rb->getInvInertiaTensorWorld().inverse() * t);
      break;
    case ForceMode::Impulse:
      rb->applyTorqueImpulse(t);
      break;
    case ForceMode::VelocityChange:
      rb->setAngularVelocity(rb->getAngularVelocity() + t * rb->getAngularFactor());
      break;
  }
}

void Rigidbody::addForceAtPosition(Vec3 force, Vec3 position, ForceMode mode) {
  btRigidBody* rb = pushable(*this, state_);
  if (!rb || !force.isFinite()) return;
  // Bullet takes the point as a world-space offset from the centre of mass; a zero offset pushes
  // without turning.
  btVector3 rel = toBt(position) - rb->getCenterOfMassPosition();
  switch (mode) {
    case ForceMode::Force:
      rb->applyForce(toBt(force), rel);
      break;
    case ForceMode::Acceleration:
      rb->applyForce(toBt(force * mass_), rel);
      break;
    case ForceMode::Impulse:
      rb->applyImpulse(toBt(force), rel);
      break;
    case ForceMode::VelocityChange:
      // Multiplying by the mass makes the linear velocity change by `force` itself, but the spin
      // gained still depends on the inertia.
      rb->applyImpulse(toBt(force * mass_), rel);
      break;
  }
}

void Rigidbody::addExplosionForce(float explosionForce, Vec3 explosionPosition, float explosionRadius,
                                  float upwardsModifier, ForceMode mode) {
  if (!pushable(*this, state_)) return;
  // Distance from the blast to the body: to the nearest point of its solid
  // colliders, or to its centre of mass when it has none.
  Vec3 com = worldCenterOfMass();
  // The centre of mass counts even when there are colliders; they can only shorten the distance.
  float nearest = distance(explosionPosition, com);
  for (physics_detail::ColliderState* cs : state_->children)
    nearest = std::min(nearest, distance(explosionPosition, cs->collider->closestPoint(explosionPosition)));
  // A radius of 0 or less means no limit, and also skips the division below. With radius 10 and
  // nearest 4 the falloff is 0.6, so a force of 100 becomes 60.
  if (explosionRadius > 0 && nearest > explosionRadius) return;
  float falloff = explosionRadius > 0 ? 1.0f - nearest / explosionRadius : 1.0f;
  // Lowering the blast centre throws bodies upwards as well as away.
  Vec3 from = explosionPosition - Vec3::up() * upwardsModifier;
  // Only the direction uses the lowered centre; the falloff keeps the real distance. A blast 2 m
  // to the side at the same height, with a modifier of 2, throws the body up at 45 degrees.
  Vec3 dir = (com - from).normalized();
  if (dir == Vec3{}) dir = Vec3::up();
  addForce(dir * (explosionForce * falloff), mode);
}

bool Rigidbody::isSleeping() const {
  if (!state_ || !state_->rb || isKinematic_) return false;
  return state_->rb->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::wakeUp() {
  if (state_ && state_->rb && !isKinematic_) state_->rb->activate(true);
}

void Rigidbody::sleep() {
  if (!state_ || !state_->rb || isKinematic_) return;
  // Clears the motion first, so that a body woken later does not carry on at its old speed.
  state_->rb->setLinearVelocity(btVector3(0, 0, 0));
  state_->rb->setAngularVelocity(btVector3(0, 0, 0));
  state_->rb->setActivationState(ISLAND_SLEEPING);
}

}  // namespace gs
