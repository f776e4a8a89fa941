// MissionStartControl: from the introduction into the mission.
#include "game/missions/mission_start_control.h"

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "game/missions/typewriter.h"

namespace gs {

// Keeps the listed controls off during the introduction and releases them once. Each frame watches
// the briefing and the panels until one of them allows the start, and StartNow, whether called
// from there or as an op, does the whole handover. The started_ flag makes later calls and frames
// do nothing.
GS_REGISTER_COMPONENT(MissionStartControl)

void MissionStartControl::describe(Describe<MissionStartControl>& d) {
  d.field("intro", &MissionStartControl::intro)
      .field("panels", &MissionStartControl::panels)
      .field("briefing", &MissionStartControl::briefing)
      .field("holdSeconds", &MissionStartControl::holdSeconds)
      .field("heldUntilStart", &MissionStartControl::heldUntilStart)
      .field("onMissionStart", &MissionStartControl::onMissionStart)
      .op("StartNow", &MissionStartControl::StartNow);
}

bool MissionStartControl::panelShowing() const {
  for (const Ref<SceneObject>& p : panels)
    if (SceneObject* panel = p.get(); panel && panel->activeInHierarchy()) return true;
  return false;
}

void MissionStartControl::onStart() {
  // If StartNow has already run, switching the controls off here would leave them off, as it never
  // runs twice.
  if (started_) return;
  for (const Ref<Component>& c : heldUntilStart)
    if (Component* control = c.get()) control->setEnabled(false);
}

void MissionStartControl::frameUpdate() {
  if (started_) return;
  Typewriter* lastLine = briefing.get();
  // Once typing has reached this index only the timer decides, whatever the panels show. With
  // holdSeconds 2.5 and frames of 0.5 s, the fifth frame starts the mission.
  if (lastLine && lastLine->detailsTypingIndex > 0) {
    held_ += Time::deltaTime();
    if (held_ >= holdSeconds) StartNow();
    return;
  }
  if (!panelShowing()) StartNow();
}

void MissionStartControl::StartNow() {
  if (started_) return;
  // Set before anything is called, so a listener that calls StartNow again returns at once.
  started_ = true;
  // A briefing on screen hands over to the task banner.
  if (Typewriter* lastLine = briefing.get())
    if (SceneObject* panel = lastLine->info.get(); panel && panel->activeInHierarchy()) lastLine->delayf();
  if (SceneObject* all = intro.get()) all->setActive(false);
  for (const Ref<Component>& c : heldUntilStart)
    if (Component* control = c.get()) control->setEnabled(true);
  onMissionStart.invoke();
}

}  // namespace gs
