// Where the running mission's current objective wants the player: the place
// of the quest manager's current event; for a rescue, the hostage until it
// follows, then the safe spot; for a time bomb close by, the bomb itself,
// looked at while its defuse runs. None while the objectives are done (or
// the mission has none): then the kills are what is left.
//
// Depends on: game/missions (quest manager, quest location, hostage, time bomb).
#pragma once

#include "engine/core/math.h"

namespace gs::autoplay {

struct ObjectiveGoal {
  Vec3 walkTo;          // where to stand
  float arrive = 2.0f;  // metres from walkTo that count as there
  bool lookAt = false;  // whether to face `look` once there (a bomb)
  Vec3 look;
};

// The goal for a body at `from`, or false when there is none.
bool currentObjective(Vec3 from, ObjectiveGoal& goal);

}  // namespace gs::autoplay
