// The physics world: Bullet objects for colliders and rigid bodies, the step
// pipeline and the trigger and collision reports (see physics_world.h).
#include "engine/physics/physics_world.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "engine/core/hash.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/physics/physics_internal.h"
#include "engine/physics/shape_geometry.h"
#include "engine/physics/trigger_overlap.h"

namespace gs {

using namespace physics_detail;

namespace physics_detail {

bool ColliderState::dynamic() const { return body && merged() && !body->kinematic(); }

namespace {

std::uint32_t layerBitOf(int layer) { return layer >= 0 && layer <= 31 ? 1u << layer : 0u; }
std::uint32_t collidesWithOf(int layer, const ProjectSettings& settings) {
  return layer >= 0 && layer <= 31 ? settings.collides[static_cast<std::size_t>(layer)] : 0u;
}

const PairTraits& traitsOf(const btCollisionObject* o) {
  if (o->getUserIndex() == kColliderObject) return static_cast<const ColliderState*>(o->getUserPointer())->traits;
  return static_cast<const BodyState*>(o->getUserPointer())->traits;
}

constexpr std::uint32_t kTriggerHooks = hook::kTriggerEnter | hook::kTriggerStay | hook::kTriggerLeave;

bool hasTriggerHook(const SceneObject& o) { return (o.componentHooks() & kTriggerHooks) != 0; }

// Whether a trigger report about this collider reaches a component that
// could take it: on its own object or its rigid body's.
bool colliderHears(const ColliderState& cs) {
  return hasTriggerHook(*cs.owner) || (cs.body && hasTriggerHook(*cs.body->owner));
}

bool bodyHears(const BodyState& bs) {
  if (hasTriggerHook(*bs.owner)) return true;
  return std::any_of(bs.children.begin(), bs.children.end(),
                     [](const ColliderState* c) { return hasTriggerHook(*c->owner); });
}

bool hasTag(const std::vector<TagKey>& tags, const TagKey& tag) {
  return std::find(tags.begin(), tags.end(), tag) != tags.end();
}

// Whether a trigger with `filter`'s report tags wants a pair with `other`.
bool tagsAllow(const PairTraits& filter, const PairTraits& other) {
  if (!filter.collider || filter.collider->reportTags.empty()) return true;
  const std::vector<TagKey>& tags = filter.collider->reportTags;
  if (other.collider) return hasTag(tags, other.collider->pairedTag);
  for (const ColliderState* child : other.body->children)
    if (hasTag(tags, child->pairedTag)) return true;
  return false;
}

// The traits of a collider's own object or a rigid body, as of now.
PairTraits traitsNow(const ColliderState& cs, const ProjectSettings& settings) {
  PairTraits t;
  t.body = cs.body;
  t.collider = &cs;
  t.layerBit = layerBitOf(cs.layer());
  t.collidesWith = collidesWithOf(cs.layer(), settings);
  t.trigger = cs.isTrigger();
  t.moving = cs.moving();
  t.degenerate = cs.degenerate;
  t.hears = colliderHears(cs);
  return t;
}

PairTraits traitsNow(const BodyState& bs, const ProjectSettings& settings) {
  PairTraits t;
  int layer = bs.body->gameObject().layer();
  t.body = &bs;
  t.layerBit = layerBitOf(layer);
  t.collidesWith = collidesWithOf(layer, settings);
  t.moving = true;
  t.dynamic = !bs.kinematic();
  t.degenerate = bs.children.empty();
  t.hears = bodyHears(bs);
  return t;
}

}  // namespace

PairRole pairRoleOf(const btCollisionObject& object) {
  const PairTraits& t = traitsOf(&object);
  PairRole role;
  // What touches nothing waits in the out-of-range layer's tree, for queries.
  if (t.layerBit && !t.degenerate) role.layer = std::countr_zero(t.layerBit);
  role.collidesWith = t.collidesWith;
  role.seeker = t.trigger || t.dynamic;
  role.pairsWithNothing = t.degenerate;
  role.compound = object.getUserIndex() == kBodyObject;
  if (t.collider) {
    role.tagBits = tagBitOf(t.collider->pairedTag.hash);
    for (const TagKey& tag : t.collider->reportTags) role.wantsTags |= tagBitOf(tag.hash);
  } else if (t.body) {
    for (const ColliderState* child : t.body->children) role.tagBits |= tagBitOf(child->pairedTag.hash);
  }
  return role;
}

bool pairMatters(const btCollisionObject* a, const btCollisionObject* b) {
  const PairTraits& sa = traitsOf(a);
  const PairTraits& sb = traitsOf(b);
  if (!(sb.layerBit & sa.collidesWith)) return false;
  if (sa.degenerate || sb.degenerate) return false;
  if (sa.body && sa.body == sb.body) return false;
  // Static geometry never enters a trigger; something with a body must move in.
  if (sa.trigger || sb.trigger)
    return (sa.moving || sb.moving) && (sa.hears || sb.hears) && tagsAllow(sa, sb) && tagsAllow(sb, sa);
  // Solid contacts matter only where a dynamic body responds.
  return sa.dynamic || sb.dynamic;
}

void TagKey::set(const std::string& tag) {
  if (tag == name && hash != 0) return;
  name = tag;
  hash = static_cast<std::uint32_t>(stringToHash(tag));
}

bool reportsWith(const ColliderState& a, const ColliderState& b) {
  return (a.reportTags.empty() || hasTag(a.reportTags, b.pairedTag)) &&
         (b.reportTags.empty() || hasTag(b.reportTags, a.pairedTag));
}

ColliderState* colliderOf(const btCollisionObject* object, int childIndex) {
  if (!object) return nullptr;
  if (object->getUserIndex() == kColliderObject)
    return static_cast<ColliderState*>(object->getUserPointer());
  if (object->getUserIndex() == kBodyObject) {
    auto* bs = static_cast<BodyState*>(object->getUserPointer());
    if (bs->children.empty()) return nullptr;
    if (childIndex >= 0 && childIndex < static_cast<int>(bs->children.size())) return bs->children[childIndex];
    return bs->children[0];
  }
  return nullptr;
}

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

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
  return pairMatters(static_cast<const btCollisionObject*>(p0->m_clientObject),
                     static_cast<const btCollisionObject*>(p1->m_clientObject));
}

}  // namespace physics_detail

