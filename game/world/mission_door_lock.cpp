// The doors' lock at mission start.
#include "game/world/mission_door_lock.h"

#include "engine/core/prefs.h"
#include "game/progress/preference_keys.h"

namespace gs {

namespace {
constexpr int kRescueMission = 3;  // its person waits behind a simple door
}

int doorKeyAtMissionStart(int missionNo) { return missionNo == kRescueMission ? 1 : 0; }

int LockDoorsAtMissionStart(int missionNo) {
  int value = doorKeyAtMissionStart(missionNo);
  PlayerPrefs::SetInt(prefkey::kDoor, value);
  return value;
}

}  // namespace gs
