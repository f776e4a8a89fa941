// SniperZoom and SelectWeapon.
#include "game/weapons/scope.h"

#include <cmath>

#include "engine/anim/animator.h"
#include "engine/core/scene_object.h"
#include "engine/render/camera.h"
#include "engine/sound/sound_player.h"
#include "engine/ui/slider.h"

namespace gs {

// Drives the sniper scope's zoom and the sound of drawing a weapon. The scope resets its slider
// when enabled, then copies the slider to the camera each physics step. The draw sound polls the
// animator and uses a cycle counter to play once per cycle.
void SniperZoom::describe(Describe<SniperZoom>& d) {
  d.field("_Zoom", &SniperZoom::_Zoom).field("zom", &SniperZoom::zom).field("camSniper", &SniperZoom::camSniper);
}

void SniperZoom::onEnabled() {
  if (_Zoom) _Zoom->setValue(kStartZoom);
  if (zom) zom->setActive(true);
}

void SniperZoom::physicsStep() {
  if (_Zoom && camSniper) camSniper->fieldOfView = _Zoom->value();
}

void SniperZoom::onDisabled() {
  if (zom) zom->setActive(false);
}

void SelectWeapon::describe(Describe<SelectWeapon>& d) {
  d.field("plAnimator", &SelectWeapon::plAnimator)
      .field("sound", &SelectWeapon::sound)
      .field("AnimationName", &SelectWeapon::AnimationName)
      .field("iterator", &SelectWeapon::iterator);
}

void SelectWeapon::onStart() {
  if (!plAnimator) plAnimator.reset(gameObject().getComponent<Animator>());
}

void SelectWeapon::physicsStep() {
  if (!plAnimator) return;
  AnimatorStateInfo state = plAnimator->GetCurrentAnimatorStateInfo(0);
  // Outside the draw state the counter returns to 0, so the next draw sounds from its first cycle.
  if (!state.IsName(AnimationName)) {
    iterator = 0;
    return;
  }
  // The counter holds the cycle still to be sounded: at time 0.1 the whole part 0 matches, the
  // sound plays and the counter becomes 1, which stays silent until time 1.0.
  if (iterator == static_cast<int>(std::trunc(state.normalizedTime))) {
    ++iterator;
    if (sound) sound->play();
  }
}

GS_REGISTER_COMPONENT(SniperZoom)
GS_REGISTER_COMPONENT(SelectWeapon)

}  // namespace gs
