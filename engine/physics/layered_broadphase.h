// The physics world's broadphase: Bullet's bounding-volume trees, one pair of
// trees per layer, so that an object moving in a crowd looks for new pairs
// only where a pair can matter.
//
// Each object goes into the tree of its layer and role. "Seekers" (triggers
// and dynamic bodies) can pair with anything their layer touches; every
// other object (level geometry, kinematic bodies such as a living zombie's
// limbs, character controllers) only with seekers, as two of them never make
// a report or a contact. So a moved seeker is tested against both trees of
// every layer it touches, any other moved object only against the seekers'
// trees of those layers. Which pairs are kept is still up to the pair cache's
// filter (PairFilter), and the narrowphase decides what touches.
//
// A moving object's box in its tree is a little larger than its shape and
// reaches ahead in the way it moves; while the shape stays inside, nothing
// is re-inserted or paired. Pairs whose boxes no longer overlap are dropped
// at every step's pair pass. Ray and box queries visit every tree, or only
// those that can hold what a layer mask lets through.
//
// Depends on: Bullet (btDbvt), engine/physics/pair_cache.h.
#pragma once

#include <btBulletCollisionCommon.h>

#include "engine/physics/pair_cache.h"

#include <array>
#include <cstdint>
#include <vector>

namespace gs::physics_detail {

// How an object takes part in pairing, read when it goes into the broadphase.
struct PairRole {
  int layer = 32;                 // 0..31; 32 for a layer out of range
  std::uint32_t collidesWith = 0; // the layers it touches, one bit each
  bool seeker = false;            // a trigger or a dynamic body
  bool pairsWithNothing = false;  // degenerate shapes touch nothing
  bool compound = false;          // a rigid body: its colliders may lie on any layer
  // Tags as bits of 64 (see tagBitOf): what the object is tagged (a body:
  // any of its colliders), and for a trigger that reports only some tags,
  // those (0 for one that reports all). Two objects pair only if each
  // wants a tag bit of the other or wants all; bits that meet prove nothing,
  // the pair cache's filter still decides.
  std::uint64_t tagBits = 0;
  std::uint64_t wantsTags = 0;
};

// The bit of 64 that stands for a tag, from its hash.
inline std::uint64_t tagBitOf(std::uint32_t tagHash) { return 1ull << ((tagHash ^ (tagHash >> 15) ^ (tagHash >> 27)) & 63u); }

// Whether the tags of two objects leave a pair between them possible.
inline bool tagsMayPair(const PairRole& a, const PairRole& b) {
  return (!a.wantsTags || (a.wantsTags & b.tagBits)) && (!b.wantsTags || (b.wantsTags & a.tagBits));
}
// What the entries of one tree carry and want of tags (see PairRole), as
// counts per tag bit: whether a new entry can pair with any of them at all
// is then two masks away, without a walk through the tree.
class TreeTags {
 public:
  void add(const PairRole& role) { count(role, 1); }
  void remove(const PairRole& role) { count(role, -1); }
  // False only when no entry's tags could pair with `role` (tagsMayPair).
  bool mayPairWith(const PairRole& role) const {
    return (!role.wantsTags || (role.wantsTags & tags_)) && (wantingAll_ > 0 || (wants_ & role.tagBits));
  }

 private:
  void count(const PairRole& role, int by);
  std::array<std::uint32_t, 64> tagged_{};   // entries with each tag bit
  std::array<std::uint32_t, 64> wanting_{};  // entries that want each tag bit
  std::uint32_t wantingAll_ = 0;             // entries that want every tag
  std::uint64_t tags_ = 0;                   // the bits with entries in tagged_
  std::uint64_t wants_ = 0;                  // the bits with entries in wanting_
};

// Provided by the physics world for the objects it puts in.
PairRole pairRoleOf(const btCollisionObject& object);

class LayeredBroadphase final : public btBroadphaseInterface {
 public:
  LayeredBroadphase();
  ~LayeredBroadphase() override;
  LayeredBroadphase(const LayeredBroadphase&) = delete;
  LayeredBroadphase& operator=(const LayeredBroadphase&) = delete;

