// ArenaGameOver: the Arena's end screen. Once the player has died and the
// game has stopped (as on any death, a few seconds after the fall), it
// shows its panel with how many zombies the horde lost; after
// `restartDelay` seconds of real time a press of "fire" or "jump" (or a tap
// on the panel's button, which calls "PlayAgain") starts the Arena afresh.
// Its hint names the button to a touch player, whose touches the panel takes.
//
// Scene data:
//   {"type": "ArenaGameOver", "panel": "<SceneObject>", "summary": "<Text>",
//    "hint": "<Text>", "horde": "<ArenaHorde>", "restartDelay": 2}
//
// Depends on: core, input, ui/text.h, missions/gp_flags.h, arena_horde.h.
#pragma once

#include "engine/core/description.h"

namespace gs {

class ArenaHorde;
class Text;

class ArenaGameOver final : public Component {
  GS_COMPONENT(ArenaGameOver, Component)

 public:
  static void describe(Describe<ArenaGameOver>& d);

  Ref<SceneObject> panel;
  Ref<Text> summary;
  Ref<Text> hint;
  Ref<ArenaHorde> horde;
  float restartDelay = 2.0f;  // seconds of real time before a press restarts [>= 0]

  bool shown() const { return shownAt_ >= 0; }
  void PlayAgain();

  void onStart() override;
  void frameUpdate() override;

 private:
  float shownAt_ = -1;  // unscaled time the panel came up; < 0 while hidden
  bool restarting_ = false;
};

}  // namespace gs
