// Keys of the keyboard player set-up's scenes:
//   ChangeOfDayAndNight  Insert makes it day: the sun (dirLight) on, turned
//                        to Euler (154, 2.33, 0), ambient and reflections
//                        at full; Home makes it night: the sun off, turned
//                        straight up (270, 0, 0), ambient and reflections 0.
//   SpotLightOnOff       L switches the spot light and clicks.
//   HoteKey              the "Reboot" button (F5) opens scene 0 afresh.
// Each key is read in the frame update, so a press in a frame that runs no
// physics step still counts.
//
// Scene data: {"type": "ChangeOfDayAndNight", "dirLight": "<Light>"} on the sun's
//   object; {"type": "SpotLightOnOff", "spotLight": "<Light>", "soundClick": "<SoundPlayer>"};
//   {"type": "HoteKey"}.
//
// Depends on: core, input, render (light, render settings), sound/sound_player.h.
#pragma once

#include "engine/core/description.h"

namespace gs {

class Light;
class SoundPlayer;

class ChangeOfDayAndNight : public Component {
  GS_COMPONENT(ChangeOfDayAndNight, Component)

 public:
  static void describe(Describe<ChangeOfDayAndNight>& d);

  Ref<Light> dirLight;

  void ChangeDayOrNight(bool day);
  void frameUpdate() override;
};

class SpotLightOnOff : public Component {
  GS_COMPONENT(SpotLightOnOff, Component)

 public:
  static void describe(Describe<SpotLightOnOff>& d);

  Ref<Light> spotLight;
  Ref<SoundPlayer> soundClick;

  void OnOffLight();
  void frameUpdate() override;
};

class HoteKey : public Component {
  GS_COMPONENT(HoteKey, Component)

 public:
  static void describe(Describe<HoteKey>& d) {}

  void frameUpdate() override;
};

}  // namespace gs
