// QuestCollect: the collectable that opens the doors. In the last mission
// anything touching it brings up the helicopter-call speech; the player
// touching it sets the "door" preference to 1 (the doors open) and takes it.
//
// RadioCall: a radio message played the first time anything enters its
// trigger volume.
//
// Scene data:
//   {"type": "QuestCollect", "HeliCallSpeech": "heliSpeech"}
//   {"type": "RadioCall", "radiocall": "radioClip"}
//
// Depends on: core, physics (colliders), sound, core/prefs.h,
// progress (player_pref.h, preference_keys.h).
#pragma once

#include "engine/core/description.h"

namespace gs {

class SoundPlayer;

class QuestCollect : public Component {
  GS_COMPONENT(QuestCollect, Component)

 public:
  static void describe(Describe<QuestCollect>& d);

  Ref<SceneObject> HeliCallSpeech;

  void triggerEnter(Collider& other) override;
};

class RadioCall : public Component {
  GS_COMPONENT(RadioCall, Component)

 public:
  static void describe(Describe<RadioCall>& d);

  Ref<SoundPlayer> radiocall;
  bool isTriggerFirst = false;

  void triggerEnter(Collider& other) override;
};

}  // namespace gs
