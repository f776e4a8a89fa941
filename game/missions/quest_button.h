// QuestButton: one row of the on-screen objective list, on the row
// template. It shows its event's name in bold over its description, and an
// icon for the event's status (waiting, current, done).
//
// Scene data (on the row template's root):
//   {"type": "QuestButton", "buttonComponent": "row", "icon": "rowIcon",
//    "eventName": "rowLabel", "currentImage": "quest_current",
//    "waitingImage": "quest_waiting", "doneImage": "quest_done"}
//
// Depends on: core, ui (raw image, text), render (textures), missions
// (questing.h).
#pragma once

#include "engine/core/description.h"
#include "engine/render/texture.h"
#include "game/missions/questing.h"

namespace gs {

class CompassController;
class RawImage;
class Text;

class QuestButton : public Component {
  GS_COMPONENT(QuestButton, Component)

 public:
  static void describe(Describe<QuestButton>& d);

  Ref<SceneObject> buttonComponent;  // the row itself, moved into the list
  Ref<RawImage> icon;
  Ref<Text> eventName;
  TexturePtr currentImage;
  TexturePtr waitingImage;
  TexturePtr doneImage;
  QuestEvent* thisEvent = nullptr;  // owned by the mission's graph, which outlives its rows
  Ref<CompassController> compassController;
  QuestEvent::EventStatus status = QuestEvent::EventStatus::WAITING;

  void Setup(QuestEvent* e, SceneObject* list);
  void UpdateButton(QuestEvent::EventStatus s);
  void ClickHandler();

 private:
  void show(const TexturePtr& image);
};

}  // namespace gs
