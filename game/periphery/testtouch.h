// testtouch: puts the saved touch sensitivity on the look pad ("Touchpad")
// when its scene starts, for scenes that start without the settings having
// been applied (a scene started on its own).
//
// Scene data: {"type": "testtouch"}
//
// Depends on engine/input, progress (GameController), menus (saved settings).
#pragma once

#include "engine/core/description.h"

namespace gs {

class testtouch : public Component {
  GS_COMPONENT(testtouch, Component)

 public:
  static void describe(Describe<testtouch>&) {}

  void onStart() override;
};

}  // namespace gs
