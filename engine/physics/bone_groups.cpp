// Bone groups: the kinematic bodies on an animated skeleton's bones take
// their poses only when something could touch them. A step poses a group
// when a trigger or a dynamic body that pairs with its bodies comes near
// the sphere that holds them or the boxes they stand in; a query poses the
// groups it could reach before it looks; a body about to be rebuilt or let
// go as a ragdoll takes its pose first. So every contact, trigger report and
// hit is where the bones are, while the limbs of a crowd that nothing is
// near cost the step nothing.
//
// Depends on: physics_internal.h, core/transform.h (BonePoses).
#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/core/hash.h"
#include "engine/physics/physics_internal.h"

namespace gs {

using namespace physics_detail;

namespace {

template <class State>
void linkPosesOf(State& s) {
  BonePoses* poses = s.transform->bonePoses();
  s.posesHeld = poses ? poses->weak_from_this().lock() : nullptr;
  s.poses = s.posesHeld.get();
  s.poseSlot = s.poses ? s.transform->bonePoseSlot() : 0;
}

// A body that may wait for its pose: kinematic, on a bone below its
// skeleton's root (the root's own body moves the skeleton, and triggers
// everywhere pair with it), with colliders of its own object only.
bool waitsForTouch(const BodyState& bs) {
  return bs.inWorld && bs.kinematicInWorld && bs.poses && bs.poseSlot > 0 && !bs.children.empty() && !bs.dirty &&
         !bs.childrenElsewhere;
}

// A trigger of its own riding on a limb that waits (its body is in a bone
// group), reporting only colliders with some tags. (A sensor sphere on a body
// of its own does not wait: it reaches far, and senses many kinds.)
bool waitsForTag(const ColliderState& cs) {
  return cs.object && cs.poses && cs.poseSlot > 0 && cs.traits.trigger && !cs.reportTags.empty() && !cs.isController &&
         cs.body && cs.body->boneGroup >= 0 && cs.body->poses == cs.poses;
}

void boxOf(const ColliderState& cs, btVector3& lo, btVector3& hi) {
  const btBroadphaseProxy* proxy = cs.object->getBroadphaseHandle();
  lo = proxy->m_aabbMin;
  hi = proxy->m_aabbMax;
}

// The box a body stands in, in the broadphase.
void boxOf(const BodyState& bs, btVector3& lo, btVector3& hi) {
  if (bs.treeBoxKept) {
    lo = bs.treeBox.Mins();
    hi = bs.treeBox.Maxs();
  } else {
    const btBroadphaseProxy* proxy = bs.rb->getBroadphaseHandle();
    lo = proxy->m_aabbMin;
    hi = proxy->m_aabbMax;
  }
}

void boxOf(const BoneGroup& g, btVector3& lo, btVector3& hi) {
  lo.setValue(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT);
  hi = -lo;
  for (const BoneGroup::Member& m : g.members) {
    btVector3 blo, bhi;
    boxOf(*m.body, blo, bhi);
    lo.setMin(blo);
    hi.setMax(bhi);
  }
  for (const BoneGroup::Trigger& t : g.triggers) {
    btVector3 blo, bhi;
    boxOf(*t.collider, blo, bhi);
    lo.setMin(blo);
    hi.setMax(bhi);
  }
}

bool boxesMeet(const btVector3& alo, const btVector3& ahi, const btVector3& blo, const btVector3& bhi) {
  return alo.x() <= bhi.x() && blo.x() <= ahi.x() && alo.y() <= bhi.y() && blo.y() <= ahi.y() && alo.z() <= bhi.z() &&
         blo.z() <= ahi.z();
}

bool sphereMeetsBox(Vec3 centre, float radius, const btVector3& lo, const btVector3& hi) {
  const float dx = std::max({lo.x() - centre.x, 0.0f, centre.x - hi.x()});
  const float dy = std::max({lo.y() - centre.y, 0.0f, centre.y - hi.y()});
  const float dz = std::max({lo.z() - centre.z, 0.0f, centre.z - hi.z()});
  return dx * dx + dy * dy + dz * dz <= radius * radius;
}

// Whether a ray (unit direction, length possibly infinite) comes within
// `radius` of a point.
bool rayNear(Vec3 origin, Vec3 direction, float length, Vec3 point, float radius) {
  const float t = std::clamp(dot(point - origin, direction), 0.0f, length);
  return (origin + direction * t - point).sqrMagnitude() <= radius * radius;
}

// Whether a ray passes through a box grown by `radius` (slabs).
bool rayThroughBox(Vec3 origin, Vec3 direction, float length, float radius, const btVector3& lo, const btVector3& hi) {
  float enter = 0, leave = length;
  const float start[3] = {origin.x, origin.y, origin.z};
  const float along[3] = {direction.x, direction.y, direction.z};
  for (int a = 0; a < 3; ++a) {
    const float min = lo[a] - radius, max = hi[a] + radius;
    if (std::fabs(along[a]) < 1e-12f) {
      if (start[a] < min || start[a] > max) return false;
      continue;
    }
    float t0 = (min - start[a]) / along[a], t1 = (max - start[a]) / along[a];
    if (t0 > t1) std::swap(t0, t1);
    enter = std::max(enter, t0);
    leave = std::min(leave, t1);
    if (enter > leave) return false;
  }
  return true;
}

}  // namespace

void PhysicsWorld::Impl::linkPoses() {
  const std::uint64_t layouts = BonePoses::layoutChanges();
  if (!poseLinksStale && layouts == poseLayoutsSeen) return;
  for (BodyState* bs : bodyList) linkPosesOf(*bs);
  for (ColliderState* cs : ownObjects) linkPosesOf(*cs);
  poseLayoutsSeen = layouts;
  poseLinksStale = false;

  // Groups afresh, each as if posed the step before (where its bodies'
  // boxes stand is all that is known of it). A body that leaves a group
  // behind its bone takes its pose now, as the step would have given it.
  std::vector<double> behindSince(boneGroups.size(), -1);  // when each group behind was last posed
  for (std::size_t i = 0; i < boneGroups.size(); ++i)
    if (boneGroups[i].behind) behindSince[i] = boneGroups[i].posedAt;
  std::vector<std::pair<BodyState*, float>> leaving;
  boneGroups.clear();
  stepBodies.clear();
  groupsPlaced = false;
  std::unordered_map<const BonePoses*, int> groupOf;
  for (BodyState* bs : bodyList) {
    const int before = bs->boneGroup;
    bs->boneGroup = -1;
    if (!waitsForTouch(*bs)) {
      bs->stepIndex = stepBodies.size();
      stepBodies.push_back(bs);
      if (before >= 0 && static_cast<std::size_t>(before) < behindSince.size() && behindSince[before] >= 0 &&
          bs->inWorld && !bs->dirty)
        leaving.push_back({bs, std::max(static_cast<float>(physicsTime - behindSince[before]), lastStepSeconds)});
      continue;
    }
    auto [at, added] = groupOf.try_emplace(bs->poses, static_cast<int>(boneGroups.size()));
    if (added) {
      BoneGroup& g = boneGroups.emplace_back();
      g.poses = bs->poses;
      g.posedAt = physicsTime - lastStepSeconds;
      g.behind = true;
    }
    BoneGroup& g = boneGroups[static_cast<std::size_t>(at->second)];
    const float extent = bs->comLocal.magnitude() + bs->boxCentre.length() + bs->boxHalf.length();
    g.members.push_back({bs, bs->poseSlot});
    g.extent = std::max(g.extent, extent);
    g.touchedBy |= bs->traits.collidesWith;
    bs->boneGroup = at->second;
  }
  // Triggers that wait for a tag, with their skeleton's group.
  wantedTags.clear();
  for (ColliderState* cs : ownObjects) {
    cs->boneGroup = -1;
    if (!waitsForTag(*cs)) continue;
    auto [at, added] = groupOf.try_emplace(cs->poses, static_cast<int>(boneGroups.size()));
    if (added) {
      BoneGroup& g = boneGroups.emplace_back();
      g.poses = cs->poses;
      g.posedAt = physicsTime - lastStepSeconds;
      g.behind = true;
    }
    BoneGroup& g = boneGroups[static_cast<std::size_t>(at->second)];
    g.triggers.push_back({cs, cs->poseSlot});
    // How far its box reaches from its bone's origin, whichever way it turns.
    btVector3 lo, hi;
    boxOf(*cs, lo, hi);
    const float extent = (toBt(cs->lastPosition) - (lo + hi) * 0.5f).length() + (hi - lo).length() * 0.5f;
    g.extent = std::max(g.extent, extent);
    cs->boneGroup = at->second;
    for (const TagKey& tag : cs->reportTags) wantedTags.push_back(tag.hash);
  }
  std::sort(wantedTags.begin(), wantedTags.end());
  wantedTags.erase(std::unique(wantedTags.begin(), wantedTags.end()), wantedTags.end());
  tagHolders.clear();
  if (!wantedTags.empty())
    for (ColliderState* cs : colliderList)
      if (std::binary_search(wantedTags.begin(), wantedTags.end(), cs->pairedTag.hash)) tagHolders.push_back(cs);
  groupLayersTouched = 0;
  for (BoneGroup& g : boneGroups) {
    boxOf(g, g.boxMin, g.boxMax);
    groupLayersTouched |= g.touchedBy;
  }
  // (A trigger that waits reports only its tags' holders: it touches no
  // group's limbs, its own least of all.)
  groupTouchers.clear();
  for (ColliderState* cs : ownObjects)
    if (cs->traits.trigger && cs->boneGroup < 0 && (cs->traits.layerBit & groupLayersTouched))
      groupTouchers.push_back(cs);
  for (auto [bs, seconds] : leaving) {
    const WorldPose pose = worldPoseOf(*bs);
    if (!bodyReshaped(*bs, pose)) followBody(*bs, pose, seconds);
  }
}

void PhysicsWorld::Impl::bodyAdded(BodyState& bs) {
  linkPosesOf(bs);
  bs.boneGroup = -1;
  bs.stepIndex = stepBodies.size();
  stepBodies.push_back(&bs);
}

void PhysicsWorld::Impl::bodyRemoved(BodyState& bs) {
  if (bs.boneGroup >= 0) {
    poseLinksStale = true;  // its group lists it
    return;
  }
  if (bs.stepIndex < stepBodies.size() && stepBodies[bs.stepIndex] == &bs)
    removeFromList(stepBodies, bs, &BodyState::stepIndex);
}

void PhysicsWorld::Impl::ownObjectAdded(ColliderState& cs) {
  linkPosesOf(cs);
  cs.boneGroup = -1;
  if (cs.traits.trigger && (cs.traits.layerBit & groupLayersTouched)) groupTouchers.push_back(&cs);
  if (waitsForTag(cs)) poseLinksStale = true;
}

void PhysicsWorld::Impl::ownObjectRemoved(ColliderState& cs) {
  std::erase(groupTouchers, &cs);
  if (cs.boneGroup >= 0) poseLinksStale = true;  // its group lists it
  cs.boneGroup = -1;
}

void PhysicsWorld::Impl::tagHolderMayChange(const ColliderState& cs) {
  if (wantedTags.empty()) return;
  const auto hash = static_cast<std::uint32_t>(stringToHash(cs.owner->tag()));
  if (std::binary_search(wantedTags.begin(), wantedTags.end(), hash) ||
      std::binary_search(wantedTags.begin(), wantedTags.end(), cs.pairedTag.hash))
    poseLinksStale = true;
}

void PhysicsWorld::Impl::placeGroup(BoneGroup& g) const {
  if (const std::uint32_t version = g.poses->reachVersion(); version != g.reachVersion) {
    g.reach = 0;
    for (const BoneGroup::Member& m : g.members) g.reach = std::max(g.reach, g.poses->reach(m.slot));
    for (const BoneGroup::Trigger& t : g.triggers) g.reach = std::max(g.reach, g.poses->reach(t.slot));
    g.reachVersion = version;
  }
  const Transform& root = *g.poses->root();
  const Vec3 s = root.lossyScale();
  const float scale = std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
  g.centre = root.position();
  // Bullet keeps a contact a little beyond the shapes.
  g.radius = scale * g.reach + g.extent + gContactBreakingThreshold;
}

bool PhysicsWorld::Impl::groupTouched(const BoneGroup& g) const {
  for (const Box& b : groupTouches)
    if (sphereMeetsBox(g.centre, g.radius, b.lo, b.hi) || boxesMeet(g.boxMin, g.boxMax, b.lo, b.hi)) return true;
  return false;
}

bool PhysicsWorld::Impl::poseGroup(BoneGroup& g) {
  const float seconds = std::max(static_cast<float>(physicsTime - g.posedAt), lastStepSeconds);
  bool reshaped = false;
  for (const BoneGroup::Member& m : g.members) {
    BodyState& bs = *m.body;
    const WorldPose pose = worldPoseOf(bs);
    if (bodyReshaped(bs, pose)) {
      bs.kinematicVelocity = Vec3{};
      reshaped = true;
    } else if (bs.inWorld) {
      followBody(bs, pose, seconds);
    }
  }
  for (const BoneGroup::Trigger& t : g.triggers) {
    ColliderState& cs = *t.collider;
    if (followOwnObject(cs)) continue;
    // A new scale: the shape goes in afresh (and the groups are sorted again).
    removeOwnObject(cs);
    buildShape(cs);
    addOwnObject(cs);
  }
  boxOf(g, g.boxMin, g.boxMax);
  g.posedAt = physicsTime;
  g.behind = false;
  return reshaped;
}

void PhysicsWorld::Impl::followSkeletons() {
  for (const ColliderState* cs : tagHolders) {
    btVector3 lo, hi;
    if (cs->object) {
      boxOf(*cs, lo, hi);
    } else if (cs->body && cs->body->inWorld && cs->body->rb) {
      boxOf(*cs->body, lo, hi);
    } else {
      continue;
    }
    groupTouches.push_back({lo, hi});
  }
  bool reshaped = false;
  for (BoneGroup& g : boneGroups) {
    // A group whose skeleton let go of its array is posed from its
    // transforms until the groups are sorted afresh.
    if (!g.poses->attached()) {
      reshaped |= poseGroup(g);
      continue;
    }
    placeGroup(g);
    if (groupTouched(g)) reshaped |= poseGroup(g);
    else g.behind = true;
  }
  // Every group behind was just placed.
  groupsPlacedAt = Transform::changeCount();
  groupsPlaced = true;
  if (reshaped) ensureFresh();
}

void PhysicsWorld::Impl::placeGroupsBehind() {
  if (groupsPlaced && groupsPlacedAt == Transform::changeCount()) return;
  for (BoneGroup& g : boneGroups)
    if (g.behind && g.poses->attached()) placeGroup(g);
  groupsPlacedAt = Transform::changeCount();
  groupsPlaced = true;
}

void PhysicsWorld::Impl::catchUpAlong(Vec3 origin, Vec3 direction, float length, float radius) {
  linkPoses();
  placeGroupsBehind();
  bool reshaped = false;
  for (BoneGroup& g : boneGroups) {
    if (!g.behind) continue;
    if (g.poses->attached()) {
      if (!rayNear(origin, direction, length, g.centre, g.radius + radius) &&
          !rayThroughBox(origin, direction, length, radius, g.boxMin, g.boxMax))
        continue;
    }
    reshaped |= poseGroup(g);
  }
  if (reshaped) ensureFresh();
}

void PhysicsWorld::Impl::catchUpWithin(Vec3 lo, Vec3 hi) {
  linkPoses();
  placeGroupsBehind();
  const btVector3 blo = toBt(lo), bhi = toBt(hi);
  bool reshaped = false;
  for (BoneGroup& g : boneGroups) {
    if (!g.behind) continue;
    if (g.poses->attached()) {
      if (!sphereMeetsBox(g.centre, g.radius, blo, bhi) && !boxesMeet(g.boxMin, g.boxMax, blo, bhi)) continue;
    }
    reshaped |= poseGroup(g);
  }
  if (reshaped) ensureFresh();
}

void PhysicsWorld::Impl::catchUpGroupOf(const BodyState* bs) {
  if (!bs) return;
  // Sorted afresh first: a group lists only bodies still in the world.
  linkPoses();
  if (bs->boneGroup < 0) return;
  BoneGroup& g = boneGroups[static_cast<std::size_t>(bs->boneGroup)];
  if (g.behind) poseGroup(g);
}

}  // namespace gs
