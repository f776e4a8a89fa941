// Simulation islands over the bodies that move by themselves only.
//
// Bullet's island manager numbers every object of the world twice a step
// (once to give the dynamic ones their union-find slots, once to store the
// islands found), though only dynamic bodies ever join an island. A crowd
// has thousands of animated limbs and triggers, each a cache miss, for the
// handful of ragdolls that fall. This manager keeps the dynamic objects in
// a list of their own, in the order they have in the world's object array,
// and numbers only those: the islands, and the order the solver meets the
// bodies in, are Bullet's own.
//
// It relies on an object's static and kinematic flags changing only while
// it is out of the world (the physics world takes a body out to change
// them), and on being told of every object that goes in or out.
//
// Depends on: Bullet (btSimulationIslandManager).
#pragma once

#include <btBulletCollisionCommon.h>

#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>

#include <vector>

namespace gs::physics_detail {

class MoverIslands final : public btSimulationIslandManager {
 public:
  // An object went into the world / is about to leave it.
  void added(btCollisionObject& object);
  void removed(btCollisionObject& object);

  void updateActivationState(btCollisionWorld* world, btDispatcher* dispatcher) override;
  void storeIslandActivationState(btCollisionWorld* world) override;

  // The dynamic objects in the world, in world-array order as of the last
  // step.
  const std::vector<btCollisionObject*>& movers() const { return movers_; }

 private:
  std::vector<btCollisionObject*> movers_;
};

}  // namespace gs::physics_detail
