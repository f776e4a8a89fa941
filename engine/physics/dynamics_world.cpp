// Bullet's dynamics world as the game runs it: islands among dynamic bodies
// only, no pass over kinematic bodies, a kinematic body's velocity handed to
// the solver only where it meets a dynamic body, and each dynamic body
// falling asleep after its own still time (see DynamicsWorld in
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

// A rigid body's own still time; Bullet's one for all for a body that is
// not a component's.
btScalar stillSecondsOf(const btRigidBody& body) {
  if (body.getUserIndex() != kBodyObject) return gDeactivationTime;
  return static_cast<const BodyState*>(body.getUserPointer())->body->sleepSettings().stillSeconds;
}

// As btRigidBody::wantsSleeping, with the body's own still time in place
// of Bullet's one for all (gDeactivationTime, which then only switches
// sleeping off when it is 0, as it does for Bullet).
bool wantsSleeping(const btRigidBody& body) {
  const int state = body.getActivationState();
  if (state == DISABLE_DEACTIVATION) return false;
  if (gDisableDeactivation || gDeactivationTime == btScalar(0)) return false;
  if (state == ISLAND_SLEEPING || state == WANTS_DEACTIVATION) return true;
  return body.getDeactivationTime() > stillSecondsOf(body);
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

void DynamicsWorld::updateActivationState(btScalar stepSeconds) {
  for (btCollisionObject* object : islands().movers()) {
    btRigidBody* body = btRigidBody::upcast(object);
    if (!body) continue;
    body->updateDeactivation(stepSeconds);
    if (wantsSleeping(*body)) {
      if (body->getActivationState() == ACTIVE_TAG) body->setActivationState(WANTS_DEACTIVATION);
      if (body->getActivationState() == ISLAND_SLEEPING) {
        body->setAngularVelocity(btVector3(0, 0, 0));
        body->setLinearVelocity(btVector3(0, 0, 0));
      }
    } else if (body->getActivationState() != DISABLE_DEACTIVATION) {
      body->setActivationState(ACTIVE_TAG);
    }
  }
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
