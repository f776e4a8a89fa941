// Placing a screenshot's crowd ahead of the player.
#include "tools/screenshots/crowd.h"

#include <cmath>

#include "engine/core/scene_loader.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/physics.h"
#include "game/player/fps_controller.h"

namespace gs {

std::string gatherCrowd(World& world, int count, float distance) {
  if (count < 1 || count > 40) return "a crowd is 1 to 40 zombies, not " + std::to_string(count);
  if (!(distance >= 2 && distance <= 40)) return "a crowd stands 2 to 40 m ahead";
  auto* fps = world.findObjectOfType<FPSController>();
  if (!fps) return "the scene has no player to gather a crowd before";
  Transform& player = fps->transform();
  // The player may just have been stood at a place: its spawn point says where.
  Vec3 eye = player.position();
  if (!fps->PlayerPossition.empty())
    if (Transform* at = fps->PlayerPossition.front().get()) eye = at->position();
  Vec3 ahead = player.forward();
  ahead.y = 0;
  ahead = ahead.sqrMagnitude() > 1e-6f ? ahead.normalized() : Vec3{0, 0, 1};
  Vec3 side = cross(Vec3::up(), ahead).normalized();
  Quat facing = Quat::lookRotation(-ahead);
  // Rows of up to five, a metre and a bit apart, each row staggered.
  for (int i = 0; i < count; ++i) {
    int row = i / 5, column = i % 5;
    float across = (static_cast<float>(column) - 2.0f + (row % 2) * 0.5f) * 1.1f;
    Vec3 at = eye + ahead * (distance + static_cast<float>(row) * 1.3f) + side * across;
    RaycastHit ground;
    if (Physics::raycast(at + Vec3{0, 3, 0}, {0, -1, 0}, ground, 10.0f, Physics::kDefaultRaycastLayers, Physics::Q::Ignore))
      at = ground.point;
    else
      at.y = eye.y - 0.95f;
    std::string error;
    if (!SceneLoader::instantiate(world, "zombie_walker", at, facing, nullptr, &error))
      return "the crowd's zombie cannot be made: " + error;
  }
  return "";
}

}  // namespace gs
