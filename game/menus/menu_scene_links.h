// Small scene-loading helpers of the menus:
//   Menue            LoadDaily, LoadActive, LoadTime open the scenes at build
//                    positions 1, 2 and 3 (a position the build list lacks
//                    is refused with a log line).
//   MenuInstantiate  makes one copy of its template `Menu` when it starts.
//   levelMenu        a marker the level menus carry; it does nothing.
//
// Scene data: {"type": "Menue"}, {"type": "MenuInstantiate", "Menu": "<template>"},
// {"type": "levelMenu"}.
//
// Depends on engine/core (world, templates).
#pragma once

#include "engine/core/description.h"
#include "engine/core/scene_loader.h"

namespace gs {

class Menue : public Component {
  GS_COMPONENT(Menue, Component)

 public:
  static void describe(Describe<Menue>& d);

  void LoadDaily();
  void LoadActive();
  void LoadTime();
};

class MenuInstantiate : public Component {
  GS_COMPONENT(MenuInstantiate, Component)

 public:
  static void describe(Describe<MenuInstantiate>& d);

  Template Menu;

  void onStart() override;
};

class levelMenu : public Component {
  GS_COMPONENT(levelMenu, Component)

 public:
  static void describe(Describe<levelMenu>&) {}
};

}  // namespace gs
