// Character joints in Bullet's world: each joint's constraint, built from its
// frame and limits, and kept out of the solver while both of its bodies are
// kinematic (a living zombie's bones).
//
// Depends on: physics_internal.h; Bullet's six-degree spring constraint.
#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/physics/physics_internal.h"

namespace gs {

using namespace physics_detail;

// Only marks joints; rebuildJoint does the work. A joint whose own body was not found (a is null)
// is marked whatever body is given, since that body may be the one it lacks.
void PhysicsWorld::Impl::refreshJointsOf(BodyState& bs) {
  for (auto& [j, js] : joints)
    if (js->a == &bs || js->b == &bs || !js->a) {
      js->dirty = true;
      jointsDirty = true;
    }
}

void PhysicsWorld::Impl::dropJoint(JointState& js) {
  if (js.constraint) {
    // The world keeps a plain pointer to the constraint, so it must let go before the reset frees
    // it.
    if (js.inSolver) world.removeConstraint(js.constraint.get());
    js.inSolver = false;
    js.constraint.reset();
  }
  js.dirty = true;
}

// Idempotent: compares what should be in the solver with inSolver and acts only on a difference.
// One non-kinematic end is enough; a null end counts for nothing.
void PhysicsWorld::Impl::placeJoint(JointState& js) {
  bool works = (js.a && !js.a->kinematic()) || (js.b && !js.b->kinematic());
  bool want = js.constraint && works;
  if (want == js.inSolver) return;
  // The true turns off collisions between the two linked bodies.
  if (want) world.addConstraint(js.constraint.get(), true);
  else world.removeConstraint(js.constraint.get());
  js.inSolver = want;
}

void PhysicsWorld::Impl::placeJointsOf(const BodyState& bs) {
  for (JointState* js : bs.joints) placeJoint(*js);
}

void PhysicsWorld::Impl::linkJoint(JointState& js) {
  auto byId = [](const JointState* x, const JointState* y) { return x->joint->id() < y->joint->id(); };
  // A joint with the same body at both ends is listed once.
  for (BodyState* body : {js.a, js.b == js.a ? nullptr : js.b}) {
    if (!body) continue;
    auto& list = body->joints;
    // Inserting in joint id order means placeJointsOf visits joints in the same order however they
    // were rebuilt.
    list.insert(std::lower_bound(list.begin(), list.end(), &js, byId), &js);
  }
}

void PhysicsWorld::Impl::unlinkJoint(JointState& js) {
  for (BodyState* body : {js.a, js.b})
    if (body) std::erase(body->joints, &js);
}

void PhysicsWorld::Impl::rebuildJoint(JointState& js) {
  dropJoint(js);
  // Must come before a and b are cleared, as they tell which lists hold the joint.
  unlinkJoint(js);
  CharacterJoint& j = *js.joint;
  js.a = nullptr;
  js.b = nullptr;
  if (auto* own = j.gameObject().getComponent<Rigidbody>()) {
    auto it = bodies.find(own);
    if (it != bodies.end()) js.a = it->second.get();
  }
  if (Rigidbody* other = j.connectedBody.get()) {
    auto it = bodies.find(other);
    if (it == bodies.end()) {
      // Still dirty from dropJoint, and linked to its own body only.
      linkJoint(js);
      return;  // waits until the parent bone is in the world
    }
    js.b = it->second.get();
  }
  linkJoint(js);
  js.dirty = false;
  if (!js.a || !js.a->inWorld || (js.b && !js.b->inWorld) || js.a == js.b) return;

  // The joint frame in the world: anchor, twist axis, swing axis.
  const Transform& t = j.transform();
  Vec3 anchor = t.transformPoint(j.anchor);
  Vec3 x = (t.rotation() * j.axis).normalized();
  if (x == Vec3{}) x = t.right();
  Vec3 y = projectOnPlane(t.rotation() * j.swingAxis, x).normalized();
  // A swing axis parallel to x projects to zero, so up stands in, then forward if x lies along up.
  if (y == Vec3{}) y = projectOnPlane(t.up(), x).normalized();
  if (y == Vec3{}) y = projectOnPlane(t.forward(), x).normalized();
  Vec3 z = cross(x, y);
  // Bullet takes the matrix row by row, which makes x, y and z its columns.
  btMatrix3x3 basis(x.x, y.x, z.x, x.y, y.y, z.y, x.z, y.z, z.z);
  btTransform frameWorld(basis, toBt(anchor));
  // Both local frames come from one world frame, so the pose at build time is the joint's zero
  // angle.
  btTransform inA = js.a->rb->getWorldTransform().inverse() * frameWorld;
  if (js.b) {
    btTransform inB = js.b->rb->getWorldTransform().inverse() * frameWorld;
    js.constraint = std::make_unique<btGeneric6DofSpring2Constraint>(*js.a->rb, *js.b->rb, inA, inB);
  } else {
    js.constraint = std::make_unique<btGeneric6DofSpring2Constraint>(*js.a->rb, inA);
  }
  auto rad = [](float deg) { return deg * kDeg2Rad; };
  // Limits given in reverse still work: low 30 and high -20 become -20 to 30.
  float lowTwist = clamp(std::min(j.lowTwistLimit, j.highTwistLimit), -180.0f, 180.0f);
  float highTwist = clamp(std::max(j.lowTwistLimit, j.highTwistLimit), -180.0f, 180.0f);
  // The middle axis of the joint's angle order cannot pass a right angle.
  float swing1 = clamp(std::fabs(j.swing1Limit), 0.0f, 85.0f);
  float swing2 = clamp(std::fabs(j.swing2Limit), 0.0f, 180.0f);
  // Equal lower and upper limits lock the anchor points together.
  js.constraint->setLinearLowerLimit(btVector3(0, 0, 0));
  js.constraint->setLinearUpperLimit(btVector3(0, 0, 0));
  js.constraint->setAngularLowerLimit(btVector3(rad(lowTwist), -rad(swing1), -rad(swing2)));
  js.constraint->setAngularUpperLimit(btVector3(rad(highTwist), rad(swing1), rad(swing2)));
  placeJoint(js);
}

}  // namespace gs
