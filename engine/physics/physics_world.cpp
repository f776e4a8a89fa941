// The physics world's own life: building Bullet's world with the game's
// broadphase, dispatcher and pair filter, tearing it down, gravity and the
// counts for diagnostics (see physics_world.h for the step's order).
//
// Depends on: physics_internal.h.
#include "engine/physics/physics_world.h"

#include "engine/physics/physics_internal.h"

namespace gs {

using namespace physics_detail;

PhysicsWorld::Impl::Impl(PhysicsWorld& o)
    : owner(o),
      dispatcher(&config),
      world(&dispatcher, &broadphase, &solver, &config) {
  world.getPairCache()->setOverlapFilterCallback(&filter);
  world.setForceUpdateAllAabbs(false);
  world.setGravity(gravity);
}

PhysicsWorld::Impl::~Impl() {
  for (auto& [j, js] : joints) dropJoint(*js);
  for (auto& [b, bs] : bodies)
    if (bs->inWorld) world.removeRigidBody(bs->rb.get());
  for (auto& [c, cs] : colliders)
    if (cs->object) world.removeCollisionObject(cs->object.get());
}

PhysicsWorld::PhysicsWorld(World& world) : world_(world), impl_(std::make_unique<Impl>(*this)) {}

PhysicsWorld::~PhysicsWorld() {
  for (auto& [c, cs] : impl_->colliders) const_cast<Collider*>(c)->state_ = nullptr;
  for (auto& [b, bs] : impl_->bodies) const_cast<Rigidbody*>(b)->state_ = nullptr;
  for (auto& [j, js] : impl_->joints) const_cast<CharacterJoint*>(j)->state_ = nullptr;
}

Vec3 PhysicsWorld::gravity() const { return fromBt(impl_->gravity); }

void PhysicsWorld::setGravity(Vec3 g) {
  impl_->gravity = toBt(g);
  impl_->world.setGravity(impl_->gravity);
  for (auto& [b, bs] : impl_->bodies)
    if (bs->rb) {
      bs->rb->setGravity(b->useGravity() ? impl_->gravity : btVector3(0, 0, 0));
      bs->rb->activate();
    }
}

std::size_t PhysicsWorld::colliderCount() const { return impl_->colliders.size(); }

std::size_t PhysicsWorld::dynamicBodyCount() const {
  std::size_t n = 0;
  for (auto& [b, bs] : impl_->bodies)
    if (!b->isKinematic()) ++n;
  return n;
}

std::size_t PhysicsWorld::touchingTriggerPairCount() const { return impl_->triggerPairs.size(); }

}  // namespace gs
