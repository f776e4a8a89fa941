// The process-wide flag of the mission objectives that the gameplay manager
// reads: whether killing the target number of zombies alone completes the
// running mission. It keeps its value from one mission to the next within
// a run (false at process start). The objective triggers expose it as their
// own (QuestLocation::ZombieKilledMission) by deriving from this record.
//
// Depends on: nothing.
#pragma once

namespace gs {

struct QuestFlags {
  inline static bool ZombieKilledMission = false;
};

}  // namespace gs
