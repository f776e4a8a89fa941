// Typewriter: types one line of the mission briefing into a label, letter by
// letter, with a typing sound: the mission's name, date or location from the
// mission table (AllMissionInfo, by PlayerPref::MissionNo), the start-up
// line, or a text of its own. Typewriters chain: each starts the next one as
// it types its last letter. delayf ends the briefing (the scene calls it):
// the task banner comes up and the briefing panel goes.
//
// Scene data:
//   {"type": "Typewriter", "IsName": true, "letterDelay": 0.02, "doStart": false,
//    "MissionDetailsTextField": "<Text>", "ads": "<SoundPlayer>",
//    "nextTypewriter": "<Typewriter>", "ObAllmissoninfo": "<AllMissionInfo>",
//    "info": "briefingPanel", "FlyingCamera": null}
//
// Depends on: core, ui/text.h, sound/sound_player.h, all_mission_info.h,
// gp_animation.h, progress/player_pref.h.
#pragma once

#include <string>

#include "engine/core/description.h"

namespace gs {

class AllMissionInfo;
class SoundPlayer;
class Text;

class Typewriter : public Component {
  GS_COMPONENT(Typewriter, Component)

 public:
  static void describe(Describe<Typewriter>& d);

  std::string textToWrite;        // typed when no flag below is set
  float letterDelay = 0.02f;      // seconds of game time after each letter [>= 0]
  int detailsTypingIndex = 0;     // texts this typewriter has finished
  Ref<Text> MissionDetailsTextField;
  Ref<SoundPlayer> ads;           // the typing sound
  bool doSkip = false;            // stops the typing where it is
  bool doStart = false;           // types as soon as it is created
  Ref<Typewriter> nextTypewriter; // may be empty
  Ref<SceneObject> info;          // hidden by delayf
  Ref<AllMissionInfo> ObAllmissoninfo;
  Ref<SceneObject> FlyingCamera;  // may be empty
  bool IsName = false;
  bool IsDate = false;
  bool IsLocation = false;
  bool IsInitialize = false;
  int a = 0;

  void StartTyping();
  void delayf();

  // The text a start would type, by the flags (first set flag wins).
  std::string chosenText() const;
  bool typing() const { return static_cast<bool>(typing_); }

  void onCreated() override;

 private:
  Routine typeText(std::string text);
  RoutineHandle typing_;
};

}  // namespace gs
