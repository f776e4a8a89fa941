// Bullet's collision dispatcher with the trigger pass: a trigger against a
// primitive collider or a rigid body's compound is tested for touching here,
// without contact manifolds; every other pair goes to Bullet's own near
// callback.
//
// Depends on: physics_internal.h (Dispatcher, the pair filter),
// trigger_overlap.h (the touch tests between primitives).
#include <algorithm>

#include "engine/physics/physics_internal.h"
#include "engine/physics/trigger_overlap.h"

namespace gs::physics_detail {

Dispatcher::Dispatcher(btCollisionConfiguration* config) : btCollisionDispatcher(config) {
  setNearCallback(&Dispatcher::nearCallback);
}

bool Dispatcher::needsCollision(const btCollisionObject* a, const btCollisionObject* b) {
  if (!a->isActive() && !b->isActive()) return false;
  if (!a->checkCollideWith(b) || !b->checkCollideWith(a)) return false;
  return pairMatters(a, b);
}

void Dispatcher::dispatchAllCollisionPairs(btOverlappingPairCache* pairs, const btDispatcherInfo& info,
                                           btDispatcher* dispatcher) {
  touches_.clear();
  btCollisionDispatcher::dispatchAllCollisionPairs(pairs, info, dispatcher);
}

void Dispatcher::nearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
  auto& self = static_cast<Dispatcher&>(dispatcher);
  auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
  auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
  if (!self.touchTest(a, b)) btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

namespace {

// A collider of its own with a primitive shape, or null.
ColliderState* primitiveOf(const btCollisionObject* o) {
  if (o->getUserIndex() != kColliderObject) return nullptr;
  auto* cs = static_cast<ColliderState*>(o->getUserPointer());
  return isTouchPrimitive(*cs->shape) ? cs : nullptr;
}

}  // namespace

bool Dispatcher::touchTest(const btCollisionObject* a, const btCollisionObject* b) {
  ColliderState* pa = primitiveOf(a);
  ColliderState* pb = primitiveOf(b);
  // A trigger on one side; on the other a primitive or a body's compound
  // (which holds only primitives). Triangle meshes stay with Bullet.
  ColliderState* trigger = pa && pa->isTrigger() ? pa : (pb && pb->isTrigger() ? pb : nullptr);
  if (!trigger) return false;
  const btCollisionObject* other = trigger == pa ? b : a;
  ColliderState* otherPrimitive = trigger == pa ? pb : pa;
  if (!otherPrimitive && other->getUserIndex() != kBodyObject) return false;
  // The pair cache holds only pairs that matter (see PairFilter); what is
  // left to ask is what Bullet asks: activity and ignored joint neighbours.
  if ((!a->isActive() && !b->isActive()) || !a->checkCollideWith(b) || !b->checkCollideWith(a)) return true;

  const btCollisionObject* own = trigger == pa ? a : b;
  const btTransform& pose = own->getWorldTransform();
  if (otherPrimitive) {
    if (primitivesTouch(*trigger->shape, pose, *otherPrimitive->shape, other->getWorldTransform()))
      touches_.push_back({trigger, otherPrimitive});
    return true;
  }
  auto* body = static_cast<const BodyState*>(other->getUserPointer());
  const btCompoundShape* compound = body->compound.get();
  if (!compound) return true;
  const btTransform& bodyPose = other->getWorldTransform();
  const int n = std::min(compound->getNumChildShapes(), static_cast<int>(body->children.size()));
  for (int i = 0; i < n; ++i) {
    const btCollisionShape& child = *compound->getChildShape(i);
    if (!isTouchPrimitive(child) || !reportsWith(*trigger, *body->children[i])) continue;
    if (primitivesTouch(*trigger->shape, pose, child, bodyPose * compound->getChildTransform(i)))
      touches_.push_back({trigger, body->children[i]});
  }
  return true;
}

}  // namespace gs::physics_detail
