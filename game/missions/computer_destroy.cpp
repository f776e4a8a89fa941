// ComputerDestroy: the computer whose screen dies once.
#include "game/missions/computer_destroy.h"

#include "engine/core/tween.h"
#include "engine/core/world.h"
#include "engine/render/mesh_renderer.h"
#include "engine/services/minimap.h"
#include "game/missions/gp_flags.h"
#include "game/progress/player_pref.h"

namespace gs {

// Plays a one-time shutdown: FireAtComputer counts the task, then leaves the rest to a tween and a
// delayed call. These reach Flicker, ScreenOff and RemoveIcon by the names registered in describe,
// so a renamed operation must change in both places.
GS_REGISTER_COMPONENT(ComputerDestroy)

void ComputerDestroy::describe(Describe<ComputerDestroy>& d) {
  d.field("Firecomplete", &ComputerDestroy::Firecomplete)
      .field("lcd", &ComputerDestroy::lcd)
      .field("MiniMap", &ComputerDestroy::MiniMap)
      .field("MMIcon", &ComputerDestroy::MMIcon)
      .op("FireAtComputer", &ComputerDestroy::FireAtComputer)
      .op("Flicker", &ComputerDestroy::Flicker)
      .op("ScreenOff", &ComputerDestroy::ScreenOff)
      .op("RemoveIcon", &ComputerDestroy::RemoveIcon);
}

void ComputerDestroy::FireAtComputer() {
  if (Firecomplete) return;
  ++PlayerPref::ExtraTask_achivement;
  SceneObject* gpObject = world().find("GP_Manager");
  // Without a GP_manager in the scene the screen stays as it is, but the task still counts and the
  // icon still goes.
  if (gpObject && gpObject->getComponent<GP_manager>())
    Tweens::value(gameObject(), 2.0f, 1.0f, 1.0f, {.onUpdate = "Flicker", .onComplete = "ScreenOff"});
  if (PlayerPref::is_apply_chang && MMIcon) {
    MMIcon->Hide();
    invoke("RemoveIcon", 1.0f);
  }
  Firecomplete = true;
}

void ComputerDestroy::Flicker(float) {
  // Each tween step flips the renderer and ignores the value. The last flip may leave it on, which
  // is why ScreenOff sets it off outright.
  if (MeshRenderer* screen = lcd ? lcd->getComponent<MeshRenderer>() : nullptr) screen->setEnabled(!screen->enabled());
}

void ComputerDestroy::ScreenOff() {
  if (MeshRenderer* screen = lcd ? lcd->getComponent<MeshRenderer>() : nullptr) screen->setEnabled(false);
}

void ComputerDestroy::RemoveIcon() {
  // Looked up again because a second has passed since the icon was hidden.
  if (MinimapItem* icon = MMIcon.get()) {
    icon->Remove();
    world().destroy(&icon->gameObject());
  }
}

}  // namespace gs
