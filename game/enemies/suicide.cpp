// The suicide bomber.
#include "game/enemies/suicide.h"

#include "engine/anim/animator.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/sound/sound_player.h"
#include "game/enemies/enemy_health.h"
#include "game/missions/gp_flags.h"

namespace gs {

// Runs the bomber's short life from target lookup to blast. onStart fills the references the scene
// left empty, and frameUpdate then measures the distance, warns and finally calls blowUp. Once
// isDead is set, nothing here runs for that bomber again.
GS_REGISTER_COMPONENT(Suicide)

void Suicide::describe(Describe<Suicide>& d) {
  d.field("behavior", &Suicide::behavior)
      .field("Target", &Suicide::Target)
      .field("anim", &Suicide::anim)
      .field("is_suiciderNearbyShow", &Suicide::is_suiciderNearbyShow)
      .field("isDead", &Suicide::isDead)
      .field("playerDistance", &Suicide::playerDistance)
      .field("health", &Suicide::health)
      .field("warning", &Suicide::warning)
      .field("explosion", &Suicide::explosion);
}

void Suicide::onStart() {
  if (!Target)
    if (SceneObject* player = world().findWithTag("Player")) Target.reset(&player->transform());
  if (!anim) anim.reset(gameObject().getComponent<Animator>());
  if (!health) health.reset(gameObject().getComponent<EnemyHealth>());
}

void Suicide::frameUpdate() {
  if (isDead || !GP_manager::isGameStarted) return;
  // Tested before the distance, so a bomber shot dead 2 m from its target does not explode.
  // enemyAlive also reads isDead.
  if (const EnemyHealth* h = health.get(); h && h->health <= 0) {
    isDead = true;
    return;
  }
  Transform* target = Target.get();
  if (!target) return;
  playerDistance = distance(target->position(), transform().position());
  if (playerDistance < kWarnWithin) {
    if (Animator* a = anim.get(); a && a->layerCount() > 1) a->SetLayerWeight(1, kLeanWeight);
    // The flag is not cleared here, so leaving the 30 m and coming back gives no second beep.
    if (!is_suiciderNearbyShow) {
      is_suiciderNearbyShow = true;
      if (SoundPlayer* beep = warning.get()) beep->play();
    }
  }
  if (playerDistance < kBlowWithin) blowUp();
}

void Suicide::blowUp() {
  SceneObject* holder = world().find("GP_Manager");
  if (GP_manager* gp = holder ? holder->getComponent<GP_manager>() : nullptr) {
    gp->Timeover();
    isDead = true;
  }
  if (explosion) explosion.instantiate(transform().position(), transform().rotation());
  // Comes last because the blast takes its place from this transform; switching off the root hides
  // the whole hierarchy, not just this object.
  transform().root().gameObject().setActive(false);
}

}  // namespace gs
