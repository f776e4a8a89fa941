// Ragdoll joint component (see character_joint.h).
#include "engine/physics/character_joint.h"

#include "engine/core/description.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace gs {

// Keeps a joint in the physics world for as long as its component is enabled. The limits and axes
// are plain public fields, so writing one notifies nobody; refresh() passes the new values on by
// taking the joint out and adding it again.
GS_REGISTER_COMPONENT(CharacterJoint)

CharacterJoint::~CharacterJoint() {
  // Covers a joint destroyed while still in the world. findSystem may give null, in which case
  // there is nothing to remove it from.
  if (state_)
    if (auto* w = gameObject().world().findSystem<PhysicsWorld>()) w->removeJoint(*this);
}

void CharacterJoint::describe(Describe<CharacterJoint>& d) {
  d.field("connectedBody", &CharacterJoint::connectedBody)
      .field("anchor", &CharacterJoint::anchor)
      .field("axis", &CharacterJoint::axis)
      .field("swingAxis", &CharacterJoint::swingAxis)
      .field("lowTwistLimit", &CharacterJoint::lowTwistLimit, Range{-180, 180})
      .field("highTwistLimit", &CharacterJoint::highTwistLimit, Range{-180, 180})
      .field("swing1Limit", &CharacterJoint::swing1Limit, Range{0, 180})
      .field("swing2Limit", &CharacterJoint::swing2Limit, Range{0, 180});
}

void CharacterJoint::onEnabled() { world().system<PhysicsWorld>().addJoint(*this); }

void CharacterJoint::onDisabled() {
  if (auto* w = world().findSystem<PhysicsWorld>()) w->removeJoint(*this);
}

void CharacterJoint::refresh() {
  // A joint outside the world needs no refresh, as onEnabled() adds it with whatever the fields
  // then hold.
  if (!state_) return;
  PhysicsWorld& w = world().system<PhysicsWorld>();
  w.removeJoint(*this);
  w.addJoint(*this);
}

}  // namespace gs
