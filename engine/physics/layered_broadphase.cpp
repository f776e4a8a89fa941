// The layered broadphase (see layered_broadphase.h).
#include "engine/physics/layered_broadphase.h"

#include <algorithm>

namespace gs::physics_detail {

// Finds overlapping pairs and ray or box candidates for Bullet, using bounding-box trees divided
// by layer and by whether a proxy is a seeker. Each proxy has an exact box and a roomier tree box;
// new pairs are sought only on creation or when the tree box is refitted, and
// calculateOverlappingPairs drops those that have parted. Per-tree counts of tags and compounds
// let searches skip whole trees. A proxy's role selects its tree and its counts, so it must stay
// unchanged from createProxy to destroyProxy.
struct LayeredBroadphase::Proxy final : PairedProxy {
  Proxy(const btVector3& lo, const btVector3& hi, void* user, int group, int mask)
      : PairedProxy(lo, hi, user, group, mask) {}
  btDbvtNode* leaf = nullptr;
  PairRole role;
};

namespace {

// Pairs a proxy with every leaf of a tree that its box overlaps.
struct PairWithLeaves final : btDbvt::ICollide {
  PairWithLeaves(btOverlappingPairCache& pairs, LayeredBroadphase::Proxy& proxy) : pairs(pairs), proxy(proxy) {}
  void Process(const btDbvtNode* leaf) override {
    auto* other = static_cast<LayeredBroadphase::Proxy*>(leaf->data);
    // The proxy is already in its tree when pairs are sought, so it can meet its own leaf.
    if (other == &proxy) return;
    // Cheaper than the pair cache's filter, with no look at either object.
    if (!tagsMayPair(proxy.role, other->role)) return;
    // The lower identity first, as Bullet's own broadphase hands them in.
    if (proxy.m_uniqueId < other->m_uniqueId) pairs.addOverlappingPair(&proxy, other);
    else pairs.addOverlappingPair(other, &proxy);
  }
  btOverlappingPairCache& pairs;
  LayeredBroadphase::Proxy& proxy;
};

struct RayVisitor final : btDbvt::ICollide {
  explicit RayVisitor(btBroadphaseRayCallback& callback) : callback(callback) {}
  void Process(const btDbvtNode* leaf) override { callback.process(static_cast<btBroadphaseProxy*>(leaf->data)); }
  btBroadphaseRayCallback& callback;
};

struct BoxVisitor final : btDbvt::ICollide {
  explicit BoxVisitor(btBroadphaseAabbCallback& callback) : callback(callback) {}
  void Process(const btDbvtNode* leaf) override { callback.process(static_cast<btBroadphaseProxy*>(leaf->data)); }
  btBroadphaseAabbCallback& callback;
};

}  // namespace

// Adds or removes one role's share, with by as 1 or -1. Each mask bit is set exactly while its
// counter is above zero, so the masks can be tested without looking at the counters.
void TreeTags::count(const PairRole& role, int by) {
  auto step = [by](std::array<std::uint32_t, 64>& counts, std::uint64_t& mask, std::uint64_t bits) {
    // bits & (bits - 1) clears the lowest set bit, so only set bits are visited: binary 1010 gives
    // bit 1, then bit 3.
    for (; bits; bits &= bits - 1) {
      int bit = __builtin_ctzll(bits);
      // Unsigned arithmetic wraps, so adding the converted -1 subtracts one.
      counts[bit] += static_cast<std::uint32_t>(by);
      if (counts[bit]) mask |= 1ull << bit;
      else mask &= ~(1ull << bit);
    }
  };
  step(tagged_, tags_, role.tagBits);
  // A role that names no tags is counted apart, as wanting everything.
  if (role.wantsTags) step(wanting_, wants_, role.wantsTags);
  else wantingAll_ += static_cast<std::uint32_t>(by);
}

LayeredBroadphase::LayeredBroadphase() = default;

// The world takes every object out before the broadphase goes.
LayeredBroadphase::~LayeredBroadphase() = default;

btBroadphaseProxy* LayeredBroadphase::createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int, void* userPtr,
                                                  int collisionFilterGroup, int collisionFilterMask, btDispatcher*) {
  auto* proxy = new Proxy(aabbMin, aabbMax, userPtr, collisionFilterGroup, collisionFilterMask);
  proxy->m_uniqueId = ++nextId_;
  // The role must be known before the insertion, since it selects the tree. findPairs comes last
  // because it needs the leaf.
  proxy->role = pairRoleOf(*static_cast<const btCollisionObject*>(userPtr));
  proxy->leaf = treeOf(proxy->role.layer, proxy->role.seeker).insert(btDbvtVolume::FromMM(aabbMin, aabbMax), proxy);
  // Counted before pairs are sought; destroyProxy undoes this through leave.
  enter(*proxy);
  findPairs(*proxy);
  return proxy;
}

