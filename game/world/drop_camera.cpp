// DropCamera: the keyboard player's death camera.
#include "game/world/drop_camera.h"

#include "engine/core/scene_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "game/player/health.h"
#include "game/weapons/changing_gun.h"

namespace gs {

// Turns the player's death into a falling camera by polling Health each frame. From the first
// frame at zero health or below, it hides the current hands and hands the camera over to physics,
// repeating this every frame while health stays there.
void DropCamera::describe(Describe<DropCamera>& d) {
  d.field("rbCamera", &DropCamera::rbCamera)
      .field("colliderCamera", &DropCamera::colliderCamera)
      .field("playerHealth", &DropCamera::playerHealth)
      .field("playerCurrentGun", &DropCamera::playerCurrentGun);
}

void DropCamera::frameUpdate() {
  Health* health = playerHealth.get();
  // Without a Health reference the camera never drops.
  if (!health || health->health > 0) return;
  if (ChangingGun* guns = playerCurrentGun.get())
    if (SceneObject* hands = guns->CurrentAnimator.gameObjForAnimator.get()) hands->setActive(false);
  if (Collider* c = colliderCamera.get()) c->setIsTrigger(false);
  if (Rigidbody* body = rbCamera.get()) {
    // Gravity does not move a kinematic body, so both settings have to change.
    body->setIsKinematic(false);
    body->setUseGravity(true);
  }
}

GS_REGISTER_COMPONENT(DropCamera)

}  // namespace gs
