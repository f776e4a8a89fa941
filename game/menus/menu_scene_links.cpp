// The menus' scene-loading helpers.
#include "game/menus/menu_scene_links.h"

#include "engine/core/world.h"

namespace gs {

GS_REGISTER_COMPONENT(Menue)
GS_REGISTER_COMPONENT(MenuInstantiate)
GS_REGISTER_COMPONENT(levelMenu)

void Menue::describe(Describe<Menue>& d) {
  d.op("LoadDaily", &Menue::LoadDaily).op("LoadActive", &Menue::LoadActive).op("LoadTime", &Menue::LoadTime);
}

// World::loadScene refuses (and logs) a position outside the build list.
void Menue::LoadDaily() { world().loadScene(1); }
void Menue::LoadActive() { world().loadScene(2); }
void Menue::LoadTime() { world().loadScene(3); }

void MenuInstantiate::describe(Describe<MenuInstantiate>& d) { d.field("Menu", &MenuInstantiate::Menu); }

void MenuInstantiate::onStart() {
  if (!Menu.name.empty()) Menu.instantiate(Vec3{}, Quat{});
}

}  // namespace gs
