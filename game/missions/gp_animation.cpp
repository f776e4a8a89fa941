// GP_animation: the mission-task banner.
#include "game/missions/gp_animation.h"

#include "engine/core/scene_object.h"
#include "engine/services/ui_animation.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "game/progress/player_pref.h"

namespace gs {

GS_REGISTER_COMPONENT(GP_animation)

void GP_animation::describe(Describe<GP_animation>& d) {
  d.field("TargetTextObject", &GP_animation::TargetTextObject)
      .field("m_Canvas", &GP_animation::m_Canvas)
      .field("TxtTargetTask", &GP_animation::TxtTargetTask)
      .op("TargetTaskTextShow", &GP_animation::TargetTaskTextShow)
      .op("ExtraTaskCompleteShow", &GP_animation::ExtraTaskCompleteShow);
}

void GP_animation::onCreated() {
  // The mission's panels are moved by their own code, not on their first showing.
  if (enabled()) UIAnimation::setAutoAnimation(false);
}

void GP_animation::TargetTaskTextShow() { showBanner(PlayerPref::MissionTask); }

void GP_animation::ExtraTaskCompleteShow(std::string message) { showBanner(std::move(message)); }

void GP_animation::showBanner(std::string text) {
  if (Text* label = TxtTargetTask.get()) label->setText(std::move(text));
  if (SceneObject* banner = TargetTextObject.get()) banner->setActive(true);
  // Only the latest showing decides when the banner goes.
  stopRoutine(hide_);
  hide_ = startRoutine(hideLater());
}

Routine GP_animation::hideLater() {
  co_await wait_seconds(kShowSeconds);
  if (SceneObject* banner = TargetTextObject.get()) banner->setActive(false);
  hide_ = {};
}

}  // namespace gs
