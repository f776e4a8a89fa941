// Simulation islands over dynamic bodies only (see mover_islands.h).
#include "engine/physics/mover_islands.h"

#include <algorithm>

namespace gs::physics_detail {

void MoverIslands::added(btCollisionObject& object) {
  if (!object.isStaticOrKinematicObject()) {
    movers_.push_back(&object);
    return;
  }
  // What Bullet's own pass would store for it every step: in no island, and
  // no solver body yet. An object taken out while dynamic keeps its last
  // island otherwise, and a manifold would be sorted into that island.
  object.setIslandTag(-1);
  object.setCompanionId(-2);
  object.setHitFraction(1);
}

void MoverIslands::removed(btCollisionObject& object) {
  auto at = std::find(movers_.begin(), movers_.end(), &object);
  if (at != movers_.end()) movers_.erase(at);
}

void MoverIslands::updateActivationState(btCollisionWorld* world, btDispatcher* dispatcher) {
  // Taking an object out of the world moves the last one into its place, so
  // the world's order of the movers can change between steps.
  auto byIndex = [](const btCollisionObject* a, const btCollisionObject* b) {
    return a->getWorldArrayIndex() < b->getWorldArrayIndex();
  };
  if (!std::is_sorted(movers_.begin(), movers_.end(), byIndex)) std::sort(movers_.begin(), movers_.end(), byIndex);
  int index = 0;
  for (btCollisionObject* object : movers_) {
    object->setIslandTag(index++);
    object->setCompanionId(-1);
    object->setHitFraction(1);
  }
  initUnionFind(index);
  findUnions(dispatcher, world);
}

void MoverIslands::storeIslandActivationState(btCollisionWorld*) {
  int index = 0;
  for (btCollisionObject* object : movers_) {
    object->setIslandTag(getUnionFind().find(index));
    // Where the island pass finds the object in the world's array.
    getUnionFind().getElement(index).m_sz = object->getWorldArrayIndex();
    object->setCompanionId(-1);
    ++index;
  }
}

}  // namespace gs::physics_detail
