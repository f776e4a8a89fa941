// Brings the Bullet side up to date before a step or a query: bodies and
// joints marked dirty are rebuilt, and objects whose layer, tag or trigger
// hooks changed go into Bullet's world afresh so that they pair anew.
//
// Depends on: physics_internal.h (the building of colliders, bodies, joints).
#include <utility>

#include "engine/physics/physics_internal.h"

namespace gs {

using namespace physics_detail;

void PhysicsWorld::Impl::ensureFresh() {
  // A rebuilt body and a joint set up afresh take the poses of the bodies
  // involved: those of a bone group first catch up with their bones.
  for (std::size_t i = 0; i < dirtyBodies.size(); ++i) catchUpGroupOf(dirtyBodies[i]);
  if (jointsDirty)
    for (const auto& [j, js] : joints)
      if (js->dirty) {
        catchUpGroupOf(js->a);
        catchUpGroupOf(js->b);
      }
  if (!dirtyBodies.empty()) {
    auto pending = std::move(dirtyBodies);
    dirtyBodies.clear();
    for (BodyState* bs : pending)
      if (bs->dirty) rebuildBody(*bs);
    writeOrderDirty = true;
  }
  if (jointsDirty) {
    jointsDirty = false;
    for (JointState* js : jointsWhere([](const JointState& j) { return j.dirty; })) rebuildJoint(*js);
  }
}

void PhysicsWorld::Impl::syncObjectTraits() {
  std::uint64_t generation = owner.world().objectTraitsGeneration();
  if (generation == syncedTraitsGeneration) return;
  syncedTraitsGeneration = generation;
  // Objects that gained a trigger hook: their pairs matter now.
  for (ColliderState* cs : colliderList)
    if (cs->object && !cs->traits.hears && colliderHears(*cs)) {
      removeOwnObject(*cs);
      addOwnObject(*cs);
    }
  for (BodyState* bs : bodyList)
    if (bs->inWorld && !bs->dirty && !bs->traits.hears && bodyHears(*bs)) repairBody(*bs);
  // A new layer or tag pairs other things: the object goes in afresh.
  for (ColliderState* cs : colliderList) {
    bool retagged = cs->pairedTag.name != cs->owner->tag();
    if (retagged) tagHolderMayChange(*cs);
    if (!cs->object) {
      // A merged collider with a new tag: its body pairs afresh.
      if (retagged && cs->body && cs->body->inWorld && !cs->body->dirty) repairBody(*cs->body);
    } else if (retagged || cs->layer() != cs->pairedLayer) {
      removeOwnObject(*cs);
      addOwnObject(*cs);
    }
  }
  for (BodyState* bs : bodyList)
    if (bs->inWorld && !bs->dirty && bs->owner->layer() != bs->pairedLayer) repairBody(*bs);
}

}  // namespace gs
