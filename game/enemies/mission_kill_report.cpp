// Counting a scripted enemy's death with the mission.
#include "game/enemies/mission_kill_report.h"

#include "engine/core/world.h"
#include "game/missions/gp_flags.h"
#include "game/missions/mission_setup.h"
#include "game/progress/player_pref.h"

namespace gs {

// Finds the gameplay manager, lets it count the kill, and only then compares the count with the
// target. The test is for equality: with a target of 10, a count of 10 raises onTargetReached and
// 11 does not.
void reportEnemyKill(World& world) {
  SceneObject* holder = world.find("GP_Manager");
  GP_manager* gp = holder ? holder->getComponent<GP_manager>() : nullptr;
  if (!gp) return;
  gp->EnemyKillCounter();
  gp->SaveTotalEnemiesKillInAllMission();
  gp->SaveTotalEnemiesKillByWeapon();
  if (MissionSetup* setup = holder->getComponent<MissionSetup>())
    if (PlayerPref::ZombieKilled == PlayerPref::TotalEnemyToBeKilled) setup->onTargetReached.invoke();
}

}  // namespace gs
