// Info: the first missions' information panel. newsd plays its music,
// slides its title and skip button in, shows the usual briefing
// (Missioninfosimple) after `skiptime` seconds and removes the panel a
// second later; skipinfo (the skip button) calls off the briefing's showing.
//
// Scene data:
//   {"type": "Info", "m_Canvas": "<Canvas>", "title": "infoTitle",
//    "skip": "infoSkip", "music": "<SoundPlayer>",
//    "Missioninfosimple": "briefingPanel", "skiptime": 15}
//
// Depends on: core, ui/canvas.h, sound/sound_player.h, services/ui_animation.h.
#pragma once

#include "engine/core/description.h"

namespace gs {

class Canvas;
class SoundPlayer;

class Info : public Component {
  GS_COMPONENT(Info, Component)

 public:
  static void describe(Describe<Info>& d);

  Ref<Canvas> m_Canvas;
  Ref<SceneObject> title;  // slid in with its children
  Ref<SceneObject> skip;   // slid in alone
  Ref<SoundPlayer> music;
  Ref<SceneObject> Missioninfosimple;
  int skiptime = 15;  // seconds of game time the panel shows before the briefing [>= 0]

  void newsd();
  void startotherinfo();
  void skipinfo();

  void onCreated() override;
  void onStart() override;
};

}  // namespace gs
