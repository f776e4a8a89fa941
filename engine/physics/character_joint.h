// Ragdoll joints: a ball-and-socket link between a bone's rigid body and its
// parent bone's, with a twist range about `axis` and swing ranges about
// `swingAxis` and the axis at right angles to both.
//
// Scene data: "CharacterJoint": {"connectedBody": "<id of the parent bone>",
//   "anchor": [0, 0, 0], "axis": [1, 0, 0], "swingAxis": [0, 1, 0],
//   "lowTwistLimit": -20, "highTwistLimit": 70, "swing1Limit": 30,
//   "swing2Limit": 30}
// Limits are in degrees: twist [Limit: -180..180], swings [Limit: 0..180].
// The anchor and axes are in the local frame of this object.
//
// Depends on: rigidbody.h.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace gs {

class Rigidbody;
class PhysicsWorld;
namespace physics_detail {
struct JointState;
}

class CharacterJoint final : public Component {
  GS_COMPONENT(CharacterJoint, Component)

 public:
  ~CharacterJoint() override;
  static void describe(Describe<CharacterJoint>& d);

  // The parent bone; null pins this body to its place in the world.
  Ref<Rigidbody> connectedBody;
  Vec3 anchor{};
  Vec3 axis{1, 0, 0};
  Vec3 swingAxis{0, 1, 0};
  float lowTwistLimit = -20.0f;
  float highTwistLimit = 70.0f;
  float swing1Limit = 30.0f;
  float swing2Limit = 30.0f;

  // Re-reads the fields above (after changing them at run time).
  void refresh();

  void onEnabled() override;
  void onDisabled() override;

 private:
  friend class PhysicsWorld;
  physics_detail::JointState* state_ = nullptr;
};

}  // namespace gs
