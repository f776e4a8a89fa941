// Bullet's dynamics world as the game runs it: islands among dynamic bodies
// only, no pass over kinematic bodies, and a kinematic body's velocity handed
// to the solver only where it meets a dynamic body (see DynamicsWorld in
// physics_internal.h).
//
// Depends on: physics_internal.h, mover_islands.h; Bullet's dynamics world.
#include <new>

#include "engine/physics/physics_internal.h"

namespace gs::physics_detail {

void settleVelocity(BodyState& bs) {
  if (!bs.velocityPending) return;
  bs.velocityPending = false;
  btVector3 angular(0, 0, 0);
  if (bs.turned) {
    // As btTransformUtil::calculateVelocity.
    btVector3 axis;
    btScalar angle;
    btTransformUtil::calculateDiffAxisAngle(btTransform(bs.turnFrom), bs.rb->getWorldTransform(), axis, angle);
    angular = axis * angle / bs.turnSeconds;
  }
  bs.rb->setLinearVelocity(toBt(bs.kinematicVelocity));
  bs.rb->setAngularVelocity(angular);
}

namespace {

// The kinematic one of two bodies when the other is dynamic: only then does
// the solver use its velocity.
BodyState* kinematicFacingDynamic(const btCollisionObject* a, const btCollisionObject* b) {
  if (a->getUserIndex() != kBodyObject || !a->isKinematicObject() || b->isStaticOrKinematicObject()) return nullptr;
  return static_cast<BodyState*>(a->getUserPointer());
}

void settleVelocitiesOf(const btCollisionObject* a, const btCollisionObject* b) {
  if (BodyState* bs = kinematicFacingDynamic(a, b)) settleVelocity(*bs);
  if (BodyState* bs = kinematicFacingDynamic(b, a)) settleVelocity(*bs);
}

}  // namespace

DynamicsWorld::DynamicsWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
                             btCollisionConfiguration* config)
    : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, config) {
  // Bullet's world owns its island manager and frees it as one.
  m_islandManager->~btSimulationIslandManager();
  btAlignedFree(m_islandManager);
  m_islandManager = new (btAlignedAlloc(sizeof(MoverIslands), 16)) MoverIslands();
}

void DynamicsWorld::addCollisionObject(btCollisionObject* object, int group, int mask) {
  btDiscreteDynamicsWorld::addCollisionObject(object, group, mask);
  islands().added(*object);
}

void DynamicsWorld::removeRigidBody(btRigidBody* body) {
  islands().removed(*body);
  btDiscreteDynamicsWorld::removeRigidBody(body);
}

void DynamicsWorld::removeCollisionObject(btCollisionObject* object) {
  islands().removed(*object);
  btDiscreteDynamicsWorld::removeCollisionObject(object);
}

void DynamicsWorld::solveConstraints(btContactSolverInfo& info) {
  for (int i = 0, n = m_dispatcher1->getNumManifolds(); i < n; ++i) {
    const btPersistentManifold* m = m_dispatcher1->getManifoldByIndexInternal(i);
    if (m->getNumContacts() > 0) settleVelocitiesOf(m->getBody0(), m->getBody1());
  }
  for (int i = 0, n = getNumConstraints(); i < n; ++i) {
    const btTypedConstraint* c = getConstraint(i);
    if (c->isEnabled()) settleVelocitiesOf(&c->getRigidBodyA(), &c->getRigidBodyB());
  }
  btDiscreteDynamicsWorld::solveConstraints(info);
}

}  // namespace gs::physics_detail