void LayeredBroadphase::destroyProxy(btBroadphaseProxy* absProxy, btDispatcher* dispatcher) {
  auto* proxy = static_cast<Proxy*>(absProxy);
  treeOf(proxy->role.layer, proxy->role.seeker).remove(proxy->leaf);
  leave(*proxy);
  // The cached pairs point to the proxy, so they must go before it is deleted.
  pairs_.removeOverlappingPairsContainingProxy(proxy, dispatcher);
  delete proxy;
}

void LayeredBroadphase::setAabb(btBroadphaseProxy* absProxy, const btVector3& aabbMin, const btVector3& aabbMax,
                                btDispatcher*) {
  auto* proxy = static_cast<Proxy*>(absProxy);
  // Taken before the old corner is overwritten; its signs tell which way the object moved.
  const btVector3 delta = aabbMin - proxy->m_aabbMin;
  proxy->m_aabbMin = aabbMin;
  proxy->m_aabbMax = aabbMax;
  // The exact box above is updated regardless. While the tree box still fits, neither the tree nor
  // the pairs need work, which is the gain from its extra room.
  if (keepsTreeBox(proxy->leaf->volume, aabbMin, aabbMax)) return;
  const btVector3 size = aabbMax - aabbMin;
  const btVector3 slack = btVector3(kSlack, kSlack, kSlack) + size * kSlackShare;
  btDbvtVolume fitted = btDbvtVolume::FromMM(aabbMin, aabbMax);
  fitted.Expand(slack);
  // Extends the box on the leading side only, by a share of its size and not of its speed. An
  // object moving towards -x gets the room on its low x side.
  btVector3 ahead = size * (0.5f * kPrediction);
  for (int axis = 0; axis < 3; ++axis)
    if (delta[axis] < 0) ahead[axis] = -ahead[axis];
  fitted.SignedExpand(ahead);
  treeOf(proxy->role.layer, proxy->role.seeker).update(proxy->leaf, fitted);
  // Only adds pairs; those the new box has left are dropped in calculateOverlappingPairs.
  findPairs(*proxy);
}

bool LayeredBroadphase::keepsTreeBox(const btDbvtVolume& treeBox, const btVector3& lo, const btVector3& hi) {
  if (!treeBox.Contain(btDbvtVolume::FromMM(lo, hi))) return false;
  // Still inside: nothing to do unless the box is left far too large (the
  // object jumped or shrank).
  const btVector3 size = hi - lo;
  const btVector3 slack = btVector3(kSlack, kSlack, kSlack) + size * kSlackShare;
  const btVector3 extra = treeBox.Lengths() - size;
  // A fresh refit adds the slack on both sides plus half of size * kPrediction, which is half of
  // this room. An unchanged size therefore never triggers another refit straight away.
  const btVector3 room = size * kPrediction + slack * 4;
  return extra.x() <= room.x() && extra.y() <= room.y() && extra.z() <= room.z();
}

const btDbvtVolume& LayeredBroadphase::treeBoxOf(const btBroadphaseProxy* proxy) {
  return static_cast<const Proxy*>(proxy)->leaf->volume;
}

void LayeredBroadphase::enter(Proxy& proxy) {
  std::size_t tree = treeIndex(proxy.role.layer, proxy.role.seeker);
  if (proxy.role.compound) ++compounds_[tree];
  treeTags_[tree].add(proxy.role);
}

// Must mirror enter exactly; a count left behind would keep the tree from being skipped, and one
// too few would hide its proxies.
void LayeredBroadphase::leave(Proxy& proxy) {
  std::size_t tree = treeIndex(proxy.role.layer, proxy.role.seeker);
  if (proxy.role.compound) --compounds_[tree];
  treeTags_[tree].remove(proxy.role);
}