namespace {


// Takes a state out of its flat list by moving the last one into its place.
template <class State>
void removeFromList(std::vector<State*>& list, State& state, std::size_t State::*index = &State::listIndex) {
  State* last = list.back();
  list[state.*index] = last;
  last->*index = state.*index;
  list.pop_back();
}

bool samePose(Vec3 a, Vec3 b) { return (a - b).sqrMagnitude() <= 1e-12f; }
bool samePose(Quat a, Quat b) { return std::fabs(dot(a, b)) >= 1.0f - 1e-9f; }

// Damping per second in Bullet's terms from the game's drag (velocity
// divided by 1 + drag × dt each step of dt seconds).
float bulletDamping(float drag, float step) {
  if (drag <= 0) return 0;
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
      return kPi * s.radius * s.radius * distance(s.segmentA, s.segmentB) +
             4.0f / 3.0f * kPi * s.radius * s.radius * s.radius;
    case ColliderShape::Mesh:
      return 0;
  }
  return 0;
}

int depthOf(const Transform& t) {
  int d = 0;
  for (const Transform* p = t.parent(); p; p = p->parent()) ++d;
  return d;
}

}  // namespace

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
  if (cs.isController) {
    auto& cc = static_cast<const CharacterController&>(*cs.collider);
    return btTransform(btQuaternion::getIdentity(), toBt(t.transformPoint(cc.center())));
  }
  Vec3 origin = t.position();
  switch (cs.collider->shape()) {
    case ColliderShape::Box:
      origin = t.transformPoint(static_cast<const BoxCollider&>(*cs.collider).center());
      break;
    case ColliderShape::Sphere:
      origin = t.transformPoint(static_cast<const SphereCollider&>(*cs.collider).center());
      break;
    case ColliderShape::Capsule:
      origin = t.transformPoint(static_cast<const CapsuleCollider&>(*cs.collider).center());
      break;
    case ColliderShape::Mesh:
      break;
  }
  return btTransform(toBt(t.rotation()), toBt(origin));
}

btTransform PhysicsWorld::Impl::bodyPose(const BodyState& bs) const {
  return bodyPose(bs, bs.transform->position(), bs.transform->rotation());
}

btTransform PhysicsWorld::Impl::bodyPose(const BodyState& bs, Vec3 position, Quat rotation) const {
  return btTransform(toBt(rotation), toBt(position + rotation * bs.comLocal));
}

