// A scripted enemy's death counted with the running mission, as a zombie's
// is: the gameplay manager on "GP_Manager" counts the kill and its two
// statistics, and the kill that reaches the mission's target raises the
// mission set-up's onTargetReached (the slow motion). A scene without a
// gameplay manager counts nothing.
//
// Depends on: core/world.h, missions (gp_flags.h, mission_setup.h),
// progress/player_pref.h.
#pragma once

namespace gs {

class World;

void reportEnemyKill(World& world);

}  // namespace gs