void LayeredBroadphase::findPairs(Proxy& proxy) {
  if (proxy.role.pairsWithNothing) return;
  PairWithLeaves pairing(pairs_, proxy);
  // The roomy tree box is used, so pairs exist before the exact boxes meet and last while both
  // objects stay inside their tree boxes.
  const btDbvtVolume& box = proxy.leaf->volume;
  auto pairIn = [&](int layer, bool seekers) {
    std::size_t i = treeIndex(layer, seekers);
    btDbvt& tree = trees_[i];
    // The tree's combined tags can rule out all of its leaves at once; PairWithLeaves still checks
    // each leaf it meets.
    if (tree.m_root && treeTags_[i].mayPairWith(proxy.role)) tree.collideTV(tree.m_root, box, pairing);
  };
  for (int layer = 0; layer < 32; ++layer) {
    if (!((proxy.role.collidesWith >> layer) & 1u)) continue;
    // Two proxies that are not seekers are never paired. With layers 0 and 2 in collidesWith, a
    // seeker searches up to four trees, another proxy up to two.
    pairIn(layer, true);
    if (proxy.role.seeker) pairIn(layer, false);
  }
}

void LayeredBroadphase::getAabb(btBroadphaseProxy* proxy, btVector3& aabbMin, btVector3& aabbMax) const {
  aabbMin = proxy->m_aabbMin;
  aabbMax = proxy->m_aabbMax;
}

void LayeredBroadphase::rayTest(const btVector3& rayFrom, const btVector3& rayTo, btBroadphaseRayCallback& rayCallback,
                                const btVector3& aabbMin, const btVector3& aabbMax) {
  RayVisitor visitor(rayCallback);
  for (btDbvt& tree : trees_) {
    if (!tree.m_root) continue;
    tree.rayTestInternal(tree.m_root, rayFrom, rayTo, rayCallback.m_rayDirectionInverse, rayCallback.m_signs,
                         rayCallback.m_lambda_max, aabbMin, aabbMax, rayStack_, visitor);
  }
}

void LayeredBroadphase::rayTestLayers(const btVector3& rayFrom, const btVector3& rayTo,
                                      btBroadphaseRayCallback& rayCallback, std::uint32_t layers) {
  RayVisitor visitor(rayCallback);
  // Zero offsets: the boxes are tested against the bare ray, without the extent of a swept shape.
  const btVector3 none(0, 0, 0);
  for (std::size_t i = 0; i < trees_.size(); ++i) {
    if (rayPassesBy(i, layers)) continue;
    btDbvt& tree = trees_[i];
    tree.rayTestInternal(tree.m_root, rayFrom, rayTo, rayCallback.m_rayDirectionInverse, rayCallback.m_signs,
                         rayCallback.m_lambda_max, none, none, rayStack_, visitor);
  }
}

bool LayeredBroadphase::rayPassesBy(std::size_t tree, std::uint32_t layers) const {
  if (!trees_[tree].m_root) return true;
  // Even indices hold the ordinary proxies of a layer and odd ones its seekers, so tree 7 holds
  // the seekers of layer 3.
  std::size_t layer = tree / 2;
  // A tree containing compounds is walked even when its layer is not asked for, and so are trees
  // beyond the 32 layers.
  return layer < 32 && !((layers >> layer) & 1u) && compounds_[tree] == 0;
}

