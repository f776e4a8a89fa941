// Which pairs of Bullet objects matter: the traits an object takes when it
// goes into Bullet's world, the filter the broadphase and the narrowphase
// share, and the role an object plays in the layered broadphase.
//
// Depends on: physics_internal.h (the states behind Bullet's objects),
// core/hash.h for tag hashes.
#include <algorithm>
#include <bit>

#include "engine/core/hash.h"
#include "engine/physics/physics_internal.h"

namespace gs::physics_detail {

namespace {

// Layer 5 gives 1u << 5 = 32. The range check comes before the shift because shifting a 32-bit
// value by a negative count or by 32 and more is undefined.
std::uint32_t layerBitOf(int layer) { return layer >= 0 && layer <= 31 ? 1u << layer : 0u; }
std::uint32_t collidesWithOf(int layer, const ProjectSettings& settings) {
  return layer >= 0 && layer <= 31 ? settings.collides[static_cast<std::size_t>(layer)] : 0u;
}

// Reads the copy stored in the object's state, not the live component, so the traits must be
// filled in before the object is first filtered. Any user index other than kColliderObject is
// taken to mean a BodyState.
const PairTraits& traitsOf(const btCollisionObject* o) {
  if (o->getUserIndex() == kColliderObject) return static_cast<const ColliderState*>(o->getUserPointer())->traits;
  return static_cast<const BodyState*>(o->getUserPointer())->traits;
}

constexpr std::uint32_t kTriggerHooks = hook::kTriggerEnter | hook::kTriggerStay | hook::kTriggerLeave;

bool hasTriggerHook(const SceneObject& o) { return (o.componentHooks() & kTriggerHooks) != 0; }

bool hasTag(const std::vector<TagKey>& tags, const TagKey& tag) {
  return std::find(tags.begin(), tags.end(), tag) != tags.end();
}

// Whether a trigger with `filter`'s report tags wants a pair with `other`.
bool tagsAllow(const PairTraits& filter, const PairTraits& other) {
  if (!filter.collider || filter.collider->reportTags.empty()) return true;
  const std::vector<TagKey>& tags = filter.collider->reportTags;
  if (other.collider) return hasTag(tags, other.collider->pairedTag);
  // A compound is one Bullet object for all its merged colliders, so one child with a wanted tag
  // keeps the pair, even if its siblings carry other tags.
  for (const ColliderState* child : other.body->children)
    if (hasTag(tags, child->pairedTag)) return true;
  return false;
}

}  // namespace

bool colliderHears(const ColliderState& cs) {
  return hasTriggerHook(*cs.owner) || (cs.body && hasTriggerHook(*cs.body->owner));
}

bool bodyHears(const BodyState& bs) {
  if (hasTriggerHook(*bs.owner)) return true;
  return std::any_of(bs.children.begin(), bs.children.end(),
                     [](const ColliderState* c) { return hasTriggerHook(*c->owner); });
}

// `dynamic` keeps its default of false here, even for a collider with a body: only the body's own
// object answers for solid response. The result points into `cs` and its body, so it must not
// outlive them.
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
  // With no merged solid colliders the compound is empty, so the body is kept out of all pairs.
  t.degenerate = bs.children.empty();
  t.hears = bodyHears(bs);
  return t;
}

PairRole pairRoleOf(const btCollisionObject& object) {
  const PairTraits& t = traitsOf(&object);
  PairRole role;
  // What touches nothing waits in the out-of-range layer's tree, for queries.
  if (t.layerBit && !t.degenerate) role.layer = std::countr_zero(t.layerBit);
  role.collidesWith = t.collidesWith;
  // pairMatters accepts a pair only if one side is a trigger or dynamic, so two objects that are
  // neither need not look for each other.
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
  // Layer 3 has bit 8, so a mask of 10 (layers 1 and 3) lets it through. A layer out of range on
  // either side leaves a zero in this test and fails it.
  if (!(sb.layerBit & sa.collidesWith)) return false;
  if (sa.degenerate || sb.degenerate) return false;
  // The null check matters: two objects without a body would otherwise compare equal and never
  // pair.
  if (sa.body && sa.body == sb.body) return false;
  // Static geometry never enters a trigger; something with a body must move in.
  if (sa.trigger || sb.trigger)
    return (sa.moving || sb.moving) && (sa.hears || sb.hears) && tagsAllow(sa, sb) && tagsAllow(sb, sa);
  // Solid contacts matter only where a dynamic body responds.
  return sa.dynamic || sb.dynamic;
}

void TagKey::set(const std::string& tag) {
  // A fresh key has hash 0 and an empty name, so the name alone can't show that the hash was ever
  // computed.
  if (tag == name && hash != 0) return;
  name = tag;
  hash = static_cast<std::uint32_t>(stringToHash(tag));
}

// Both sides must agree: if a reports only one tag and b has no list, b's tag alone decides.
bool reportsWith(const ColliderState& a, const ColliderState& b) {
  return (a.reportTags.empty() || hasTag(a.reportTags, b.pairedTag)) &&
         (b.reportTags.empty() || hasTag(b.reportTags, a.pairedTag));
}

// With three children, index 2 gives the last one, while -1 or 3 falls back to the first. An
// object that is its own collider ignores the index.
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

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
  return pairMatters(static_cast<const btCollisionObject*>(p0->m_clientObject),
                     static_cast<const btCollisionObject*>(p1->m_clientObject));
}

}  // namespace gs::physics_detail
