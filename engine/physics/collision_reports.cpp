// Collision reports: collisionEnter for new solid contacts with a dynamic
// body, with contact points, normals and impulses for each side, then the
// contacts that character controllers' moves made this step.
//
// Depends on: physics_internal.h, collision.h; core components' hooks.
#include <algorithm>
#include <utility>
#include <vector>

#include "engine/physics/physics_internal.h"

namespace gs {

using namespace physics_detail;

// Collects the listeners before it calls any, because a hook may add, remove or destroy components
// while the list is being walked. Each ref is therefore tested again just before its call, and a
// component added by a hook does not hear of this contact.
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

// Both objects that hear about a collider's contacts: its own, and its
// rigid body's when that is another object.
template <class Fn>
void forEachListener(Collider& c, const Fn& fn) {
  SceneObject& own = c.gameObject();
  Rigidbody* rb = c.attachedRigidbody();
  SceneObject* bodyObject = rb ? &rb->gameObject() : nullptr;
  fn(own);
  // Asked after fn(own), whose hooks may have destroyed the collider; the body's object then hears
  // nothing.
  if (bodyObject && bodyObject != &own && c.alive()) fn(*bodyObject);
}

}  // namespace

// Step phase 5: new solid contacts with a dynamic body, and the contacts of
// character controllers' moves.
void PhysicsWorld::Impl::reportCollisions() {
  struct Contact {
    Pair pair;
    const btPersistentManifold* manifold;
    // Whether the pair's a is the manifold's body 0. makePair may swap the two, and the normal's
    // sign depends on it.
    bool aIsBody0;
  };
  std::vector<Contact> contacts;
  const int n = dispatcher.getNumManifolds();
  for (int i = 0; i < n; ++i) {
    btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    // Bullet can keep a manifold while only the boxes overlap; without a point there are no
    // indices to find the colliders by.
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
  // Puts the manifolds of one pair side by side, so that duplicates collapse below, and leaves
  // current sorted for the next step's binary search.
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
    // solidPairs still holds the last step's pairs here, so a lasting contact is reported once;
    // one that parts for a step is reported anew.
    if (std::binary_search(solidPairs.begin(), solidPairs.end(), p)) continue;
    Report r{p, p.a, p.b, {}, {}};
    r.forA.collider = p.b;
    r.forA.rigidbody = p.b->attachedRigidbody();
    r.forB.collider = p.a;
    r.forB.rigidbody = p.a->attachedRigidbody();
    Vec3 va = velocityOf(p.a), vb = velocityOf(p.b);
    // With A moving at 3 m/s along x into a wall without a body, A is told -3 and B +3.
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
        // Sums the normal impulses only, without friction: points of 2 and 3 N·s under a resting A
        // give A 5 upwards and B 5 downwards.
        r.forA.impulse += towardsA * pt.getAppliedImpulse();
        r.forB.impulse -= towardsA * pt.getAppliedImpulse();
      }
    }
    reports.push_back(std::move(r));
  }
  // Replaced before any hook runs; from here on the reports hold their own copies and no manifold
  // is read, so hooks may change the world.
  solidPairs = std::move(current);

  for (Report& r : reports) {
    if (r.a && r.b) forEachListener(*r.a, [&](SceneObject& o) { deliverCollision(o, r.forA); });
    // Tested again because A's hooks may have destroyed either collider.
    if (r.a && r.b) forEachListener(*r.b, [&](SceneObject& o) { deliverCollision(o, r.forB); });
  }

  // Taken out first, so that moves made by the hooks below queue for the next report instead of
  // growing the list being walked.
  auto moves = std::move(controllerContacts);
  controllerContacts.clear();
  // Orders by controller, then by the other collider, with 0 for one that is gone; such entries
  // are skipped below.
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
    // Only the controller's object is told here, with zero separation and no impulse set, as a
    // sweep found the contact and not the solver.
    deliverCollision(m.controller->gameObject(), c);
  }
}

}  // namespace gs