// Visits the ordinary trees' boxes nearest first. reach is a reference read anew at each test, so
// a callback that shortens it on a hit prunes the rest of the walk.
void LayeredBroadphase::rayTestNearest(const btVector3& rayFrom, const btVector3& rayTo,
                                       btBroadphaseRayCallback& rayCallback, std::uint32_t layers,
                                       const btScalar& reach, btScalar pad) {
  RayVisitor visitor(rayCallback);
  const btVector3 none(0, 0, 0);
  const btVector3 grow(pad, pad, pad);
  const btVector3& inverse = rayCallback.m_rayDirectionInverse;
  const unsigned* signs = rayCallback.m_signs;
  // Where the ray enters a box grown by the pad, if it does so within reach.
  auto enters = [&](const btDbvtVolume& box, btScalar& enter) {
    const btVector3 lo = box.Mins() - grow, hi = box.Maxs() + grow;
    btScalar near = 0, far = reach;
    for (int axis = 0; axis < 3; ++axis) {
      // On each axis the ray enters through the low side, or the high side if it runs backwards.
      // From x = 0 along +x, a box from 2 to 3 with a pad of 0.5 is entered at 1.5 and left at
      // 3.5. The box is hit if the latest entry is not past the earliest exit.
      near = std::max(near, ((signs[axis] ? hi : lo)[axis] - rayFrom[axis]) * inverse[axis]);
      far = std::min(far, ((signs[axis] ? lo : hi)[axis] - rayFrom[axis]) * inverse[axis]);
    }
    enter = near;
    return near <= far;
  };
  for (std::size_t i = 0; i < trees_.size(); ++i) {
    if (rayPassesBy(i, layers)) continue;
    btDbvt& tree = trees_[i];
    const bool seekers = i % 2 == 1;
    if (seekers) {
      // Seeker trees are walked in plain tree order, without the nearest-first stack.
      tree.rayTestInternal(tree.m_root, rayFrom, rayTo, inverse, rayCallback.m_signs, rayCallback.m_lambda_max, none,
                           none, rayStack_, visitor);
      continue;
    }
    btScalar enter = 0;
    if (!enters(tree.m_root->volume, enter)) continue;
    // The stack is a member reused between calls, so the callback must not start another
    // rayTestNearest on this broadphase.
    nearestStack_.clear();
    nearestStack_.push_back({tree.m_root, enter});
    while (!nearestStack_.empty()) {
      NodeAhead at = nearestStack_.back();
      nearestStack_.pop_back();
      if (at.enter > reach) continue;  // the ray got shorter since
      if (at.node->isleaf()) {
        visitor.Process(at.node);
        continue;
      }
      NodeAhead a{at.node->childs[0], 0}, b{at.node->childs[1], 0};
      const bool hitsA = enters(a.node->volume, a.enter), hitsB = enters(b.node->volume, b.enter);
      // Visiting the nearer child first can spare the other: with entries at 2 and 6, a hit that
      // cuts reach to 4 makes the second be dropped when popped.
      if (hitsA && hitsB && b.enter < a.enter) std::swap(a, b);
      // The nearer one on top, so it is walked first.
      if (hitsA && hitsB) {
        nearestStack_.push_back(b);
        nearestStack_.push_back(a);
      } else if (hitsA) {
        nearestStack_.push_back(a);
      } else if (hitsB) {
        nearestStack_.push_back(b);
      }
    }
  }
}

void LayeredBroadphase::aabbTest(const btVector3& aabbMin, const btVector3& aabbMax, btBroadphaseAabbCallback& callback) {
  BoxVisitor visitor(callback);
  // Compared with the roomy tree boxes, so a proxy may be reported although its exact box lies
  // outside.
  const btDbvtVolume box = btDbvtVolume::FromMM(aabbMin, aabbMax);
  for (btDbvt& tree : trees_)
    if (tree.m_root) tree.collideTV(tree.m_root, box, visitor);
}

void LayeredBroadphase::calculateOverlappingPairs(btDispatcher* dispatcher) {
  // One small rebalancing pass per tree and call spreads the upkeep over many steps.
  for (btDbvt& tree : trees_)
    if (tree.m_root) tree.optimizeIncremental(1);
  // Pairs whose boxes no longer overlap go.
  struct StalePairs final : btOverlapCallback {
    bool processOverlap(btBroadphasePair& pair) override {
      // Must test the tree boxes, as findPairs does. With the exact boxes, a pair could be dropped
      // and not found again while both objects move within their tree boxes.
      return !Intersect(static_cast<const Proxy*>(pair.m_pProxy0)->leaf->volume,
                        static_cast<const Proxy*>(pair.m_pProxy1)->leaf->volume);
    }
  } stale;
  pairs_.processAllOverlappingPairs(&stale, dispatcher);
}

void LayeredBroadphase::getBroadphaseAabb(btVector3& aabbMin, btVector3& aabbMax) const {
  // The first root found is copied rather than merged, because all holds no meaningful box until
  // then.
  bool any = false;
  btDbvtVolume all;
  for (const btDbvt& tree : trees_) {
    if (!tree.m_root) continue;
    if (any) Merge(all, tree.m_root->volume, all);
    else all = tree.m_root->volume;
    any = true;
  }
  // With every tree empty the result is a box of no size at the origin.
  if (!any) all = btDbvtVolume::FromCR(btVector3(0, 0, 0), 0);
  aabbMin = all.Mins();
  aabbMax = all.Maxs();
}

}  // namespace gs::physics_detail
