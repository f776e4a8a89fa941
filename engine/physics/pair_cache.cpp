// The pair cache whose entries know their pairs (see pair_cache.h).
#include "engine/physics/pair_cache.h"

#include <algorithm>

namespace gs::physics_detail {

namespace {

void unlink(PairedProxy& from, const PairedProxy* partner) {
  auto& list = from.partners;
  auto it = std::find(list.begin(), list.end(), partner);
  if (it == list.end()) return;
  *it = list.back();
  list.pop_back();
}

}  // namespace

btBroadphasePair* PairCache::addOverlappingPair(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) {
  const int before = getNumOverlappingPairs();
  btBroadphasePair* pair = btHashedOverlappingPairCache::addOverlappingPair(proxy0, proxy1);
  if (getNumOverlappingPairs() > before) {
    auto* a = static_cast<PairedProxy*>(proxy0);
    auto* b = static_cast<PairedProxy*>(proxy1);
    a->partners.push_back(b);
    b->partners.push_back(a);
  }
  return pair;
}

void* PairCache::removeOverlappingPair(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1, btDispatcher* dispatcher) {
  const int before = getNumOverlappingPairs();
  void* userData = btHashedOverlappingPairCache::removeOverlappingPair(proxy0, proxy1, dispatcher);
  if (getNumOverlappingPairs() < before) {
    auto* a = static_cast<PairedProxy*>(proxy0);
    auto* b = static_cast<PairedProxy*>(proxy1);
    unlink(*a, b);
    unlink(*b, a);
  }
  return userData;
}

std::vector<int> PairCache::pairIndicesOf(PairedProxy& proxy) {
  std::vector<int> indices;
  indices.reserve(proxy.partners.size());
  const btBroadphasePair* first = getOverlappingPairArrayPtr();
  for (PairedProxy* other : proxy.partners) {
    // The cache hashes a pair by its lower identity first.
    btBroadphaseProxy* lo = &proxy;
    btBroadphaseProxy* hi = other;
    if (lo->m_uniqueId > hi->m_uniqueId) std::swap(lo, hi);
    if (const btBroadphasePair* pair = findPair(lo, hi)) indices.push_back(static_cast<int>(pair - first));
  }
  std::sort(indices.begin(), indices.end());
  return indices;
}

void PairCache::cleanProxyFromPairs(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
  // Bullet's sweep frees them in the order of the array.
  btBroadphasePair* pairs = getOverlappingPairArrayPtr();
  for (int i : pairIndicesOf(*static_cast<PairedProxy*>(proxy))) cleanOverlappingPair(pairs[i], dispatcher);
}

void PairCache::removeOverlappingPairsContainingProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
  // Bullet's sweep walks the array up, and removing a pair moves the last
  // one into its place, where the sweep looks again. So it always removes
  // the proxy's pair that sits lowest, and when the pair moved down is one
  // of the proxy's, that is the next one, at the same place.
  std::vector<int> indices = pairIndicesOf(*static_cast<PairedProxy*>(proxy));
  std::size_t low = 0, high = indices.size();
  while (low < high) {
    const int at = indices[low];
    const int last = getNumOverlappingPairs() - 1;
    const btBroadphasePair& pair = getOverlappingPairArray()[at];
    btBroadphaseProxy* proxy0 = pair.m_pProxy0;
    btBroadphaseProxy* proxy1 = pair.m_pProxy1;
    removeOverlappingPair(proxy0, proxy1, dispatcher);
    if (at != last && indices[high - 1] == last) --high;  // that one now sits at `at`
    else ++low;
  }
}

}  // namespace gs::physics_detail
