// RotateGameobject: a steady turn about the vertical.
#include "game/world/rotate_gameobject.h"

#include "engine/core/world.h"

namespace gs {

// Turns the object a little each frame, scaled by the frame's length so the rate doesn't depend on
// the frame rate.
void RotateGameobject::describe(Describe<RotateGameobject>& d) { d.field("speed", &RotateGameobject::speed); }

void RotateGameobject::frameUpdate() {
  // Multiplying from the left keeps the turn about the world's vertical even when the object is
  // tilted.
  transform().setRotation(Quat::angleAxis(static_cast<float>(speed) * Time::deltaTime(), Vec3::up()) *
                          transform().rotation());
}

GS_REGISTER_COMPONENT(RotateGameobject)

}  // namespace gs
