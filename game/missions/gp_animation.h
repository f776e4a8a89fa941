// GP_animation: the mission-task banner on the "GP_Manager" object. Each
// TargetTaskTextShow shows the running mission's task (PlayerPref) for 10 s
// of game time; a second showing before then starts the 10 s afresh.
// ExtraTaskCompleteShow puts a met extra objective ("Diffuse Bomb  1/2")
// on the banner the same way.
//
// Scene data:
//   {"type": "GP_animation", "TargetTextObject": "taskBanner",
//    "m_Canvas": "<Canvas>", "TxtTargetTask": "<Text>"}
//
// Depends on: core, ui (canvas, text), services/ui_animation.h,
// progress/player_pref.h.
#pragma once

#include <string>

#include "engine/core/description.h"

namespace gs {

class Canvas;
class Text;

class GP_animation : public Component {
  GS_COMPONENT(GP_animation, Component)

 public:
  static void describe(Describe<GP_animation>& d);
  static constexpr float kShowSeconds = 10.0f;  // game seconds the banner stays

  Ref<SceneObject> TargetTextObject;
  Ref<Canvas> m_Canvas;
  Ref<Text> TxtTargetTask;

  void TargetTaskTextShow();
  void ExtraTaskCompleteShow(std::string message);

  void onCreated() override;

 private:
  void showBanner(std::string text);
  Routine hideLater();
  RoutineHandle hide_;
};

}  // namespace gs