  btBroadphaseProxy* createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType, void* userPtr,
                                 int collisionFilterGroup, int collisionFilterMask, btDispatcher* dispatcher) override;
  void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
  void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
               btDispatcher* dispatcher) override;
  void getAabb(btBroadphaseProxy* proxy, btVector3& aabbMin, btVector3& aabbMax) const override;
  void rayTest(const btVector3& rayFrom, const btVector3& rayTo, btBroadphaseRayCallback& rayCallback,
               const btVector3& aabbMin = btVector3(0, 0, 0), const btVector3& aabbMax = btVector3(0, 0, 0)) override;
  // A ray walk through the trees of the layers in `layers` only (with the
  // trees of rigid bodies, whose colliders may lie on any layer, and of
  // out-of-range layers), for a query whose mask lets nothing else through.
  // It trusts every object to sit in the tree of its current layer; ~0u
  // walks every tree, as rayTest does.
  void rayTestLayers(const btVector3& rayFrom, const btVector3& rayTo, btBroadphaseRayCallback& rayCallback,
                     std::uint32_t layers);
  // A ray walk for a query that wants the nearest hit and shortens the ray
  // as it finds hits: `reach` (metres along the ray, read again at every
  // box) and `pad` are the callback's. The trees of objects that only move
  // with their boxes (all but triggers and dynamic bodies: the solver may
  // move a dynamic body off the boxes Bullet took for it) are walked nearest
  // box first, skipping every box that, grown by `pad`, the ray enters
  // beyond `reach`: the objects in it lie inside it, so the callback would
  // have turned each of them away. The other trees are walked whole. The
  // layers are those of rayTestLayers; ~0u walks every tree.
  void rayTestNearest(const btVector3& rayFrom, const btVector3& rayTo, btBroadphaseRayCallback& rayCallback,
                      std::uint32_t layers, const btScalar& reach, btScalar pad);
  void aabbTest(const btVector3& aabbMin, const btVector3& aabbMax, btBroadphaseAabbCallback& callback) override;
  void calculateOverlappingPairs(btDispatcher* dispatcher) override;
  btOverlappingPairCache* getOverlappingPairCache() override { return &pairs_; }
  const btOverlappingPairCache* getOverlappingPairCache() const override { return &pairs_; }
  void getBroadphaseAabb(btVector3& aabbMin, btVector3& aabbMax) const override;
  void printStats() override {}

  // Room around a moving object's shape in its tree: kSlack metres
  // [0.02..0.5] plus kSlackShare of its size [0..0.2] on each side. Larger
  // boxes are re-inserted less often but overlap more; a zombie's 20 m
  // sensor sphere would otherwise look for pairs among the whole crowd every
  // few steps it walks sideways.
  static constexpr float kSlack = 0.3f;
  static constexpr float kSlackShare = 0.05f;
  // How far a moving box reaches ahead, as a share of its size [0..1].
  static constexpr float kPrediction = 0.25f;

  // An entry: Bullet's proxy with its leaf in a tree and its pairing role.
  struct Proxy;

  // Whether a moved shape's box [lo, hi] leaves a proxy's tree box as it is
  // (see setAabb): inside it, and the tree box not far too large for it.
  static bool keepsTreeBox(const btDbvtVolume& treeBox, const btVector3& lo, const btVector3& hi);
  // A proxy's box in its tree, for a caller that keeps a copy: while
  // keepsTreeBox holds, a move needs no visit to the broadphase.
  static const btDbvtVolume& treeBoxOf(const btBroadphaseProxy* proxy);

 private:
  static constexpr int kLayers = 33;  // 32 layers and one for out-of-range ones
  static std::size_t treeIndex(int layer, bool seeker) { return static_cast<std::size_t>(layer * 2 + (seeker ? 1 : 0)); }
  btDbvt& treeOf(int layer, bool seeker) { return trees_[treeIndex(layer, seeker)]; }
  // Whether a ray walk through `layers` (see rayTestLayers) can leave the
  // tree out: it is empty, or holds only colliders of another layer.
  bool rayPassesBy(std::size_t tree, std::uint32_t layers) const;
  // Adds the pairs of a proxy whose box was just inserted.
  void findPairs(Proxy& proxy);
  void enter(Proxy& proxy);
  void leave(Proxy& proxy);

  std::array<btDbvt, kLayers * 2> trees_;
  std::array<int, kLayers * 2> compounds_{};  // rigid bodies in each tree
  // The tag bits of each tree's entries: a zombie's hand, which reports
  // only the player, need not walk the trees of the crowd's triggers.
  std::array<TreeTags, kLayers * 2> treeTags_{};
  PairCache pairs_;
  btAlignedObjectArray<const btDbvtNode*> rayStack_;
  struct NodeAhead {
    const btDbvtNode* node;
    btScalar enter;  // where the ray enters its grown box
  };
  std::vector<NodeAhead> nearestStack_;
  int nextId_ = 0;
};

}  // namespace gs::physics_detail
