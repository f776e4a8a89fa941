// Colliders in Bullet's world: their shapes, their own collision objects,
// and whether they merge into a rigid body's compound or stand alone.
//
// Depends on: physics_internal.h, shape_geometry.h (world-space shapes and
// mesh checks), core/log.h.
#include <memory>
#include <string>

#include "engine/core/log.h"
#include "engine/physics/physics_internal.h"
#include "engine/physics/shape_geometry.h"

namespace gs {

using namespace physics_detail;

namespace physics_detail {

bool ColliderState::dynamic() const { return body && merged() && !body->kinematic(); }

}  // namespace physics_detail

ColliderState* PhysicsWorld::Impl::stateOf(const Collider& c) const {
  auto it = colliders.find(&c);
  return it == colliders.end() ? nullptr : it->second.get();
}

BodyState* PhysicsWorld::Impl::nearestBody(const Collider& c) const {
  for (const Transform* t = &c.transform(); t; t = t->parent()) {
    for (Rigidbody* rb : t->gameObject().getComponents<Rigidbody>()) {
      auto it = bodies.find(rb);
      if (it != bodies.end()) return it->second.get();
    }
  }
  return nullptr;
}

btTransform PhysicsWorld::Impl::objectPose(const ColliderState& cs) const {
  const Transform& t = *cs.transform;
  return objectPose(cs, {&t.localToWorld(), t.position(), t.rotation(), t.lossyScale()});
}

btTransform PhysicsWorld::Impl::objectPose(const ColliderState& cs, const WorldPose& pose) const {
  if (cs.isController) {
    auto& cc = static_cast<const CharacterController&>(*cs.collider);
    return btTransform(btQuaternion::getIdentity(), toBt(pose.transformPoint(cc.center())));
  }
  Vec3 origin = pose.position;
  switch (cs.collider->shape()) {
    case ColliderShape::Box:
      origin = pose.transformPoint(static_cast<const BoxCollider&>(*cs.collider).center());
      break;
    case ColliderShape::Sphere:
      origin = pose.transformPoint(static_cast<const SphereCollider&>(*cs.collider).center());
      break;
    case ColliderShape::Capsule:
      origin = pose.transformPoint(static_cast<const CapsuleCollider&>(*cs.collider).center());
      break;
    case ColliderShape::Mesh:
      break;
  }
  return btTransform(toBt(pose.rotation), toBt(origin));
}

void PhysicsWorld::Impl::buildShape(ColliderState& cs) {
  const Collider& c = *cs.collider;
  WorldShape ws = worldShapeOf(c);
  cs.meshArray.reset();
  cs.meshVertices.clear();
  cs.meshIndices.clear();
  cs.degenerate = false;
  switch (ws.kind) {
    case ColliderShape::Box:
      cs.shape = std::make_unique<btBoxShape>(toBt(ws.halfExtents));
      cs.degenerate = ws.halfExtents.x <= 0 && ws.halfExtents.y <= 0 && ws.halfExtents.z <= 0;
      break;
    case ColliderShape::Sphere:
      cs.shape = std::make_unique<btSphereShape>(ws.radius);
      cs.degenerate = ws.radius < kSmallestPositive;
      break;
    case ColliderShape::Capsule: {
      float cylinder = distance(ws.segmentA, ws.segmentB);
      int axis = cs.isController ? 1 : clamp(static_cast<const CapsuleCollider&>(c).direction(), 0, 2);
      if (axis == 0) cs.shape = std::make_unique<btCapsuleShapeX>(ws.radius, cylinder);
      else if (axis == 2) cs.shape = std::make_unique<btCapsuleShapeZ>(ws.radius, cylinder);
      else cs.shape = std::make_unique<btCapsuleShape>(ws.radius, cylinder);
      cs.degenerate = ws.radius < kSmallestPositive;
      break;
    }
    case ColliderShape::Mesh: {
      auto& mesh = static_cast<const MeshCollider&>(c);
      Vec3 scale = c.transform().lossyScale();
      for (Vec3 v : mesh.vertices()) {
        cs.meshVertices.push_back(v.x * scale.x);
        cs.meshVertices.push_back(v.y * scale.y);
        cs.meshVertices.push_back(v.z * scale.z);
      }
      cs.meshIndices = mesh.triangles();
      if (std::string err = checkMesh(mesh.vertices(), mesh.triangles()); !err.empty()) {
        logs("PHYSICS: ", c.gameObject().name(), ": MeshCollider ", err, "; the collider stays empty");
        cs.meshIndices.clear();
      }
      if (cs.meshIndices.size() < 3) {
        cs.shape = std::make_unique<btSphereShape>(0.0f);
        cs.degenerate = true;
        break;
      }
      cs.meshArray = std::make_unique<btTriangleIndexVertexArray>(
          static_cast<int>(cs.meshIndices.size() / 3), cs.meshIndices.data(), 3 * sizeof(int),
          static_cast<int>(mesh.vertices().size()), cs.meshVertices.data(), 3 * sizeof(btScalar));
      cs.shape = std::make_unique<btBvhTriangleMeshShape>(cs.meshArray.get(), true);
      break;
    }
  }
  cs.lastScale = c.transform().lossyScale();
}

void PhysicsWorld::Impl::addOwnObject(ColliderState& cs) {
  auto obj = std::make_unique<btCollisionObject>();
  obj->setCollisionShape(cs.shape.get());
  obj->setUserIndex(kColliderObject);
  obj->setUserPointer(&cs);
  obj->setFriction(cs.collider->friction());
  obj->setRestitution(cs.collider->bounciness());
  int flags = 0;
  if (cs.isTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  if (cs.moving() || cs.isTrigger()) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  else flags |= btCollisionObject::CF_STATIC_OBJECT;
  obj->setCollisionFlags(flags);
  obj->setWorldTransform(objectPose(cs));
  obj->setInterpolationWorldTransform(obj->getWorldTransform());
  cs.pairedLayer = cs.layer();
  cs.pairedTag.set(cs.owner->tag());
  cs.reportTags.clear();
  if (cs.isTrigger())
    for (const std::string& tag : cs.collider->triggerReportTags()) cs.reportTags.emplace_back().set(tag);
  cs.traits = traitsNow(cs, owner.world().settings());
  world.addCollisionObject(obj.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
  // Static geometry sleeps: its box is refreshed only when it is moved.
  if (flags & btCollisionObject::CF_STATIC_OBJECT) obj->forceActivationState(ISLAND_SLEEPING);
  else obj->forceActivationState(DISABLE_DEACTIVATION);
  const Transform& t = cs.collider->transform();
  cs.lastPosition = t.position();
  cs.lastRotation = t.rotation();
  cs.object = std::move(obj);
  cs.childIndex = -1;
  cs.ownListIndex = ownObjects.size();
  ownObjects.push_back(&cs);
  ownObjectAdded(cs);
}

void PhysicsWorld::Impl::removeOwnObject(ColliderState& cs) {
  if (!cs.object) return;
  world.removeCollisionObject(cs.object.get());
  cs.object.reset();
  removeFromList(ownObjects, cs, &ColliderState::ownListIndex);
  ownObjectRemoved(cs);
}

// A trigger of its own that only took a new size or centre keeps its Bullet
// object and its pairs: a spreading sound changes its radius every step, and
// taking an object out of the world sweeps the whole pair cache twice. The
// new box is taken as a move's would be. Anything else (the trigger flag,
// report tags, a shape that comes to touch nothing or stops doing so, a
// mesh) goes in afresh.
bool PhysicsWorld::Impl::reshapeTriggerInPlace(ColliderState& cs) {
  btCollisionObject* obj = cs.object.get();
  const Collider& c = *cs.collider;
  if (!obj || !c.isTrigger() || !(obj->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) ||
      c.shape() == ColliderShape::Mesh || cs.reportTags.size() != c.triggerReportTags().size())
    return false;
  for (std::size_t i = 0; i < cs.reportTags.size(); ++i)
    if (cs.reportTags[i].name != c.triggerReportTags()[i]) return false;
  const bool wasDegenerate = cs.degenerate;
  std::unique_ptr<btCollisionShape> old = std::move(cs.shape);
  buildShape(cs);
  if (cs.degenerate != wasDegenerate || cs.shape->getShapeType() != old->getShapeType()) {
    cs.shape = std::move(old);
    cs.degenerate = wasDegenerate;
    return false;
  }
  obj->setCollisionShape(cs.shape.get());
  obj->setFriction(c.friction());
  obj->setRestitution(c.bounciness());
  obj->setWorldTransform(objectPose(cs));
  obj->setInterpolationWorldTransform(obj->getWorldTransform());
  world.updateSingleAabb(obj);
  cs.lastPosition = c.transform().position();
  cs.lastRotation = c.transform().rotation();
  return true;
}

// Puts a collider into the world: merged into its rigid body's compound when
// it is a solid primitive on a body, else as an object of its own.
void PhysicsWorld::Impl::attach(ColliderState& cs) {
  tagHolderMayChange(cs);
  cs.body = cs.isController ? nullptr : nearestBody(*cs.collider);
  bool merge = cs.body && !cs.isTrigger() && cs.collider->shape() != ColliderShape::Mesh;
  if (merge) {
    cs.body->children.push_back(&cs);
    markDirty(*cs.body);
  } else {
    addOwnObject(cs);
  }
}

void PhysicsWorld::Impl::detach(ColliderState& cs) {
  tagHolderMayChange(cs);
  if (cs.object) {
    removeOwnObject(cs);
  } else if (cs.body) {
    auto& kids = cs.body->children;
    kids.erase(std::remove(kids.begin(), kids.end(), &cs), kids.end());
    markDirty(*cs.body);
    // Until the rebuild, the compound must not point at a shape that may go.
    if (cs.body->compound) {
      for (int i = cs.body->compound->getNumChildShapes(); i-- > 0;)
        if (cs.body->compound->getChildShape(i) == cs.shape.get()) cs.body->compound->removeChildShapeByIndex(i);
    }
  }
  cs.body = nullptr;
  cs.childIndex = -1;
}

}  // namespace gs
