// Standing the player at a named place for a screenshot.
#include "tools/screenshots/viewpoint.h"

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/physics.h"
#include "game/player/fps_controller.h"

namespace gs {

namespace {
// The player's root is the centre of its 1.8 m capsule.
constexpr float kRootAboveGround = 0.95f;
}  // namespace

std::string standPlayerAt(World& world, const std::string& place) {
  SceneObject* spot = world.find(place);
  if (!spot) return "the scene has no object named " + place + " to stand the player at";
  auto* fps = world.findObjectOfType<FPSController>();
  if (!fps) return "the scene has no player to stand at " + place;
  // Places name a spot on the ground, or (a start) the root's own height;
  // either way the player stands on what is below.
  Vec3 at = spot->transform().position();
  RaycastHit ground;
  if (Physics::raycast(at + Vec3{0, 2.0f, 0}, {0, -1, 0}, ground, 10.0f, Physics::kDefaultRaycastLayers,
                       Physics::Q::Ignore))
    at = ground.point;
  SceneObject& viewpoint = world.create("Screenshot Viewpoint");
  viewpoint.transform().setPosition(at + Vec3{0, kRootAboveGround, 0});
  fps->PlayerPossition = {Ref<Transform>(&viewpoint.transform())};
  fps->transform().setRotation(Quat::euler(0, spot->transform().eulerAngles().y, 0));
  return "";
}

}  // namespace gs
