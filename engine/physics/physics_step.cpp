// The physics step: colliders and kinematic bodies follow their transforms
// (with their new broadphase boxes), Bullet simulates, and dynamic bodies
// hand their poses back, parents before children; the reports follow
// (trigger_reports.cpp, collision_reports.cpp).
//
// Depends on: physics_internal.h, layered_broadphase.h (tree boxes).
#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/physics/physics_internal.h"

namespace gs {

using namespace physics_detail;

namespace {

bool samePose(Vec3 a, Vec3 b) { return (a - b).sqrMagnitude() <= 1e-12f; }
// A rotation read back unchanged is the same pose even where its dot with
// itself rounds to just below 1 (as it does for many unit rotations in
// floats): a still body taken for moved is placed afresh and woken every
// step, so it never sleeps. Otherwise only a dot of 1 (q or -q) is the same.
bool samePose(Quat a, Quat b) { return a == b || std::fabs(dot(a, b)) >= 1.0f; }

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

void PhysicsWorld::physicsStep(float stepSeconds) {
  if (stepSeconds <= 0) return;
  impl_->physicsTime += stepSeconds;
  impl_->lastStepSeconds = stepSeconds;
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
  for (BoneGroup& g : impl_->boneGroups)
    if (g.behind) impl_->poseGroup(g);
  impl_->ensureFresh();
  for (ColliderState* cs : impl_->ownObjects) impl_->world.updateSingleAabb(cs->object.get());
}

// Step phase 1: everything that follows its transform takes its pose.
void PhysicsWorld::Impl::followTransforms(float stepSeconds) {
  syncObjectTraits();
  linkPoses();
  // Colliders with objects of their own. A new scale means a new shape and
  // new contact algorithms: those go in afresh once the others have moved.
  std::vector<ColliderState*> rescaled;
  const std::size_t colliders = ownObjects.size();
  for (std::size_t i = 0; i < colliders; ++i) {
    if (i + kStateAhead < colliders) prefetchLines(ownObjects[i + kStateAhead], 2);
    if (i + kObjectsAhead < colliders) {
      const ColliderState* ahead = ownObjects[i + kObjectsAhead];
      prefetchPoseOf(*ahead);
      prefetchLines(&ahead->object->getWorldTransform(), 2);
    }
    ColliderState& cs = *ownObjects[i];
    if (cs.boneGroup >= 0) continue;  // posed with its bone group
    if (!followOwnObject(cs)) rescaled.push_back(&cs);
  }
  for (ColliderState* cs : rescaled) {
    removeOwnObject(*cs);
    buildShape(*cs);
    addOwnObject(*cs);
  }
  linkPoses();
  groupTouches.clear();
  for (const ColliderState* cs : groupTouchers)
    if (const btBroadphaseProxy* proxy = cs->object->getBroadphaseHandle())
      groupTouches.push_back({proxy->m_aabbMin, proxy->m_aabbMax});

  // Bodies, in one pass while each one's data is at hand. Those whose shape
  // no longer fits are rebuilt after it, at the pose they have then, so they
  // do not move this step.
  ensureFresh();
  linkPoses();
  bool reshaped = false;
  const std::size_t bodies = stepBodies.size();
  for (std::size_t i = 0; i < bodies; ++i) {
    if (i + kStateAhead < bodies) prefetchLines(stepBodies[i + kStateAhead], 2);
    if (i + kObjectsAhead < bodies) {
      const BodyState* ahead = stepBodies[i + kObjectsAhead];
      prefetchPoseOf(*ahead);
      if (ahead->rb) prefetchLines(&ahead->rb->getWorldTransform(), 2);
    }
    BodyState* bs = stepBodies[i];
    const WorldPose pose = worldPoseOf(*bs);
    if (bodyReshaped(*bs, pose)) {
      bs->kinematicVelocity = Vec3{};
      reshaped = true;
    } else if (bs->inWorld) {
      followBody(*bs, pose, stepSeconds);
      // What moves by the simulation may touch a bone group.
      if (!bs->kinematicInWorld && (bs->traits.layerBit & groupLayersTouched)) {
        btVector3 lo, hi;
        bs->rb->getAabb(lo, hi);
        const btVector3 move = bs->rb->getLinearVelocity().absolute() * stepSeconds;
        groupTouches.push_back({lo - move, hi + move});
      }
    }
  }
  if (reshaped) ensureFresh();
  followSkeletons();
}

bool PhysicsWorld::Impl::followOwnObject(ColliderState& cs) {
  const WorldPose pose = worldPoseOf(cs);
  const Vec3 p = pose.position;
  const Quat r = pose.rotation;
  if (!samePose(pose.scale, cs.lastScale)) return false;
  if (samePose(p, cs.lastPosition) && samePose(r, cs.lastRotation)) return true;
  cs.object->setWorldTransform(objectPose(cs, pose));
  cs.object->setInterpolationWorldTransform(cs.object->getWorldTransform());
  world.updateSingleAabb(cs.object.get());
  cs.lastPosition = p;
  cs.lastRotation = r;
  return true;
}

bool PhysicsWorld::Impl::bodyReshaped(BodyState& bs, const WorldPose& pose) {
  if (!samePose(pose.scale, bs.lastScale)) {
    removeBodyFromWorld(bs);
    for (ColliderState* cs : bs.children) buildShape(*cs);
    markDirty(bs);
    return true;
  }
  if (!bs.childrenElsewhere) return false;
  Quat inv = pose.rotation.inverse();
  for (ColliderState* cs : bs.children) {
    if (cs->owner == bs.owner) continue;
    btTransform childPose = objectPose(*cs);
    if (!samePose(inv * (fromBt(childPose.getOrigin()) - pose.position), cs->relativePosition) ||
        !samePose(inv * fromBt(childPose.getRotation()), cs->relativeRotation)) {
      markDirty(bs);
      return true;
    }
  }
  return false;
}

void PhysicsWorld::Impl::followBody(BodyState& bs, const WorldPose& pose, float stepSeconds) {
  const Vec3 p = pose.position;
  const Quat r = pose.rotation;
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

}  // namespace gs
