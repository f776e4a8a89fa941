// DoorTrigger: the volume in front of a simple door. When a character (a
// collider with a character controller) walks in and the mission has
// unlocked the doors (preference "door" is 1), it shows the open text,
// plays the door's sound and opens the door away from them; while the
// doors are locked it shows the locked text. Leaving hides the text shown.
// Nothing closes the door again.
//
// The trigger remembers which text it shows, so a key picked up while the
// character stands in the doorway swaps the locked text for the open one
// and opens the door there and then; the sound plays only when the door
// actually opens.
//
// Scene data: {"type": "DoorTrigger", "Door": "<Door>", "DoorLockedText": "<object>",
//   "DoorOpenText": "<object>", "DoorClip": "<SoundPlayer>"} beside a trigger collider.
//
// Depends on: core (preferences), physics (character controller),
// sound/sound_player.h, world/door.h, progress/preference_keys.h.
#pragma once

#include "engine/core/description.h"

namespace gs {

class CharacterController;
class Door;
class SoundPlayer;

class DoorTrigger : public Component {
  GS_COMPONENT(DoorTrigger, Component)

 public:
  static void describe(Describe<DoorTrigger>& d);

  Ref<gs::Door> Door;
  Ref<SceneObject> DoorLockedText;
  Ref<SceneObject> DoorOpenText;
  Ref<SoundPlayer> DoorClip;

  // Whether the mission has unlocked the doors.
  static bool doorsUnlocked();

  void triggerEnter(Collider& other) override;
  void triggerStay(Collider& other) override;
  void triggerLeave(Collider& other) override;

 private:
  enum class Shown { None, Locked, Open };
  static CharacterController* characterOf(Collider& other);
  void show(Shown text);
  void letIn(Collider& other);

  Shown shown_ = Shown::None;
};

}  // namespace gs
