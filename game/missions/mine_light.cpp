// MineLight: a pulsing mine that warns the player.
#include "game/missions/mine_light.h"

#include "engine/core/tween.h"
#include "engine/core/world.h"
#include "engine/render/mesh_renderer.h"
#include "game/progress/player_pref.h"

namespace gs {

GS_REGISTER_COMPONENT(MineLight)

void MineLight::describe(Describe<MineLight>& d) {
  d.field("Target", &MineLight::Target)
      .op("Glow", &MineLight::Glow)
      .op("PulseUp", &MineLight::PulseUp)
      .op("PulseDown", &MineLight::PulseDown);
}

void MineLight::onStart() {
  rend.reset(gameObject().getComponent<MeshRenderer>());
  PulseUp();
  // The player's root goes by "Player" in this game's scenes.
  SceneObject* player = world().find("FPS Player");
  if (!player) player = world().findWithTag("Player");
  if (player) Target.reset(&player->transform());
  if (PlayerPref::is_apply_chang) Ob_GPmanaer.reset(world().find("GP_Manager"));
}

void MineLight::Glow(float power) {
  if (MeshRenderer* r = rend.get()) r->material().setFloat("_InnerColorPower", power);
}

// The pulse has no easing of its own: the tween's default applies.
void MineLight::PulseUp() {
  Tweens::value(gameObject(), 0.25f, 1.0f, kPulseSeconds, {.onUpdate = "Glow", .onComplete = "PulseDown"});
}

void MineLight::PulseDown() {
  Tweens::value(gameObject(), 1.0f, 0.25f, kPulseSeconds, {.onUpdate = "Glow", .onComplete = "PulseUp"});
}

void MineLight::frameUpdate() {
  Transform* player = Target.get();
  if (!player) return;
  playerDistance = distance(player->position(), transform().position());
  if (playerDistance <= kWarnDistance) PlayerPref::isMinesTextShow = true;
}

}  // namespace gs
