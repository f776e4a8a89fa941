// The game's say over when ads show.
#include "game/ads/ad_policy.h"

#include "engine/core/description.h"
#include "engine/core/world.h"
#include "engine/services/ad_service.h"
#include "game/progress/player_pref.h"

namespace gs {

// Tells from the scene's objects whether a mission is running, by looking for an active object
// with a GP_manager component, and gives the ad service two conditions built on that answer.
bool inMissionScene(World& world) {
  const ComponentType* manager = ComponentType::find("GP_manager");
  if (!manager) return false;
  bool found = false;
  world.forEachObject([&](SceneObject& o) {
    if (!found && o.activeInHierarchy() && o.getComponent(*manager)) found = true;
  });
  return found;
}

void installAdPolicy(World& world) {
  ads::AdService& service = world.system<ads::AdService>();
  // Both lambdas search the world again at each call, so a scene change needs no new installation.
  service.setPolicy([&world] { return !inMissionScene(world) || PlayerPref::IsGameOver; },
                    [&world] { return !inMissionScene(world); });
}

}  // namespace gs
