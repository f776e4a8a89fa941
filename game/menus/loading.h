// Loading: the level-selection screen's way into a mission and back.
// A mission button calls LoadLevelTask(n), which writes the mission's
// number, task, name and kill target from the mission table into
// PlayerPref, then LoadLevel(n), which marks the mission as entered from
// the menus and opens it after the pre-mission ad (the ad manager's
// LevelPlayIntrestitial, behind the loading screen). A mission outside the
// table or the save's fourteen, a locked one, or a LoadLevel for another
// mission than the one prepared changes nothing (with a log line); a
// second press while the mission is opening is ignored.
//
// Scene data:
//   {"type": "Loading", "mm": "<LoadingScreenManager>", "admob": "<AdmobManager>",
//    "info": "<AllMissionInfo>"}   (each found in the scene when left out)
//
// Depends on engine/services (loading screen), ads (AdmobManager),
// missions (AllMissionInfo), progress (PlayerPref), level_selection.h.
#pragma once

#include "engine/core/description.h"

namespace gs {

class AdmobManager;
class AllMissionInfo;
class LoadingScreenManager;

class Loading : public Component {
  GS_COMPONENT(Loading, Component)

 public:
  static void describe(Describe<Loading>& d);

  Ref<LoadingScreenManager> mm;
  Ref<AdmobManager> admob;
  bool is_open_scene = false;
  Ref<AllMissionInfo> info;

  void loadLevelSelectionMenu();
  void LoadLevelTask(int task);
  void LoadLevel(int levelname);

  void onStart() override;

 private:
  // The mission LoadLevelTask last prepared, or -1.
  int prepared_ = -1;
};

}  // namespace gs
