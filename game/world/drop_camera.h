// DropCamera: the keyboard player set-up's death. Once its Health is at 0
// or below, the hands in use are hidden and the camera falls: its collider
// turns solid and its rigid body drops under gravity, so the view tumbles
// to the ground and stays there.
//
// Scene data: {"type": "DropCamera", "rbCamera": "<Rigidbody>", "colliderCamera": "<Collider>",
//   "playerHealth": "<Health>", "playerCurrentGun": "<ChangingGun>"}
//
// Depends on: core, physics (rigid body, collider), player/health.h, weapons/changing_gun.h.
#pragma once

#include "engine/core/description.h"

namespace gs {

class ChangingGun;
class Collider;
class Health;
class Rigidbody;

class DropCamera : public Component {
  GS_COMPONENT(DropCamera, Component)

 public:
  static void describe(Describe<DropCamera>& d);

  Ref<Rigidbody> rbCamera;
  Ref<Collider> colliderCamera;
  Ref<Health> playerHealth;
  Ref<ChangingGun> playerCurrentGun;

  void frameUpdate() override;
};

}  // namespace gs
