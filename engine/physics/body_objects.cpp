// Rigid bodies in Bullet's world: the compound of their solid colliders,
// centre of mass, mass and damping, the kinematic or dynamic flags, and
// going in and out of Bullet's world.
//
// Depends on: physics_internal.h, shape_geometry.h (collider volumes).
#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/physics/physics_internal.h"
#include "engine/physics/shape_geometry.h"

namespace gs {

using namespace physics_detail;

namespace {

// Damping per second in Bullet's terms from the game's drag (velocity
// divided by 1 + drag × dt each step of dt seconds).
float bulletDamping(float drag, float step) {
  if (drag <= 0) return 0;
  // Bullet scales velocity by (1 - damping)^step each step, so the per-step factor 1 / (1 + drag ×
  // step) is raised to 1 / step. Drag 1 at step 0.02 keeps 0.980 a step, about 0.372 a second,
  // giving damping 0.628. The step must be above zero.
  float keep = std::pow(1.0f / (1.0f + drag * step), 1.0f / step);
  return clamp01(1.0f - keep);
}

float volumeOf(const WorldShape& s) {
  switch (s.kind) {
    case ColliderShape::Box:
      return 8 * s.halfExtents.x * s.halfExtents.y * s.halfExtents.z;
    case ColliderShape::Sphere:
      return 4.0f / 3.0f * kPi * s.radius * s.radius * s.radius;
    case ColliderShape::Capsule:
      // A cylinder along the segment plus two half spheres; with both ends at one point it is a
      // plain sphere.
      return kPi * s.radius * s.radius * distance(s.segmentA, s.segmentB) +
             4.0f / 3.0f * kPi * s.radius * s.radius * s.radius;
    // No volume is worked out for a mesh; rebuildBody raises the zero to a tiny weight, so a body
    // made of meshes alone still gets a centre, the plain average of their origins.
    case ColliderShape::Mesh:
      return 0;
  }
  return 0;
}

}  // namespace

btTransform PhysicsWorld::Impl::bodyPose(const BodyState& bs) const {
  return bodyPose(bs, bs.transform->position(), bs.transform->rotation());
}

// Bullet places a body by its centre of mass, so the object's position is shifted by the rotated
// comLocal. That offset is measured in world units with scale already in it, and is not scaled
// here.
btTransform PhysicsWorld::Impl::bodyPose(const BodyState& bs, Vec3 position, Quat rotation) const {
  return btTransform(toBt(rotation), toBt(position + rotation * bs.comLocal));
}

// The flag keeps a body from being listed twice; rebuildBody clears it.
void PhysicsWorld::Impl::markDirty(BodyState& bs) {
  if (bs.dirty) return;
  bs.dirty = true;
  dirtyBodies.push_back(&bs);
}

void PhysicsWorld::Impl::applyBodyFlags(BodyState& bs) {
  Rigidbody& b = *bs.body;
  btRigidBody& rb = *bs.rb;
  // Without this flag Bullet would put the world's gravity on a dynamic body as it is added, over
  // the value set below.
  rb.setFlags(rb.getFlags() | BT_DISABLE_WORLD_GRAVITY);
  // A limb let go as a ragdoll keeps the velocity of its last animated step.
  settleVelocity(bs);
  // Compared before the field is overwritten, so only a real switch between kinematic and dynamic
  // marks these stale.
  if (bs.kinematicInWorld != b.isKinematic()) {
    writeOrderDirty = true;
    groupingChanged(bs);
  }
  bs.kinematicInWorld = b.isKinematic();
  if (bs.kinematicInWorld) {
    rb.setCollisionFlags(rb.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    rb.setMassProps(0, btVector3(0, 0, 0));
    rb.setLinearVelocity(btVector3(0, 0, 0));
    rb.setAngularVelocity(btVector3(0, 0, 0));
    rb.forceActivationState(DISABLE_DEACTIVATION);
  } else {
    // A kinematic body's interpolation pose is not kept (nothing reads it).
    rb.setInterpolationWorldTransform(rb.getWorldTransform());
    rb.setCollisionFlags(rb.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
    btVector3 inertia(0, 0, 0);
    // Bullet treats mass zero as immovable, so a dynamic body keeps a small positive mass.
    float mass = std::max(b.mass(), 1e-4f);
    // With no child shapes the inertia stays zero, which Bullet takes as unturnable.
    if (bs.compound && bs.compound->getNumChildShapes() > 0) bs.compound->calculateLocalInertia(mass, inertia);
    rb.setMassProps(mass, inertia);
    // Forced, because a plain setActivationState does not leave DISABLE_DEACTIVATION, the state a
    // kinematic body was given.
    rb.forceActivationState(ACTIVE_TAG);
    rb.setDeactivationTime(0);
    rb.activate(true);
  }
  rb.setSleepingThresholds(b.sleepSettings().linearSpeed, b.sleepSettings().angularSpeed);
  rb.updateInertiaTensor();
  rb.setGravity(b.useGravity() ? gravity : btVector3(0, 0, 0));
  // The damping fits only this step length; another fixedDeltaTime needs it worked out again.
  float step = owner.world().time().fixedDeltaTime;
  rb.setDamping(bulletDamping(b.drag(), step), bulletDamping(b.angularDrag(), step));
  int f = b.constraints();
  rb.setLinearFactor(btVector3(f & kFreezePositionX ? 0 : 1, f & kFreezePositionY ? 0 : 1, f & kFreezePositionZ ? 0 : 1));
  rb.setAngularFactor(btVector3(f & kFreezeRotationX ? 0 : 1, f & kFreezeRotationY ? 0 : 1, f & kFreezeRotationZ ? 0 : 1));
  // A Bullet body holds one friction and one restitution, so the first collider's values stand for
  // the whole compound.
  if (!bs.children.empty()) {
    rb.setFriction(bs.children[0]->collider->friction());
    rb.setRestitution(bs.children[0]->collider->bounciness());
  }
}

// Does nothing for a body outside the world, which lets rebuildBody call it before rb exists.
// Joints go first, since a Bullet constraint refers to its bodies.
void PhysicsWorld::Impl::removeBodyFromWorld(BodyState& bs) {
  if (!bs.inWorld) return;
  for (JointState* js : bs.joints) {
    dropJoint(*js);
    jointsDirty = true;
  }
  world.removeRigidBody(bs.rb.get());
  bs.inWorld = false;
  groupingChanged(bs);
}

// Leaves inWorld alone: the caller has it set already. The layer, tags and traits are recorded as
// they stand at pairing.
void PhysicsWorld::Impl::addBodyToWorld(BodyState& bs) {
  bs.pairedLayer = bs.body->gameObject().layer();
  for (ColliderState* cs : bs.children) {
    cs->pairedTag.set(cs->owner->tag());
    cs->reportTags.clear();  // solid: reports everything
  }
  bs.traits = traitsNow(bs, owner.world().settings());
  // Explicit filters, because Bullet's default would put a kinematic body in the static group,
  // which does not pair with other static or kinematic bodies.
  world.addRigidBody(bs.rb.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
  bs.treeBoxKept = false;  // a new broadphase entry
  groupingChanged(bs);
}

// Taking the body out and in again discards its broadphase pairs, so they form anew from the
// current layer and tags. Shapes and joints stay as they are.
void PhysicsWorld::Impl::repairBody(BodyState& bs) {
  world.removeRigidBody(bs.rb.get());
  addBodyToWorld(bs);
}

void PhysicsWorld::Impl::rebuildBody(BodyState& bs) {
  removeBodyFromWorld(bs);
  const Transform& t = bs.body->transform();
  Vec3 pos = t.position();
  Quat rot = t.rotation();
  Quat inv = rot.inverse();

  // Centre of mass: the volume-weighted centre of the solid colliders.
  Vec3 weighted{};
  float volume = 0;
  for (ColliderState* cs : bs.children) {
    btTransform pose = objectPose(*cs);
    cs->relativePosition = inv * (fromBt(pose.getOrigin()) - pos);
    cs->relativeRotation = inv * fromBt(pose.getRotation());
    // The floor keeps the total above zero whenever there is a collider. Volumes 1 at x = 0 and 3
    // at x = 2 give a centre at x = 1.5.
    float v = std::max(volumeOf(worldShapeOf(*cs->collider)), 1e-9f);
    weighted += cs->relativePosition * v;
    volume += v;
  }
  bs.comLocal = volume > 0 ? weighted / volume : Vec3{};

  // Such a body never waits in a bone group, as waitsForTouch turns it away.
  bs.childrenElsewhere = std::any_of(bs.children.begin(), bs.children.end(), [&](const ColliderState* cs) {
    return &cs->collider->gameObject() != &bs.body->gameObject();
  });
  auto compound = std::make_unique<BodyCompound>(true, static_cast<int>(bs.children.size()));
  for (std::size_t i = 0; i < bs.children.size(); ++i) {
    ColliderState* cs = bs.children[i];
    // Children are placed around the centre of mass, matching the shift bodyPose adds.
    compound->addChildShape(btTransform(toBt(cs->relativeRotation), toBt(cs->relativePosition - bs.comLocal)),
                            cs->shape.get());
    cs->childIndex = static_cast<int>(i);
  }
  // As btCompoundShape::getAabb takes its local box (an empty one is a point).
  if (compound->getNumChildShapes() > 0) {
    bs.boxHalf = btScalar(0.5) * (compound->localBoxMax() - compound->localBoxMin());
    bs.boxCentre = btScalar(0.5) * (compound->localBoxMax() + compound->localBoxMin());
  } else {
    bs.boxHalf.setValue(0, 0, 0);
    bs.boxCentre.setValue(0, 0, 0);
  }
  const btScalar margin = compound->getMargin();
  bs.boxHalf += btVector3(margin, margin, margin);
  if (!bs.rb) {
    btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, compound.get());
    bs.rb = std::make_unique<btRigidBody>(info);
    bs.rb->setUserIndex(kBodyObject);
    bs.rb->setUserPointer(&bs);
  } else {
    // The body is pointed at the new compound before the move below frees the old one.
    bs.rb->setCollisionShape(compound.get());
  }
  bs.compound = std::move(compound);
  settleVelocity(bs);  // its last turn, before it leaves the pose it turned to
  // Uses the new comLocal, so it must follow the centre of mass work; applyBodyFlags then derives
  // the world inertia from this pose.
  bs.rb->setWorldTransform(bodyPose(bs));
  bs.rb->setInterpolationWorldTransform(bs.rb->getWorldTransform());
  bs.lastPosition = pos;
  bs.lastRotation = rot;
  bs.lastScale = t.lossyScale();
  applyBodyFlags(bs);
  bs.inWorld = true;
  addBodyToWorld(bs);
  bs.dirty = false;
  refreshJointsOf(bs);
}

}  // namespace gs
