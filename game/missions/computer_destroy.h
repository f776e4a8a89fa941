// ComputerDestroy: the control-room computer. The first FireAtComputer
// counts an extra task, makes its screen flicker for a second and go dark,
// and takes its minimap icon away; later calls change nothing.
//
// Scene data:
//   {"type": "ComputerDestroy", "lcd": "computerScreen", "MMIcon": "computerIcon"}
//
// Depends on: core (tweens), render (mesh renderer), services/minimap.h,
// progress/player_pref.h, missions (gp_flags.h).
#pragma once

#include "engine/core/description.h"

namespace gs {

class MinimapItem;

class ComputerDestroy : public Component {
  GS_COMPONENT(ComputerDestroy, Component)

 public:
  static void describe(Describe<ComputerDestroy>& d);

  bool Firecomplete = false;
  Ref<SceneObject> lcd;      // the screen; its renderer flickers
  Ref<SceneObject> MiniMap;
  Ref<MinimapItem> MMIcon;

  void FireAtComputer();
  void Flicker(float t);
  void ScreenOff();
  void RemoveIcon();
};

}  // namespace gs
