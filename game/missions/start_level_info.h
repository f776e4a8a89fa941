// StartLevel_info: decides at mission start which introduction the player
// sees. A mission entered from the menus shows the first missions'
// information panel (missions 0 and 1, with the task banner) or the usual
// briefing (the others); a replay or the next mission shows only the task
// banner. Either way the "entered from the menus" mark is used up.
//
// Scene data:
//   {"type": "StartLevel_info", "startLevel": "intro",
//    "Level_One_info": "firstMissionInfo", "other_level_info": "briefingPanel"}
//
// Depends on: core, info.h, gp_animation.h, progress/player_pref.h.
#pragma once

#include "engine/core/description.h"

namespace gs {

class StartLevel_info : public Component {
  GS_COMPONENT(StartLevel_info, Component)

 public:
  static void describe(Describe<StartLevel_info>& d);
  static constexpr float kInfoDelay = 0.05f;  // seconds before the information panel starts

  Ref<SceneObject> startLevel;        // the whole introduction
  Ref<SceneObject> Level_One_info;    // carries the Info panel
  Ref<SceneObject> other_level_info;  // the usual briefing

  void leveloneinfo();

  void onStart() override;

 private:
  void showTaskBanner();
};

}  // namespace gs
