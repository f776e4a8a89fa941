// Into a mission from level selection, and into level selection.
#include "game/menus/loading.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/services/loading_screen.h"
#include "game/ads/admob_manager.h"
#include "game/menus/level_selection.h"
#include "game/missions/all_mission_info.h"
#include "game/progress/player_pref.h"

namespace gs {

// Opens scenes from the menus, with a mission taking two calls in order. LoadLevelTask checks the
// choice, copies its table row into PlayerPref and remembers it in prepared_; LoadLevel goes ahead
// only for that same number. Scenes are loaded through the loading screen, or directly when there
// is none or it declines.
GS_REGISTER_COMPONENT(Loading)

namespace {
constexpr const char* kLevelSelectionScene = "SelectLevel";
constexpr const char* kMissionSceneName = "Environment";

void loadBehindScreen(LoadingScreenManager* screen, const char* scene) {
  if (screen && screen->LoadScene(scene)) return;
  World::current().loadScene(scene);
}
}  // namespace

void Loading::describe(Describe<Loading>& d) {
  d.field("mm", &Loading::mm)
      .field("admob", &Loading::admob)
      .field("is_open_scene", &Loading::is_open_scene)
      .field("info", &Loading::info)
      .op("loadLevelSelectionMenu", &Loading::loadLevelSelectionMenu)
      .op("LoadLevelTask", &Loading::LoadLevelTask)
      .op("LoadLevel", &Loading::LoadLevel);
}

void Loading::onStart() {
  if (!mm) mm.reset(world().findObjectOfType<LoadingScreenManager>());
  if (!admob) admob.reset(world().findObjectOfType<AdmobManager>());
  if (!info) info.reset(world().findObjectOfType<AllMissionInfo>());
  is_open_scene = false;
}

void Loading::loadLevelSelectionMenu() { loadBehindScreen(mm.get(), kLevelSelectionScene); }

void Loading::LoadLevelTask(int task) {
  // Cleared before the checks, so a refused choice cannot leave an earlier one open: after
  // preparing 2 and then asking for a locked 5, LoadLevel(2) is refused too.
  prepared_ = -1;
  AllMissionInfo* table = info.get();
  if (!table) {
    log("Loading: no AllMissionInfo in the scene; the mission cannot be chosen");
    return;
  }
  if (task < 0 || task >= table->missionCount()) {
    logs("Loading: there is no mission ", task, "; the table has ", table->missionCount());
    return;
  }
  if (!missionUnlocked(task)) {
    logs("Loading: mission ", task, " is locked; win the one before it first");
    return;
  }
  const auto i = static_cast<std::size_t>(task);
  PlayerPref::LevelNo = PlayerPref::MissionNo = task;
  PlayerPref::MissionTask = table->MissionTask[i];
  PlayerPref::MissionName = table->MissionName[i];
  PlayerPref::TotalEnemyToBeKilled = table->TotalKillInMission[i];
  // Set only after PlayerPref is completely filled, since LoadLevel takes it as proof of that.
  prepared_ = task;
}

void Loading::LoadLevel(int levelname) {
  if (is_open_scene) return;  // already on its way into a mission
  if (prepared_ < 0 || levelname != prepared_) {
    logs("Loading: mission ", levelname, " was not prepared (LoadLevelTask first); nothing opens");
    return;
  }
  PlayerPref::levelPlay = levelname;
  // Raised before the ad or the load begins, so a second press meanwhile returns at the top;
  // onStart lowers it again.
  is_open_scene = true;
  PlayerPref::IsComeFromMenu = true;
  world().setTimeScale(1.0f);
  // With an ad manager the opening is left to it; the load below serves only scenes without one.
  if (AdmobManager* ads = admob.get()) {
    ads->LevelPlayIntrestitial();
    return;
  }
  loadBehindScreen(mm.get(), kMissionSceneName);
}

}  // namespace gs
