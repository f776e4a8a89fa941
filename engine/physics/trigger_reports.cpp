// Trigger reports: the pairs touching this step (from the trigger pass and
// Bullet's manifolds against meshes) against those of the last one, as
// triggerEnter, triggerStay and triggerLeave to both sides, and the leave
// reports of a collider that goes away while touching.
//
// Depends on: physics_internal.h; core components' trigger hooks.
#include <algorithm>
#include <utility>
#include <vector>

#include "engine/physics/physics_internal.h"

namespace gs {

using namespace physics_detail;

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

}  // namespace

// Identities in an order-keeping unsigned form, the lower one first.
PhysicsWorld::Impl::Pair makePair(Collider* x, Collider* y) {
  if (y->id() < x->id()) std::swap(x, y);
  auto ordered = [](ObjectId id) { return static_cast<std::uint32_t>(id) ^ 0x80000000u; };
  return {(static_cast<std::uint64_t>(ordered(x->id())) << 32) | ordered(y->id()), x, y};
}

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

}  // namespace gs
