// QuestButton: a row of the objective list.
#include "game/missions/quest_button.h"

#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/missions/compass.h"

namespace gs {

GS_REGISTER_COMPONENT(QuestButton)

void QuestButton::describe(Describe<QuestButton>& d) {
  d.field("buttonComponent", &QuestButton::buttonComponent)
      .field("icon", &QuestButton::icon)
      .field("eventName", &QuestButton::eventName)
      .field("currentImage", &QuestButton::currentImage)
      .field("waitingImage", &QuestButton::waitingImage)
      .field("doneImage", &QuestButton::doneImage)
      .field("compassController", &QuestButton::compassController)
      .op("ClickHandler", &QuestButton::ClickHandler);
}

void QuestButton::Setup(QuestEvent* e, SceneObject* list) {
  thisEvent = e;
  SceneObject* row = buttonComponent ? buttonComponent.get() : &gameObject();
  // The list lays its rows out; the row keeps the template's local layout.
  if (list) row->transform().setParent(&list->transform(), false);
  if (e) {
    if (Text* label = eventName.get()) label->setText("<b>" + e->name + "</b>\n" + e->description.value_or(""));
    status = e->status;
  }
  // Every row starts on the waiting icon; the first objective's row is
  // switched to current by the manager right after.
  show(waitingImage);
}

void QuestButton::UpdateButton(QuestEvent::EventStatus s) {
  status = s;
  switch (s) {
    case QuestEvent::EventStatus::WAITING: show(waitingImage); break;
    case QuestEvent::EventStatus::CURRENT: show(currentImage); break;
    case QuestEvent::EventStatus::DONE: show(doneImage); break;
  }
}

void QuestButton::ClickHandler() {}

void QuestButton::show(const TexturePtr& image) {
  if (RawImage* i = icon.get()) i->texture = image;
}

}  // namespace gs
