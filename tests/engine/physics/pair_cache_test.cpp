// [Physics][Broadphase] The pair cache whose entries know their pairs leaves
// everything as Bullet's own cache does when an object goes: the same pairs
// in the same places of the pair array, and the contact algorithms freed in
// the same order, through adds, removals and sweeps drawn at random.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <random>
#include <utility>
#include <vector>

#include "engine/physics/pair_cache.h"

namespace gs::test {
namespace {

using physics_detail::PairCache;
using physics_detail::PairedProxy;
using Uids = std::pair<int, int>;

// A contact algorithm that does nothing; only its address matters.
struct Marker final : btCollisionAlgorithm {
  explicit Marker(const btCollisionAlgorithmConstructionInfo& info) : btCollisionAlgorithm(info) {}
  void processCollision(const btCollisionObjectWrapper*, const btCollisionObjectWrapper*, const btDispatcherInfo&,
                        btManifoldResult*) override {}
  btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                 btManifoldResult*) override {
    return 1;
  }
  void getAllContactManifolds(btManifoldArray&) override {}
};

// A dispatcher that notes which pair's algorithm is freed when.
struct NotingDispatcher final : btCollisionDispatcher {
  explicit NotingDispatcher(btCollisionConfiguration* config) : btCollisionDispatcher(config) {}
  ~NotingDispatcher() override {
    for (void* m : memory) ::operator delete(m);
  }
  void freeCollisionAlgorithm(void* ptr) override { freed.push_back(owners.at(ptr)); }
  btCollisionAlgorithm* markerFor(Uids uids) {
    void* mem = ::operator new(sizeof(Marker));
    memory.push_back(mem);
    btCollisionAlgorithmConstructionInfo info(this, 0);
    owners[mem] = uids;
    return new (mem) Marker(info);
  }
  std::map<void*, Uids> owners;
  std::vector<void*> memory;
  std::vector<Uids> freed;
};

// One cache with its proxies and dispatcher: Bullet's, or the game's.
template <class Cache, class Proxy>
struct Side {
  static constexpr int kProxies = 40;
  btDefaultCollisionConfiguration config;
  NotingDispatcher dispatcher{&config};
  Cache cache;
  std::vector<std::unique_ptr<Proxy>> proxies;

  Side() {
    for (int i = 0; i < kProxies; ++i) {
      proxies.push_back(std::make_unique<Proxy>(btVector3(0, 0, 0), btVector3(1, 1, 1), nullptr, 1, -1));
      proxies.back()->m_uniqueId = i + 1;
    }
  }
  ~Side() {
    for (auto& p : proxies) cache.removeOverlappingPairsContainingProxy(p.get(), nullptr);
  }
  void add(int a, int b) {
    btBroadphasePair* pair = cache.addOverlappingPair(proxies[a].get(), proxies[b].get());
    if (pair && !pair->m_algorithm)
      pair->m_algorithm = dispatcher.markerFor({pair->m_pProxy0->m_uniqueId, pair->m_pProxy1->m_uniqueId});
  }
  void remove(int a, int b) { cache.removeOverlappingPair(proxies[a].get(), proxies[b].get(), &dispatcher); }
  // A sweep that drops the pairs a rule picks, as a stale-pair pass does.
  void sweep(unsigned salt) {
    struct Drop final : btOverlapCallback {
      unsigned salt;
      bool processOverlap(btBroadphasePair& p) override {
        return ((p.m_pProxy0->m_uniqueId * 31 + p.m_pProxy1->m_uniqueId) ^ salt) % 5 == 0;
      }
    } drop;
    drop.salt = salt;
    cache.processAllOverlappingPairs(&drop, &dispatcher);
  }
  void takeOut(int a) {
    cache.cleanProxyFromPairs(proxies[a].get(), &dispatcher);
    cache.removeOverlappingPairsContainingProxy(proxies[a].get(), &dispatcher);
  }
  std::vector<Uids> pairs() {
    std::vector<Uids> out;
    const btBroadphasePair* p = cache.getOverlappingPairArrayPtr();
    for (int i = 0; i < cache.getNumOverlappingPairs(); ++i)
      out.emplace_back(p[i].m_pProxy0->m_uniqueId, p[i].m_pProxy1->m_uniqueId);
    return out;
  }
};

TEST(PairCache, ShouldLeaveThePairsAndTheirFreeingInBulletsOrderWhenAnObjectGoes) {
  Side<btHashedOverlappingPairCache, btBroadphaseProxy> bullet;
  Side<PairCache, PairedProxy> game;
  std::mt19937 rng(7);
  const int n = Side<PairCache, PairedProxy>::kProxies;
  std::uniform_int_distribution<int> pick(0, n - 1);
  std::size_t takenOut = 0, pairsGone = 0;
  for (int round = 0; round < 200; ++round) {
    // Busy objects: a few take many pairs, so that removals shuffle the array.
    for (int k = 0; k < 12; ++k) {
      int a = pick(rng) % 6, b = pick(rng);
      if (a == b) continue;
      bullet.add(a, b);
      game.add(a, b);
    }
    int a = pick(rng), b = pick(rng);
    bullet.remove(a, b);
    game.remove(a, b);
    if (round % 7 == 3) {
      bullet.sweep(static_cast<unsigned>(round));
      game.sweep(static_cast<unsigned>(round));
    }
    if (round % 3 == 0) {
      int gone = pick(rng) % 8;
      std::size_t before = bullet.pairs().size();
      bullet.takeOut(gone);
      game.takeOut(gone);
      pairsGone += before - bullet.pairs().size();
      ++takenOut;
    }
    ASSERT_EQ(game.pairs(), bullet.pairs()) << "round " << round;
    ASSERT_EQ(game.dispatcher.freed, bullet.dispatcher.freed) << "round " << round;
  }
  // The draw did shuffle: objects with pairs went, and many pairs with them.
  EXPECT_GT(takenOut, 50u);
  EXPECT_GT(pairsGone, 500u);
}

TEST(PairCache, ShouldForgetThePartnersOfPairsThatWent) {
  Side<PairCache, PairedProxy> game;
  game.add(0, 1);
  game.add(0, 2);
  game.add(2, 0);  // the same pair: no second entry
  EXPECT_EQ(game.proxies[0]->partners.size(), 2u);
  EXPECT_EQ(game.proxies[2]->partners.size(), 1u);
  game.remove(1, 0);
  game.remove(1, 0);  // gone already
  EXPECT_EQ(game.proxies[0]->partners, (std::vector<PairedProxy*>{game.proxies[2].get()}));
  EXPECT_TRUE(game.proxies[1]->partners.empty());
  game.takeOut(2);
  EXPECT_TRUE(game.proxies[0]->partners.empty());
  EXPECT_EQ(game.cache.getNumOverlappingPairs(), 0);
}

}  // namespace
}  // namespace gs::test
