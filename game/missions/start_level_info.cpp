// StartLevel_info: the introduction a mission starts with.
#include "game/missions/start_level_info.h"

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "game/missions/gp_animation.h"
#include "game/missions/info.h"
#include "game/progress/player_pref.h"

namespace gs {

// Picks the mission's opening panels once, in onStart, from two values shared through PlayerPref:
// the menu mark and the mission number. Only the first missions' branch has a second step, a
// delayed call to leveloneinfo that starts the Info panel. Empty references and absent components
// are passed over.
GS_REGISTER_COMPONENT(StartLevel_info)

namespace {
void show(const Ref<SceneObject>& o, bool shown) {
  if (SceneObject* obj = o.get()) obj->setActive(shown);
}
}  // namespace

void StartLevel_info::describe(Describe<StartLevel_info>& d) {
  d.field("startLevel", &StartLevel_info::startLevel)
      .field("Level_One_info", &StartLevel_info::Level_One_info)
      .field("other_level_info", &StartLevel_info::other_level_info)
      .op("leveloneinfo", &StartLevel_info::leveloneinfo);
}

void StartLevel_info::showTaskBanner() {
  if (SceneObject* manager = world().find("GP_Manager"))
    if (GP_animation* banner = manager->getComponent<GP_animation>()) banner->TargetTaskTextShow();
}

// From the menus, MissionNo 1 gets the banner and the Info panel, while 2 gets only the briefing;
// there Typewriter::delayf can raise the banner later.
void StartLevel_info::onStart() {
  if (PlayerPref::IsComeFromMenu) {
    if (PlayerPref::MissionNo == 0 || PlayerPref::MissionNo == 1) {
      showTaskBanner();
      show(Level_One_info, true);
      show(other_level_info, false);
      invoke("leveloneinfo", kInfoDelay);
    } else {
      show(other_level_info, true);
      show(Level_One_info, false);
    }
  } else {
    showTaskBanner();
    show(startLevel, false);
    show(Level_One_info, false);
    show(other_level_info, false);
  }
  // Cleared after the branches have read it, so the next start takes the replay path unless the
  // mark is set again.
  PlayerPref::IsComeFromMenu = false;
}

void StartLevel_info::leveloneinfo() {
  if (SceneObject* panel = Level_One_info.get())
    if (Info* info = panel->getComponent<Info>()) info->newsd();
}

}  // namespace gs
