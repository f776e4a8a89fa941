// GunControlBehavior: shots and second actions at fractions of the fire
// animation's cycle.
#include "game/weapons/gun_control_behavior.h"

#include <cmath>

#include "engine/anim/animator.h"
#include "engine/core/scene_object.h"
#include "engine/sound/sound_player.h"
#include "game/weapons/gun_control_system.h"
#include "game/weapons/particle_system_control.h"
#include "game/weapons/weapon_ammo.h"

namespace gs {

// Turns the playing time of fire animations into shots and second actions. Each frame PlaySound
// compares the state on layer 0 with the animList entries and splits its time into whole cycles
// and a fraction. Reaching an entry's first fraction leads to fire, which plays the sound and runs
// ExecuteAction. iteration and secondAction remember what has been done, so the many frames of one
// cycle do not repeat it.
void AnimationList::describe(DescribeRecord<AnimationList>& d) {
  d.called("a fire animation entry")
      .field("animationName", &AnimationList::animationName)
      .field("percentStart", &AnimationList::percentStart)
      .field("percentStartSecond", &AnimationList::percentStartSecond)
      .field("audioForAnimation", &AnimationList::audioForAnimation);
}

void GunControlBehavior::describe(Describe<GunControlBehavior>& d) {
  using G = GunControlBehavior;
  d.field("animList", &G::animList)
      .field("partSysContr", &G::partSysContr)
      .field("gunContrlSys", &G::gunContrlSys)
      .field("GunConrlSysEnable", &G::GunConrlSysEnable)
      .field("iteration", &G::iteration)
      .field("action", &G::action)
      .field("secondAction", &G::secondAction)
      .field("currentAnimation", &G::currentAnimation)
      .op("ExecuteAction", &G::ExecuteAction)
      .op("ExecuteSecondAction", &G::ExecuteSecondAction)
      .op("PlaySound", &G::PlaySound);
}

void GunControlBehavior::onStart() {
  animator.reset(gameObject().getComponent<Animator>());
  Ammo.reset(gameObject().getComponent<WeaponAmmo>());
}

void GunControlBehavior::ExecuteAction() {
  if (ParticleSystemControlBase* effects = partSysContr.get()) effects->PlayParticleSystem();
  if (GunConrlSysEnable && gunContrlSys) gunContrlSys->Shot = true;
  if (Ammo) Ammo->BulletCounter();
  // Each shot re-arms the second action, which PlaySound then runs at percentStartSecond.
  secondAction = false;
}

void GunControlBehavior::ExecuteSecondAction() {
  secondAction = true;
  if (ParticleSystemControlBase* effects = partSysContr.get()) effects->ParticleSystemAction();
}

void GunControlBehavior::fire(const AnimationList& entry) {
  if (SoundPlayer* sound = entry.audioForAnimation.get()) sound->play();
  ExecuteAction();
}

void GunControlBehavior::PlaySound() {
  action = false;
  Animator* anim = animator.get();
  if (anim) {
    AnimatorStateInfo state = anim->GetCurrentAnimatorStateInfo(0);
    for (const AnimationList& entry : animList) {
      // A default-made entry has an empty name and is passed over.
      if (entry.animationName.empty() || !state.IsName(entry.animationName)) continue;
      action = true;
      float t = state.normalizedTime;
      if (currentAnimation != entry.animationName) {
        iteration = 0;
        currentAnimation = entry.animationName;
        rearmOnRestart_ = false;
      } else if (!state.loop && rearmOnRestart_ && t < lastTime_) {
        // Time that drops after the 90 % mark means a new playback, for example from 0.95 to 0.02.
        iteration = 0;
        rearmOnRestart_ = false;
      }
      lastTime_ = t;
      int n = static_cast<int>(std::trunc(t));
      // With t = 1.15 and percentStart = 0.1, n is 1 and the threshold 1.1, so the shot of the
      // second cycle is due. Below the threshold the second action is held back as well.
      if (t < entry.percentStart + n) continue;
      // A looping state fires once in each cycle.
      if (state.loop && n >= 0 && iteration == n) {
        // Bars the rest of this cycle: after the shot at n = 1 the next one needs n = 2.
        iteration = n + 1;
        fire(entry);
      }
      if (t > entry.percentStartSecond + n && !secondAction) {
        secondAction = true;
        if (ParticleSystemControlBase* effects = partSysContr.get()) effects->ParticleSystemAction();
      }
      // A non-looping state fires once per playback.
      if (!state.loop && n == 0) {
        if (iteration >= 2 || iteration == 0) {
          iteration = 1;
          fire(entry);
        }
        if (t > 0.9f) rearmOnRestart_ = true;
      }
    }
  }
  // currentAnimation keeps its last name, so it is this reset that lets the same state fire again
  // when it returns after another state.
  if (!action) {
    iteration = 0;
    secondAction = false;
    rearmOnRestart_ = false;
  }
}

GS_REGISTER_COMPONENT(GunControlBehavior)

}  // namespace gs
