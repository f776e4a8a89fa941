// The lock of the simple doors from one mission to the next: the
// preference "door" (1 unlocks every DoorTrigger's door, 0 keeps them
// locked). It is stored, so a mission that did not write it would start
// with whatever the last mission played left. The mission run writes it
// first thing at every mission start: mission 3 (its rescue) starts with
// the doors open; every other mission starts with them locked, mission 1
// until its collectable is picked up.
//
// Depends on: core/prefs.h, progress/preference_keys.h.
#pragma once

namespace gs {

// The value "door" takes when the mission (MissionNo, 0-based) starts.
int doorKeyAtMissionStart(int missionNo);
// Writes it; returns what was written.
int LockDoorsAtMissionStart(int missionNo);

}  // namespace gs
