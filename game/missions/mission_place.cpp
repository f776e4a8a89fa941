// MissionPlace: objectives and props at the town's places.
#include "game/missions/mission_place.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/progress/player_pref.h"

namespace gs {

GS_REGISTER_COMPONENT(MissionPlace)

void MissionPlace::describe(Describe<MissionPlace>& d) {
  d.field("place", &MissionPlace::place).field("offset", &MissionPlace::offset).field("missions", &MissionPlace::missions);
}

bool MissionPlace::inThisMission() const {
  return missions.empty() || std::find(missions.begin(), missions.end(), PlayerPref::MissionNo) != missions.end();
}

void MissionPlace::onCreated() {
  if (!inThisMission()) {
    gameObject().setActive(false);
    return;
  }
  if (place.empty()) return;
  SceneObject* at = world().find(place);
  if (!at) {
    logs("MissionPlace: \"", gameObject().name(), "\" stands at \"", place, "\", which is not in this scene");
    return;
  }
  const Transform& p = at->transform();
  const Quat facing = Quat::euler(0, p.eulerAngles().y, 0);
  // The offset is in metres whatever the place's scale (spawn areas and mine fields scale to their size).
  transform().setPositionAndRotation(p.position() + facing * offset, facing);
}

}  // namespace gs
