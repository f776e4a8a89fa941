// RotateGameobject: turns its object about the world's vertical axis every
// frame, `speed` degrees a second (a fan, a warning beacon). Paused with
// the game.
//
// Scene data: {"type": "RotateGameobject", "speed": 10}
//
// Depends on: core.
#pragma once

#include "engine/core/description.h"

namespace gs {

class RotateGameobject : public Component {
  GS_COMPONENT(RotateGameobject, Component)

 public:
  static void describe(Describe<RotateGameobject>& d);

  int speed = 10;  // degrees per second; negative turns the other way

  void frameUpdate() override;
};

}  // namespace gs
