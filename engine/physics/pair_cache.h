// Bullet's hashed pair cache, with each entry knowing its own pairs.
//
// Taking an object out of Bullet's world asks the pair cache twice for the
// object's pairs: once to free their contact algorithms, once to remove
// them. Bullet's cache answers by sweeping every pair of the world, so each
// scream that fades, each zombie that falls or goes, cost two passes over
// thousands of pairs. Here every entry lists its partners, and both requests
// visit only the object's own pairs, in the order Bullet's sweep would have
// met them, so the pair array, the order contact algorithms are freed in and
// hence the solver's order stay exactly as they were.
//
// Depends on: Bullet (btHashedOverlappingPairCache).
#pragma once

#include <btBulletCollisionCommon.h>

#include <vector>

namespace gs::physics_detail {

// A broadphase entry that the pair cache below keeps a partner list for.
// Every proxy handed to that cache must be one of these.
struct PairedProxy : btBroadphaseProxy {
  using btBroadphaseProxy::btBroadphaseProxy;
  std::vector<PairedProxy*> partners;  // the other side of each of its pairs, in no order
};

class PairCache final : public btHashedOverlappingPairCache {
 public:
  btBroadphasePair* addOverlappingPair(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) override;
  void* removeOverlappingPair(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1, btDispatcher* dispatcher) override;
  void cleanProxyFromPairs(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
  void removeOverlappingPairsContainingProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;

 private:
  // Where the proxy's pairs sit in the pair array now, lowest first.
  std::vector<int> pairIndicesOf(PairedProxy& proxy);
};

}  // namespace gs::physics_detail
