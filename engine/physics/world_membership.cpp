// How colliders, rigid bodies and joints join, change in and leave the
// physics world: the calls their components make. Colliders below a new body
// move over to it; those of a removed body fall back to the next body up.
//
// Depends on: physics_internal.h.
#include <memory>
#include <vector>

#include "engine/physics/physics_internal.h"

namespace gs {

using namespace physics_detail;

namespace {

int depthOf(const Transform& t) {
  int d = 0;
  for (const Transform* p = t.parent(); p; p = p->parent()) ++d;
  return d;
}

}  // namespace

void PhysicsWorld::addCollider(Collider& c) {
  if (impl_->stateOf(c)) return;
  auto owned = std::make_unique<ColliderState>();
  ColliderState& cs = *owned;
  cs.collider = &c;
  cs.owner = &c.gameObject();
  cs.transform = &c.transform();
  cs.isController = dynamic_cast<CharacterController*>(&c) != nullptr;
  impl_->buildShape(cs);
  cs.listIndex = impl_->colliderList.size();
  impl_->colliderList.push_back(&cs);
  impl_->colliders.emplace(&c, std::move(owned));
  c.state_ = &cs;
  impl_->attach(cs);
  // Queries right after must already see it.
  impl_->ensureFresh();
}

void PhysicsWorld::removeCollider(Collider& c) {
  ColliderState* cs = impl_->stateOf(c);
  if (!cs) return;
  if (impl_->deliveringTriggers) impl_->removedWhileDelivering.emplace_back(&c, Ref<Collider>(&c));
  impl_->detach(*cs);
  c.state_ = nullptr;
  auto owned = std::move(impl_->colliders.find(&c)->second);
  impl_->colliders.erase(&c);
  removeFromList(impl_->colliderList, *owned);
  impl_->ensureFresh();
  owned.reset();
  impl_->leaveAllPairsOf(c);
}

void PhysicsWorld::colliderChanged(Collider& c) {
  ColliderState* cs = impl_->stateOf(c);
  if (!cs || impl_->reshapeTriggerInPlace(*cs)) return;
  bool wasTrigger = cs->object && (cs->object->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE);
  bool merged = cs->merged();
  impl_->detach(*cs);
  impl_->ensureFresh();
  impl_->buildShape(*cs);
  impl_->attach(*cs);
  impl_->ensureFresh();
  // A trigger turned solid stops touching the other triggers it was in.
  bool isTriggerNow = c.isTrigger();
  if ((wasTrigger && !isTriggerNow) || (merged && isTriggerNow)) impl_->leaveAllPairsOf(c);
}

void PhysicsWorld::addBody(Rigidbody& b) {
  if (impl_->bodies.count(&b)) return;
  auto owned = std::make_unique<BodyState>();
  BodyState& bs = *owned;
  bs.body = &b;
  bs.owner = &b.gameObject();
  bs.transform = &b.transform();
  bs.depth = depthOf(b.transform());
  bs.listIndex = impl_->bodyList.size();
  impl_->bodyList.push_back(&bs);
  impl_->bodyAdded(bs);
  impl_->bodies.emplace(&b, std::move(owned));
  b.state_ = &bs;
  impl_->writeOrderDirty = true;
  // Colliders below that now belong to this body move over to it.
  for (Collider* c : b.gameObject().getComponentsInChildren<Collider>(true)) {
    ColliderState* cs = impl_->stateOf(*c);
    if (!cs || cs->isController || impl_->nearestBody(*c) != &bs) continue;
    impl_->detach(*cs);
    impl_->attach(*cs);
  }
  impl_->markDirty(bs);
  impl_->jointsDirty = true;
  impl_->ensureFresh();
}

void PhysicsWorld::removeBody(Rigidbody& b) {
  auto it = impl_->bodies.find(&b);
  if (it == impl_->bodies.end()) return;
  BodyState& bs = *it->second;
  impl_->removeBodyFromWorld(bs);
  std::vector<ColliderState*> moving;
  for (ColliderState* cs : impl_->colliderList)
    if (cs->body == &bs) moving.push_back(cs);
  for (ColliderState* cs : moving) impl_->detach(*cs);
  std::erase(impl_->dirtyBodies, &bs);
  for (JointState* js : std::vector<JointState*>(bs.joints)) {
    impl_->unlinkJoint(*js);
    js->a = js->b = nullptr;
    js->dirty = true;
    impl_->jointsDirty = true;
  }
  auto owned = std::move(it->second);
  impl_->bodies.erase(it);
  removeFromList(impl_->bodyList, bs);
  impl_->bodyRemoved(bs);
  b.state_ = nullptr;
  impl_->writeOrderDirty = true;
  // Its colliders fall back to the next body up, or become static.
  for (ColliderState* cs : moving) impl_->attach(*cs);
  impl_->ensureFresh();
}

void PhysicsWorld::bodyChanged(Rigidbody& b) {
  auto it = impl_->bodies.find(&b);
  if (it == impl_->bodies.end()) return;
  BodyState& bs = *it->second;
  // A limb let go as a ragdoll starts from where its bone is.
  impl_->catchUpGroupOf(&bs);
  if (bs.dirty || !bs.inWorld) {
    impl_->ensureFresh();
    return;
  }
  // Flags take effect at once: an impulse right after turning a ragdoll
  // bone dynamic must move it.
  impl_->world.removeRigidBody(bs.rb.get());
  impl_->applyBodyFlags(bs);
  impl_->addBodyToWorld(bs);
  impl_->placeJointsOf(bs);
}

void PhysicsWorld::addJoint(CharacterJoint& j) {
  if (impl_->joints.count(&j)) return;
  auto owned = std::make_unique<JointState>();
  owned->joint = &j;
  j.state_ = owned.get();
  impl_->joints.emplace(&j, std::move(owned));
  impl_->jointsDirty = true;
  impl_->ensureFresh();
}

void PhysicsWorld::removeJoint(CharacterJoint& j) {
  auto it = impl_->joints.find(&j);
  if (it == impl_->joints.end()) return;
  impl_->dropJoint(*it->second);
  impl_->unlinkJoint(*it->second);
  impl_->joints.erase(it);
  j.state_ = nullptr;
}

}  // namespace gs
