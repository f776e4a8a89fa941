// QuestCollect and RadioCall: the door key and the radio message.
#include "game/missions/quest_collect.h"

#include "engine/core/prefs.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/sound/sound_player.h"
#include "game/progress/player_pref.h"
#include "game/progress/preference_keys.h"

namespace gs {

// Two trigger components with lasting effects: one stores the door preference and removes its
// object, the other plays a clip once and remembers it in a flag.
GS_REGISTER_COMPONENT(QuestCollect)
GS_REGISTER_COMPONENT(RadioCall)

void QuestCollect::describe(Describe<QuestCollect>& d) { d.field("HeliCallSpeech", &QuestCollect::HeliCallSpeech); }

void QuestCollect::triggerEnter(Collider& other) {
  if (PlayerPref::MissionNo == 13)
    if (SceneObject* speech = HeliCallSpeech.get()) speech->setActive(true);
  if (other.gameObject().compareTag("Player")) {
    // QuestManager writes the same preference when it sets up missions 1 (to 0) and 3 (to 1).
    PlayerPrefs::SetInt(prefkey::kDoor, 1);
    world().destroy(&gameObject());
  }
}

void RadioCall::describe(Describe<RadioCall>& d) {
  d.field("radiocall", &RadioCall::radiocall).field("isTriggerFirst", &RadioCall::isTriggerFirst);
}

void RadioCall::triggerEnter(Collider&) {
  // Scene data can load the flag as true, which keeps the message silent from the start.
  if (isTriggerFirst) return;
  isTriggerFirst = true;
  if (SoundPlayer* clip = radiocall.get()) clip->play();
}

}  // namespace gs
