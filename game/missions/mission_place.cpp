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
  // A place the scene has not made yet (one that comes later in its file)
  // is looked for again once the whole scene is there.
  unplaced_ = !place.empty() && !placeAt();
}

void MissionPlace::onStart() {
  if (unplaced_ && !placeAt())
    logs("MissionPlace: \"", gameObject().name(), "\" stands at \"", place, "\", which is not in this scene");
  unplaced_ = false;
}

bool MissionPlace::placeAt() {
  SceneObject* at = world().find(place);
  if (!at) return false;
  const Transform& p = at->transform();
  const Quat facing = Quat::euler(0, p.eulerAngles().y, 0);
  // The offset is in metres whatever the place's scale (spawn areas and mine fields scale to their size).
  transform().setPositionAndRotation(p.position() + facing * offset, facing);
  return true;
}

}  // namespace gs