// The body's broadphase box at a pose, worked out exactly as Bullet works
// out a compound's (btCompoundShape::getAabb, then the contact threshold
// of btCollisionWorld::updateSingleAabb), from the box kept in the state.
void PhysicsWorld::Impl::moveBodyBox(BodyState& bs, const btTransform& pose) {
  const btMatrix3x3 turned = pose.getBasis().absolute();
  const btVector3 centre = pose(bs.boxCentre);
  const btVector3 extent = bs.boxHalf.dot3(turned[0], turned[1], turned[2]);
  const btVector3 threshold(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
  btVector3 lo = centre - extent, hi = centre + extent;
  lo -= threshold;
  hi += threshold;
  // Bullet's own pass deals with a body grown absurdly large.
  if (!((hi - lo).length2() < btScalar(1e12))) {
    world.updateSingleAabb(bs.rb.get());
    bs.treeBoxKept = false;
    return;
  }
  // Most steps an animated limb stays inside its tree box: its broadphase
  // entry and tree leaf, one cache miss each, are left alone.
  if (bs.treeBoxKept && LayeredBroadphase::keepsTreeBox(bs.treeBox, lo, hi)) {
    bs.movedBoxMin = lo;
    bs.movedBoxMax = hi;
    return;
  }
  btBroadphaseProxy* proxy = bs.rb->getBroadphaseHandle();
  if (bs.treeBoxKept) {
    // The entry's box, as the moves it missed left it (the way it moves
    // is taken from there).
    proxy->m_aabbMin = bs.movedBoxMin;
    proxy->m_aabbMax = bs.movedBoxMax;
  }
  broadphase.setAabb(proxy, lo, hi, &dispatcher);
  bs.treeBox = LayeredBroadphase::treeBoxOf(proxy);
  bs.movedBoxMin = lo;
  bs.movedBoxMax = hi;
  bs.treeBoxKept = true;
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
}

void PhysicsWorld::Impl::removeOwnObject(ColliderState& cs) {
  if (!cs.object) return;
  world.removeCollisionObject(cs.object.get());
  cs.object.reset();
  removeFromList(ownObjects, cs, &ColliderState::ownListIndex);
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

void PhysicsWorld::Impl::markDirty(BodyState& bs) {
  if (bs.dirty) return;
  bs.dirty = true;
  dirtyBodies.push_back(&bs);
}

// Puts a collider into the world: merged into its rigid body's compound when
// it is a solid primitive on a body, else as an object of its own.
void PhysicsWorld::Impl::attach(ColliderState& cs) {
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

void PhysicsWorld::Impl::applyBodyFlags(BodyState& bs) {
  Rigidbody& b = *bs.body;
  btRigidBody& rb = *bs.rb;
  rb.setFlags(rb.getFlags() | BT_DISABLE_WORLD_GRAVITY);
  // A limb let go as a ragdoll keeps the velocity of its last animated step.
  settleVelocity(bs);
  if (bs.kinematicInWorld != b.isKinematic()) writeOrderDirty = true;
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
    float mass = std::max(b.mass(), 1e-4f);
    if (bs.compound && bs.compound->getNumChildShapes() > 0) bs.compound->calculateLocalInertia(mass, inertia);
    rb.setMassProps(mass, inertia);
    rb.forceActivationState(ACTIVE_TAG);
    rb.setDeactivationTime(0);
    rb.activate(true);
  }
  rb.updateInertiaTensor();
  rb.setGravity(b.useGravity() ? gravity : btVector3(0, 0, 0));
  float step = owner.world().time().fixedDeltaTime;
  rb.setDamping(bulletDamping(b.drag(), step), bulletDamping(b.angularDrag(), step));
  int f = b.constraints();
  rb.setLinearFactor(btVector3(f & kFreezePositionX ? 0 : 1, f & kFreezePositionY ? 0 : 1, f & kFreezePositionZ ? 0 : 1));
  rb.setAngularFactor(btVector3(f & kFreezeRotationX ? 0 : 1, f & kFreezeRotationY ? 0 : 1, f & kFreezeRotationZ ? 0 : 1));
  if (!bs.children.empty()) {
    rb.setFriction(bs.children[0]->collider->friction());
    rb.setRestitution(bs.children[0]->collider->bounciness());
  }
}

void PhysicsWorld::Impl::removeBodyFromWorld(BodyState& bs) {
  if (!bs.inWorld) return;
  for (JointState* js : bs.joints) {
    dropJoint(*js);
    jointsDirty = true;
  }
  world.removeRigidBody(bs.rb.get());
  bs.inWorld = false;
}

void PhysicsWorld::Impl::addBodyToWorld(BodyState& bs) {
  bs.pairedLayer = bs.body->gameObject().layer();
  for (ColliderState* cs : bs.children) {
    cs->pairedTag.set(cs->owner->tag());
    cs->reportTags.clear();  // solid: reports everything
  }
  bs.traits = traitsNow(bs, owner.world().settings());
  world.addRigidBody(bs.rb.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
  bs.treeBoxKept = false;  // a new broadphase entry
}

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
    float v = std::max(volumeOf(worldShapeOf(*cs->collider)), 1e-9f);
    weighted += cs->relativePosition * v;
    volume += v;
  }
  bs.comLocal = volume > 0 ? weighted / volume : Vec3{};

  bs.childrenElsewhere = std::any_of(bs.children.begin(), bs.children.end(), [&](const ColliderState* cs) {
    return &cs->collider->gameObject() != &bs.body->gameObject();
  });
  auto compound = std::make_unique<BodyCompound>(true, static_cast<int>(bs.children.size()));
  for (std::size_t i = 0; i < bs.children.size(); ++i) {
    ColliderState* cs = bs.children[i];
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
    bs.rb->setCollisionShape(compound.get());
  }
  bs.compound = std::move(compound);
  settleVelocity(bs);  // its last turn, before it leaves the pose it turned to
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

void PhysicsWorld::Impl::refreshJointsOf(BodyState& bs) {
  for (auto& [j, js] : joints)
    if (js->a == &bs || js->b == &bs || !js->a) {
      js->dirty = true;
      jointsDirty = true;
    }
}

void PhysicsWorld::Impl::dropJoint(JointState& js) {
  if (js.constraint) {
    if (js.inSolver) world.removeConstraint(js.constraint.get());
    js.inSolver = false;
    js.constraint.reset();
  }
  js.dirty = true;
}

void PhysicsWorld::Impl::placeJoint(JointState& js) {
  bool works = (js.a && !js.a->kinematic()) || (js.b && !js.b->kinematic());
  bool want = js.constraint && works;
  if (want == js.inSolver) return;
  if (want) world.addConstraint(js.constraint.get(), true);
  else world.removeConstraint(js.constraint.get());
  js.inSolver = want;
}

void PhysicsWorld::Impl::placeJointsOf(const BodyState& bs) {
  for (JointState* js : bs.joints) placeJoint(*js);
}

void PhysicsWorld::Impl::linkJoint(JointState& js) {
  auto byId = [](const JointState* x, const JointState* y) { return x->joint->id() < y->joint->id(); };
  for (BodyState* body : {js.a, js.b == js.a ? nullptr : js.b}) {
    if (!body) continue;
    auto& list = body->joints;
    list.insert(std::lower_bound(list.begin(), list.end(), &js, byId), &js);
  }
}

void PhysicsWorld::Impl::unlinkJoint(JointState& js) {
  for (BodyState* body : {js.a, js.b})
    if (body) std::erase(body->joints, &js);
}

void PhysicsWorld::Impl::rebuildJoint(JointState& js) {
  dropJoint(js);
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
  if (y == Vec3{}) y = projectOnPlane(t.up(), x).normalized();
  if (y == Vec3{}) y = projectOnPlane(t.forward(), x).normalized();
  Vec3 z = cross(x, y);
  btMatrix3x3 basis(x.x, y.x, z.x, x.y, y.y, z.y, x.z, y.z, z.z);
  btTransform frameWorld(basis, toBt(anchor));
  btTransform inA = js.a->rb->getWorldTransform().inverse() * frameWorld;
  if (js.b) {
    btTransform inB = js.b->rb->getWorldTransform().inverse() * frameWorld;
    js.constraint = std::make_unique<btGeneric6DofSpring2Constraint>(*js.a->rb, *js.b->rb, inA, inB);
  } else {
    js.constraint = std::make_unique<btGeneric6DofSpring2Constraint>(*js.a->rb, inA);
  }
  auto rad = [](float deg) { return deg * kDeg2Rad; };
  float lowTwist = clamp(std::min(j.lowTwistLimit, j.highTwistLimit), -180.0f, 180.0f);
  float highTwist = clamp(std::max(j.lowTwistLimit, j.highTwistLimit), -180.0f, 180.0f);
  // The middle axis of the joint's angle order cannot pass a right angle.
  float swing1 = clamp(std::fabs(j.swing1Limit), 0.0f, 85.0f);
  float swing2 = clamp(std::fabs(j.swing2Limit), 0.0f, 180.0f);
  js.constraint->setLinearLowerLimit(btVector3(0, 0, 0));
  js.constraint->setLinearUpperLimit(btVector3(0, 0, 0));
  js.constraint->setAngularLowerLimit(btVector3(rad(lowTwist), -rad(swing1), -rad(swing2)));
  js.constraint->setAngularUpperLimit(btVector3(rad(highTwist), rad(swing1), rad(swing2)));
  placeJoint(js);
}

void PhysicsWorld::Impl::ensureFresh() {
  if (!dirtyBodies.empty()) {
    auto pending = std::move(dirtyBodies);
    dirtyBodies.clear();
    for (BodyState* bs : pending)
      if (bs->dirty) rebuildBody(*bs);
    writeOrderDirty = true;
  }
  if (jointsDirty) {
    jointsDirty = false;
    for (JointState* js : jointsWhere([](const JointState& j) { return j.dirty; })) rebuildJoint(*js);
  }
}

void PhysicsWorld::Impl::syncObjectTraits() {
  std::uint64_t generation = owner.world().objectTraitsGeneration();
  if (generation == syncedTraitsGeneration) return;
  syncedTraitsGeneration = generation;
  // Objects that gained a trigger hook: their pairs matter now.
  for (ColliderState* cs : colliderList)
    if (cs->object && !cs->traits.hears && colliderHears(*cs)) {
      removeOwnObject(*cs);
      addOwnObject(*cs);
    }
  for (BodyState* bs : bodyList)
    if (bs->inWorld && !bs->dirty && !bs->traits.hears && bodyHears(*bs)) repairBody(*bs);
  // A new layer or tag pairs other things: the object goes in afresh.
  for (ColliderState* cs : colliderList) {
    bool retagged = cs->pairedTag.name != cs->owner->tag();
    if (!cs->object) {
      // A merged collider with a new tag: its body pairs afresh.
      if (retagged && cs->body && cs->body->inWorld && !cs->body->dirty) repairBody(*cs->body);
    } else if (retagged || cs->layer() != cs->pairedLayer) {
      removeOwnObject(*cs);
      addOwnObject(*cs);
    }
  }
  for (BodyState* bs : bodyList)
    if (bs->inWorld && !bs->dirty && bs->owner->layer() != bs->pairedLayer) repairBody(*bs);
}

namespace {

// Each collider's and body's state, transform and Bullet object lie far from
// the last one's, and a crowd's do not fit in the cache: the pass over them
// asks for a state a few entries ahead, and for the transform and object it
// points to a little later, so that their cache misses overlap with the work
// on the entries before. (The two passes spell this out: folded into one
// template helper taking a lambda, the prefetches vanished from GCC 12's
// code.)
constexpr std::size_t kStateAhead = 4;
constexpr std::size_t kObjectsAhead = 2;

void prefetchLines(const void* at, int lines) {
  for (int i = 0; i < lines; ++i) __builtin_prefetch(static_cast<const char*>(at) + 64 * i);
}

}  // namespace

// Step phase 1: everything that follows its transform takes its pose.
void PhysicsWorld::Impl::followTransforms(float stepSeconds) {
  syncObjectTraits();
  // Colliders with objects of their own. A new scale means a new shape and
  // new contact algorithms: those go in afresh once the others have moved.
  std::vector<ColliderState*> rescaled;
  const std::size_t colliders = ownObjects.size();
  for (std::size_t i = 0; i < colliders; ++i) {
    if (i + kStateAhead < colliders) prefetchLines(ownObjects[i + kStateAhead], 2);
    if (i + kObjectsAhead < colliders) {
      const ColliderState* ahead = ownObjects[i + kObjectsAhead];
      ahead->transform->prefetchPose();
      prefetchLines(&ahead->object->getWorldTransform(), 2);
    }
    ColliderState& cs = *ownObjects[i];
    const Transform& t = *cs.transform;
    Vec3 p = t.position();
    Quat r = t.rotation();
    if (!samePose(t.lossyScale(), cs.lastScale)) {
      rescaled.push_back(&cs);
      continue;
    }
    if (samePose(p, cs.lastPosition) && samePose(r, cs.lastRotation)) continue;
    cs.object->setWorldTransform(objectPose(cs));
    cs.object->setInterpolationWorldTransform(cs.object->getWorldTransform());
    world.updateSingleAabb(cs.object.get());
    cs.lastPosition = p;
    cs.lastRotation = r;
  }
  for (ColliderState* cs : rescaled) {
    removeOwnObject(*cs);
    buildShape(*cs);
    addOwnObject(*cs);
  }

  // Bodies, in one pass while each one's data is at hand. Those whose shape
  // no longer fits are rebuilt after it, at the pose they have then, so they
  // do not move this step.
  ensureFresh();
  bool reshaped = false;
  const std::size_t bodies = bodyList.size();
  for (std::size_t i = 0; i < bodies; ++i) {
    if (i + kStateAhead < bodies) prefetchLines(bodyList[i + kStateAhead], 2);
    if (i + kObjectsAhead < bodies) {
      const BodyState* ahead = bodyList[i + kObjectsAhead];
      ahead->transform->prefetchPose();
      if (ahead->rb) prefetchLines(&ahead->rb->getWorldTransform(), 2);
    }
    BodyState* bs = bodyList[i];
    if (bodyReshaped(*bs)) {
      bs->kinematicVelocity = Vec3{};
      reshaped = true;
    } else if (bs->inWorld) {
      followBody(*bs, stepSeconds);
    }
  }
  if (reshaped) ensureFresh();
}

bool PhysicsWorld::Impl::bodyReshaped(BodyState& bs) {
  const Transform& t = *bs.transform;
  if (!samePose(t.lossyScale(), bs.lastScale)) {
    removeBodyFromWorld(bs);
    for (ColliderState* cs : bs.children) buildShape(*cs);
    markDirty(bs);
    return true;
  }
  if (!bs.childrenElsewhere) return false;
  Quat inv = t.rotation().inverse();
  for (ColliderState* cs : bs.children) {
    if (cs->owner == bs.owner) continue;
    btTransform pose = objectPose(*cs);
    if (!samePose(inv * (fromBt(pose.getOrigin()) - t.position()), cs->relativePosition) ||
        !samePose(inv * fromBt(pose.getRotation()), cs->relativeRotation)) {
      markDirty(bs);
      return true;
    }
  }
  return false;
}

void PhysicsWorld::Impl::followBody(BodyState& bs, float stepSeconds) {
  const Transform& t = *bs.transform;
  Vec3 p = t.position();
  Quat r = t.rotation();
  bool moved = !samePose(p, bs.lastPosition) || !samePose(r, bs.lastRotation);
  if (bs.kinematicInWorld) {
    // The velocities wait in the state (see BodyState::turnFrom); the rigid
    // body gets only its pose.
    if (moved) {
      const btTransform& before = bs.rb->getWorldTransform();
      btTransform after = bodyPose(bs, p, r);
      // As btTransformUtil::calculateVelocity.
      bs.kinematicVelocity = fromBt((after.getOrigin() - before.getOrigin()) / stepSeconds);
      bs.turnFrom = before.getBasis();
      bs.turnSeconds = stepSeconds;
      bs.rb->setWorldTransform(after);
      moveBodyBox(bs, after);
    } else if (bs.turned) {
      bs.kinematicVelocity = Vec3{};  // only a step that moved leaves it other than zero
    }
    bs.turned = moved;
    bs.velocityPending = true;
  } else if (moved) {
    // Code placed a dynamic body: it jumps there, keeping its velocity.
    bs.rb->setWorldTransform(bodyPose(bs, p, r));
    bs.rb->setInterpolationWorldTransform(bs.rb->getWorldTransform());
    bs.rb->activate(true);
    world.updateSingleAabb(bs.rb.get());
  }
  bs.lastPosition = p;
  bs.lastRotation = r;
}

// Step phase 3: dynamic bodies hand their poses to their transforms.
void PhysicsWorld::Impl::writeBack() {
  // Sorted here, once per step at most: a zombie coming into the world adds
  // a dozen bodies one by one, a zombie falling turns a dozen dynamic. Only
  // the dynamic ones are listed, so that a crowd's animated limbs cost
  // nothing here.
  if (writeOrderDirty) {
    writeOrderDirty = false;
    writeOrder.clear();
    for (auto& [b, bs] : bodies)
      if (bs->inWorld && !bs->kinematicInWorld) writeOrder.push_back(bs.get());
    std::sort(writeOrder.begin(), writeOrder.end(), [](const BodyState* x, const BodyState* y) {
      return x->depth != y->depth ? x->depth < y->depth : x->body->id() < y->body->id();
    });
  }
  for (BodyState* bs : writeOrder) {
    if (!bs->inWorld || bs->kinematicInWorld) continue;
    const btTransform& w = bs->rb->getWorldTransform();
    Quat r = fromBt(w.getRotation()).normalized();
    Vec3 p = fromBt(w.getOrigin()) - r * bs->comLocal;
    Transform& t = bs->body->transform();
    t.setPositionAndRotation(p, r);
    bs->lastPosition = t.position();
    bs->lastRotation = t.rotation();
  }
}

void deliverCollision(SceneObject& to, const Collision& collision) {
  if (to.destroyed() || !to.activeInHierarchy()) return;
  std::vector<Ref<Component>> targets;
  const auto& comps = to.components();
  for (std::size_t i = 0; i < comps.size(); ++i)
    if (to.hooksOfComponent(i) & hook::kCollisionEnter) targets.emplace_back(comps[i].get());
  for (const auto& ref : targets) {
    Component* c = ref.get();
    if (!c || !c->isActiveAndEnabled() || to.destroyed()) continue;
    c->collisionEnter(collision);
  }
}

namespace {

// Delivers a trigger report to the components of an object that have the
// hook (enabled and alive ones), while the other collider still exists.
template <class Exists>
void deliverTrigger(SceneObject& to, std::uint32_t hookBit, Collider& other, const Exists& exists) {
  // Most objects in a report never had a component with the hook: a zombie
  // hears a scream through its sensor, not through its body.
  if (!(to.componentHooks() & hookBit) || to.destroyed() || !to.activeInHierarchy()) return;
  auto call = [&](Component& c) {
    if (hookBit == hook::kTriggerEnter) c.triggerEnter(other);
    else if (hookBit == hook::kTriggerStay) c.triggerStay(other);
    else c.triggerLeave(other);
  };
  const auto& comps = to.components();
  Component* only = nullptr;
  int count = 0;
  for (std::size_t i = 0; i < comps.size(); ++i)
    if (to.hooksOfComponent(i) & hookBit) {
      only = comps[i].get();
      ++count;
    }
  if (count == 0) return;
  // One listener (the usual case) needs no guard against earlier handlers.
  if (count == 1) {
    if (only->isActiveAndEnabled() && exists(&other)) call(*only);
    return;
  }
  std::vector<Ref<Component>> targets;
  for (std::size_t i = 0; i < comps.size(); ++i)
    if (to.hooksOfComponent(i) & hookBit) targets.emplace_back(comps[i].get());
  for (const auto& ref : targets) {
    Component* c = ref.get();
    if (!c || !c->isActiveAndEnabled() || to.destroyed() || !exists(&other)) continue;
    call(*c);
  }
}

// Tells one side of a pair: the collider's own object, then its rigid
// body's object when that is another one.
template <class Exists>
void deliverTriggerSide(std::uint32_t hookBit, Collider& self, Collider& other, const Exists& exists) {
  SceneObject& own = self.gameObject();
  Rigidbody* rb = self.attachedRigidbody();
  SceneObject* bodyObject = rb ? &rb->gameObject() : nullptr;
  deliverTrigger(own, hookBit, other, exists);
  if (bodyObject && bodyObject != &own && exists(&self) && exists(&other))
    deliverTrigger(*bodyObject, hookBit, other, exists);
}

// Both sides of a pair hear the report, as long as both colliders exist;
// `exists` is asked again after every handler, which may destroy either.
template <class Exists>
void deliverTriggerPair(std::uint32_t hookBit, Collider* a, Collider* b, const Exists& exists) {
  if (exists(a) && exists(b)) deliverTriggerSide(hookBit, *a, *b, exists);
  if (exists(a) && exists(b)) deliverTriggerSide(hookBit, *b, *a, exists);
}

// Both objects that hear about a collider's contacts: its own, and its
// rigid body's when that is another object.
template <class Fn>
void forEachListener(Collider& c, const Fn& fn) {
  SceneObject& own = c.gameObject();
  Rigidbody* rb = c.attachedRigidbody();
  SceneObject* bodyObject = rb ? &rb->gameObject() : nullptr;
  fn(own);
  if (bodyObject && bodyObject != &own && c.alive()) fn(*bodyObject);
}

// Identities in an order-keeping unsigned form, the lower one first.
PhysicsWorld::Impl::Pair makePair(Collider* x, Collider* y) {
  if (y->id() < x->id()) std::swap(x, y);
  auto ordered = [](ObjectId id) { return static_cast<std::uint32_t>(id) ^ 0x80000000u; };
  return {(static_cast<std::uint64_t>(ordered(x->id())) << 32) | ordered(y->id()), x, y};
}

}  // namespace

bool PhysicsWorld::Impl::stillExists(const Collider* c) const {
  for (const auto& [removed, ref] : removedWhileDelivering)
    if (removed == c) return ref.get() != nullptr;
  return true;
}

// Step phase 4: trigger pairs that began, went on or ended.
void PhysicsWorld::Impl::reportTriggers() {
  // This step's touching pairs: those of the trigger pass, and the contacts
  // Bullet found for triggers against triangle meshes.
  std::vector<Pair>& current = touchingNow;
  current.clear();
  for (const TriggerTouch& t : dispatcher.triggerTouches()) current.push_back(makePair(t.a->collider, t.b->collider));
  const int n = dispatcher.getNumManifolds();
  for (int i = 0; i < n; ++i) {
    btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    const btCollisionObject* o0 = m->getBody0();
    const btCollisionObject* o1 = m->getBody1();
    // Bullet keeps the last points of a pair the filters no longer allow
    // (a layer or trigger flag changed).
    if (m->getNumContacts() == 0 || !pairMatters(o0, o1)) continue;
    for (int k = 0; k < m->getNumContacts(); ++k) {
      const btManifoldPoint& pt = m->getContactPoint(k);
      if (pt.getDistance() > 1e-5f) continue;
      ColliderState* a = colliderOf(o0, pt.m_index0);
      ColliderState* b = colliderOf(o1, pt.m_index1);
      if (!a || !b || a == b || (!a->isTrigger() && !b->isTrigger()) || !reportsWith(*a, *b)) continue;
      current.push_back(makePair(a->collider, b->collider));
    }
  }
  std::sort(current.begin(), current.end());
  current.erase(std::unique(current.begin(), current.end()), current.end());

  // Enter, stay and leave, in the order of the pairs.
  std::vector<TriggerEvent>& events = triggerEvents;
  events.clear();
  std::size_t i = 0, j = 0;
  while (i < current.size() || j < triggerPairs.size()) {
    if (j >= triggerPairs.size() || (i < current.size() && current[i] < triggerPairs[j])) {
      events.push_back({hook::kTriggerEnter, current[i].a, current[i].b});
      ++i;
    } else if (i >= current.size() || triggerPairs[j] < current[i]) {
      events.push_back({hook::kTriggerLeave, triggerPairs[j].a, triggerPairs[j].b});
      ++j;
    } else {
      events.push_back({hook::kTriggerStay, current[i].a, current[i].b});
      ++i;
      ++j;
    }
  }
  triggerPairs.swap(current);

  // Deliver. Every collider named here is in the world now; the handlers
  // may take some out (those are tracked), or destroy them.
  deliveringTriggers = true;
  removedWhileDelivering.clear();
  auto exists = [this](const Collider* c) { return stillExists(c); };
  for (const TriggerEvent& e : events) {
    // A collider taken out of the world by an earlier report already left.
    if (e.hookBit != hook::kTriggerLeave &&
        (!exists(e.a) || !exists(e.b) || !e.a->state_ || !e.b->state_))
      continue;
    deliverTriggerPair(e.hookBit, e.a, e.b, exists);
  }
  deliveringTriggers = false;
  removedWhileDelivering.clear();
}

// Step phase 5: new solid contacts with a dynamic body, and the contacts of
// character controllers' moves.
void PhysicsWorld::Impl::reportCollisions() {
  struct Contact {
    Pair pair;
    const btPersistentManifold* manifold;
    bool aIsBody0;
  };
  std::vector<Contact> contacts;
  const int n = dispatcher.getNumManifolds();
  for (int i = 0; i < n; ++i) {
    btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    if (m->getNumContacts() == 0) continue;
    const btCollisionObject* o0 = m->getBody0();
    const btCollisionObject* o1 = m->getBody1();
    const btManifoldPoint& pt = m->getContactPoint(0);
    ColliderState* a = colliderOf(o0, pt.m_index0);
    ColliderState* b = colliderOf(o1, pt.m_index1);
    if (!a || !b || a == b || a->isTrigger() || b->isTrigger()) continue;
    if (!pairMatters(o0, o1)) continue;
    Pair p = makePair(a->collider, b->collider);
    contacts.push_back({p, m, p.a == a->collider});
  }
  std::sort(contacts.begin(), contacts.end(), [](const Contact& x, const Contact& y) { return x.pair < y.pair; });

  std::vector<Pair> current;
  current.reserve(contacts.size());
  for (const Contact& c : contacts)
    if (current.empty() || !(current.back() == c.pair)) current.push_back(c.pair);

  struct Report {
    Pair pair;
    Ref<Collider> a, b;
    Collision forA, forB;
  };
  std::vector<Report> reports;
  auto velocityOf = [](Collider* c) {
    Rigidbody* rb = c->attachedRigidbody();
    return rb ? rb->velocity() : Vec3{};
  };
  std::size_t k = 0;
  for (const Pair& p : current) {
    while (k < contacts.size() && contacts[k].pair < p) ++k;
    if (std::binary_search(solidPairs.begin(), solidPairs.end(), p)) continue;
    Report r{p, p.a, p.b, {}, {}};
    r.forA.collider = p.b;
    r.forA.rigidbody = p.b->attachedRigidbody();
    r.forB.collider = p.a;
    r.forB.rigidbody = p.a->attachedRigidbody();
    Vec3 va = velocityOf(p.a), vb = velocityOf(p.b);
    r.forA.relativeVelocity = vb - va;
    r.forB.relativeVelocity = va - vb;
    for (std::size_t q = k; q < contacts.size() && contacts[q].pair == p; ++q) {
      const btPersistentManifold* m = contacts[q].manifold;
      for (int c = 0; c < m->getNumContacts(); ++c) {
        const btManifoldPoint& pt = m->getContactPoint(c);
        // Bullet's normal points from body 1 towards body 0.
        Vec3 towards0 = fromBt(pt.m_normalWorldOnB);
        Vec3 towardsA = contacts[q].aIsBody0 ? towards0 : -towards0;
        Vec3 point = fromBt((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
        r.forA.contacts.push_back({point, towardsA, pt.getDistance(), p.a, p.b});
        r.forB.contacts.push_back({point, -towardsA, pt.getDistance(), p.b, p.a});
        r.forA.impulse += towardsA * pt.getAppliedImpulse();
        r.forB.impulse -= towardsA * pt.getAppliedImpulse();
      }
    }
    reports.push_back(std::move(r));
  }
  solidPairs = std::move(current);

  for (Report& r : reports) {
    if (r.a && r.b) forEachListener(*r.a, [&](SceneObject& o) { deliverCollision(o, r.forA); });
    if (r.a && r.b) forEachListener(*r.b, [&](SceneObject& o) { deliverCollision(o, r.forB); });
  }

  auto moves = std::move(controllerContacts);
  controllerContacts.clear();
  std::stable_sort(moves.begin(), moves.end(), [](const ControllerContact& x, const ControllerContact& y) {
    ObjectId cx = x.controller ? x.controller->id() : 0, cy = y.controller ? y.controller->id() : 0;
    ObjectId ox = x.other ? x.other->id() : 0, oy = y.other ? y.other->id() : 0;
    return cx != cy ? cx < cy : ox < oy;
  });
  for (const ControllerContact& m : moves) {
    if (!m.controller || !m.other) continue;
    Collision c;
    c.collider = m.other.get();
    c.rigidbody = m.other->attachedRigidbody();
    c.relativeVelocity = (c.rigidbody ? c.rigidbody->velocity() : Vec3{}) - m.controller->velocity();
    c.contacts.push_back({m.hit.point, m.hit.normal, 0.0f, m.controller.get(), m.other.get()});
    deliverCollision(m.controller->gameObject(), c);
  }
}

void PhysicsWorld::Impl::leaveAllPairsOf(const Collider& c) {
  std::vector<Pair> ended;
  std::erase_if(triggerPairs, [&](const Pair& p) {
    if (p.a != &c && p.b != &c) return false;
    ended.push_back(p);
    return true;
  });
  std::erase_if(solidPairs, [&](const Pair& p) { return p.a == &c || p.b == &c; });
  std::vector<std::pair<Ref<Collider>, Ref<Collider>>> refs;
  for (const Pair& p : ended) refs.emplace_back(p.a, p.b);
  for (auto& [a, b] : refs) {
    Collider* pa = a.get();
    Collider* pb = b.get();
    auto exists = [&](const Collider* x) { return x == pa ? a.get() != nullptr : b.get() != nullptr; };
    if (pa && pb) deliverTriggerPair(hook::kTriggerLeave, pa, pb, exists);
  }
}

// PhysicsWorld.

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

void PhysicsWorld::physicsStep(float stepSeconds) {
  if (stepSeconds <= 0) return;
  // Follow transforms; what moved gets its new box at once.
  impl_->followTransforms(stepSeconds);
  // Simulate.
  impl_->world.stepSimulation(stepSeconds, 0);
  // Hand dynamic poses back.
  impl_->writeBack();
  // Report.
  impl_->reportTriggers();
  impl_->reportCollisions();
}

void PhysicsWorld::syncTransforms() {
  float step = world_.time().fixedDeltaTime;
  impl_->followTransforms(step > 0 ? step : 0.02f);
  for (ColliderState* cs : impl_->ownObjects) impl_->world.updateSingleAabb(cs->object.get());
}

std::size_t PhysicsWorld::colliderCount() const { return impl_->colliders.size(); }

std::size_t PhysicsWorld::dynamicBodyCount() const {
  std::size_t n = 0;
  for (auto& [b, bs] : impl_->bodies)
    if (!b->isKinematic()) ++n;
  return n;
}

std::size_t PhysicsWorld::touchingTriggerPairCount() const { return impl_->triggerPairs.size(); }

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
