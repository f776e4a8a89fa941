// DoorTrigger: locked and open texts, the door's sound and its opening.
#include "game/world/door_trigger.h"

#include "engine/core/prefs.h"
#include "engine/core/scene_object.h"
#include "engine/physics/character_controller.h"
#include "engine/sound/sound_player.h"
#include "game/progress/preference_keys.h"
#include "game/world/door.h"

namespace gs {

// Opens a door for a character who enters the trigger, or shows why it stays shut. triggerEnter
// chooses between letIn and the locked text, triggerStay watches for the unlock while that text is
// up, and triggerLeave hides whatever is shown. All of them go through show, which keeps shown_ in
// step with the labels.
void DoorTrigger::describe(Describe<DoorTrigger>& d) {
  d.field("Door", &DoorTrigger::Door)
      .field("DoorLockedText", &DoorTrigger::DoorLockedText)
      .field("DoorOpenText", &DoorTrigger::DoorOpenText)
      .field("DoorClip", &DoorTrigger::DoorClip);
}

bool DoorTrigger::doorsUnlocked() { return PlayerPrefs::GetInt(prefkey::kDoor) == 1; }

CharacterController* DoorTrigger::characterOf(Collider& other) {
  // The collider may itself be the controller; otherwise one is looked for on its object.
  if (auto* controller = dynamic_cast<CharacterController*>(&other)) return controller;
  return other.gameObject().getComponent<CharacterController>();
}

void DoorTrigger::show(Shown text) {
  auto setShown = [](const Ref<SceneObject>& label, bool on) {
    if (SceneObject* o = label.get()) o->setActive(on);
  };
  // The old label goes off before the new one comes on, and empty label references are skipped.
  if (shown_ == Shown::Locked) setShown(DoorLockedText, false);
  if (shown_ == Shown::Open) setShown(DoorOpenText, false);
  shown_ = text;
  if (text == Shown::Locked) setShown(DoorLockedText, true);
  if (text == Shown::Open) setShown(DoorOpenText, true);
}

void DoorTrigger::letIn(Collider& other) {
  show(Shown::Open);
  gs::Door* door = Door.get();
  // Checked before the sound, because Open would silently ignore an open door and the clip would
  // play for nothing.
  if (!door || door->IsOpen) return;
  if (SoundPlayer* clip = DoorClip.get()) clip->play();
  door->Open(other.transform().position());
}

void DoorTrigger::triggerEnter(Collider& other) {
  if (!characterOf(other)) return;
  if (doorsUnlocked())
    letIn(other);
  else
    show(Shown::Locked);
}

void DoorTrigger::triggerStay(Collider& other) {
  // letIn moves shown_ to Open, so this succeeds once per locked visit and the preference is not
  // read on later steps.
  if (shown_ == Shown::Locked && characterOf(other) && doorsUnlocked()) letIn(other);
}

void DoorTrigger::triggerLeave(Collider& other) {
  if (characterOf(other)) show(Shown::None);
}

GS_REGISTER_COMPONENT(DoorTrigger)

}  // namespace gs
