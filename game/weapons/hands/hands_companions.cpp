// The hands' small companions: reload sound, show/hide, aiming overlay,
// idle variation and intro animations.
#include "game/weapons/hands/hands_companions.h"

#include <cmath>

#include "engine/anim/animator.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/sound/sound_player.h"
#include "game/weapons/hands/player_behavior_control.h"
#include "game/weapons/hands/player_behavior_listener.h"
#include "game/weapons/weapon_ammo.h"

namespace gs {

// Small components that watch the hands' animation or behaviour and answer with sounds,
// ammunition, visible objects or further animation. Reload sound and mesh hiding reach the
// animator and the ammunition through a PlayerBehaviorControl, the aiming overlay reads a
// PlayerBehaviorListener, and the idle and intro parts drive an Animator directly. Most of the
// watching is polled, so flags such as soundPlaed, Hide and Actived remember the last change and
// keep it from being repeated on the next step.
void BehaviorSound::describe(DescribeRecord<BehaviorSound>& d) {
  d.called("a behaviour sound")
      .field("SoundFromBehavior", &BehaviorSound::SoundFromBehavior)
      .field("Behavior", &BehaviorSound::Behavior);
}

void BehaviorAnimator::describe(DescribeRecord<BehaviorAnimator>& d) {
  d.called("a behaviour animation").field("AnimationName", &BehaviorAnimator::AnimationName);
}

// ---------------------------------------------------------------- PlayerPlaySound

void PlayerPlaySound::describe(Describe<PlayerPlaySound>& d) {
  using P = PlayerPlaySound;
  d.field("plBehaviorContr", &P::plBehaviorContr)
      .field("BhSound", &P::BhSound)
      .field("PartSysContr", &P::PartSysContr)
      .field("soundPlaed", &P::soundPlaed)
      .field("timerStart", &P::timerStart)
      .field("timer", &P::timer)
      .field("percentAnimation", &P::percentAnimation, Range{0, 1})
      .field("timeWait", &P::timeWait, Range::atLeast(0))
      .field("showMesh", &P::showMesh)
      .field("PatronMesh", &P::PatronMesh)
      .field("setVisual", &P::setVisual);
}

void PlayerPlaySound::onStart() {
  // A reference set in the scene data wins; the component on this object is only the fallback.
  if (!plBehaviorContr) plBehaviorContr.reset(gameObject().getComponent<PlayerBehaviorControl>());
}

void PlayerPlaySound::physicsStep() {
  PlayerBehaviorControl* control = plBehaviorContr.get();
  if (!control || !control->CurAnimator) return;
  AnimatorStateInfo state = control->CurAnimator->GetCurrentAnimatorStateInfo(0);
  float t = state.normalizedTime;
  float k = std::trunc(t);

  // The reload's first step: its sound, and the magazine goes in.
  for (const BehaviorSound& entry : BhSound) {
    // soundPlaed stays set through the reload, so the sound and the refill happen on the first
    // step that sees the state and not on those after it.
    if (!state.IsName(entry.Behavior.AnimationName) || soundPlaed) continue;
    timer = 0;
    if (SoundPlayer* sound = entry.SoundFromBehavior.get()) sound->play();
    soundPlaed = true;
    // PartSysContr serves here only as a switch: without it the sound plays but the ammunition is
    // not refilled.
    if (PartSysContr && control->Ammo) control->Ammo->RechargeGun();
    break;
  }
  // Near the cycle's end the next reload is armed, after a short wait.
  for (const BehaviorSound& entry : BhSound) {
    if (state.IsName(entry.Behavior.AnimationName) && t >= k + percentAnimation) {
      // Set back on each step spent in the tail of the cycle, so the wait runs from the last such
      // step. With percentAnimation 0.9 and t = 1.93, k is 1 and the tail began at 1.9.
      timer = 0;
      timerStart = true;
      break;
    }
  }
  if (soundPlaed && timerStart) {
    // Counts whatever state is playing now, so the wait can end after the reload animation has
    // been left.
    timer += Time::deltaTime();
    if (timer >= timeWait) {
      soundPlaed = false;
      timerStart = false;
    }
  }

  // Only the first BhSound entry moves the cartridge; the empty check protects the index.
  if (showMesh && !BhSound.empty() && state.IsName(BhSound[0].Behavior.AnimationName)) {
    SceneObject* cartridge = PatronMesh.get();
    // The cartridge shows from 0.3 to 0.9 of each cycle: in the second one it appears at t = 1.3
    // and goes at 1.9. setVisual limits setActive to one call per change.
    if (t >= k + 0.3f && t <= k + 0.9f && !setVisual) {
      if (cartridge) cartridge->setActive(true);
      setVisual = true;
    } else if (t >= k + 0.9f && setVisual) {
      if (cartridge) cartridge->setActive(false);
      setVisual = false;
    }
  }
}

// ---------------------------------------------------------------- ShowHideMesh

void ShowHideMesh::describe(Describe<ShowHideMesh>& d) {
  using S = ShowHideMesh;
  d.field("plBehaviorContr", &S::plBehaviorContr)
      .field("objectForHide", &S::objectForHide)
      .field("percentHide", &S::percentHide, Range{0, 1})
      .field("percentShow", &S::percentShow, Range{0, 1})
      .field("Hide", &S::Hide)
      .field("BhAnimator", &S::BhAnimator)
      .op("ShowHideObject", &S::ShowHideObject);
}

void ShowHideMesh::onCreated() {
  if (!plBehaviorContr) plBehaviorContr.reset(gameObject().getComponent<PlayerBehaviorControl>());
  if (PlayerBehaviorControl* control = plBehaviorContr.get()) {
    // The control's own references come first; where they are still empty, the components on the
    // control's object are taken instead.
    animator.reset(control->CurAnimator ? control->CurAnimator.get() : control->gameObject().getComponent<Animator>());
    Ammo.reset(control->Ammo ? control->Ammo.get() : control->gameObject().getComponent<WeaponAmmo>());
  }
}

void ShowHideMesh::setShown(bool shown) {
  for (const Ref<SceneObject>& o : objectForHide)
    if (SceneObject* obj = o.get()) obj->setActive(shown);
}

// Hide chooses which threshold is awaited. With percentShow 0.2 and percentHide 0.6, the objects
// vanish just past 0.6 and return just past 1.2, in the next cycle. percentShow must be below
// percentHide, or the window for showing is empty.
void ShowHideMesh::ShowHideObject() {
  if (!animator) return;
  AnimatorStateInfo state = animator->GetCurrentAnimatorStateInfo(0);
  float t = state.normalizedTime;
  float k = std::trunc(t);
  bool matched = false;
  for (const BehaviorAnimator& entry : BhAnimator) {
    if (!state.IsName(entry.AnimationName)) continue;
    matched = true;
    if (!Hide) {
      if (t > k + percentHide) {
        setShown(false);
        Hide = true;
      }
    } else if (t > k + percentShow && t < k + percentHide) {
      setShown(true);
      Hide = false;
    }
  }
  // Outside the listed states the objects are shown on every call while at least one bullet is
  // left; with none they stay as they are. Hide is not changed here.
  if (!matched && Ammo && Ammo->bulletCount >= 1) setShown(true);
}

// ---------------------------------------------------------------- AimingShowHide

void AimingShowHide::describe(Describe<AimingShowHide>& d) {
  d.field("plBehaviorListnr", &AimingShowHide::plBehaviorListnr)
      .field("Aiming", &AimingShowHide::Aiming)
      .field("Actived", &AimingShowHide::Actived);
}

void AimingShowHide::onStart() {
  if (!plBehaviorListnr) plBehaviorListnr.reset(gameObject().getComponentInParent<PlayerBehaviorListener>());
}

void AimingShowHide::physicsStep() {
  PlayerBehaviorListener* listener = plBehaviorListnr.get();
  if (!listener) return;
  PlayerBehavior b = listener->CurrentBehavior;
  bool aiming = b == PlayerBehavior::Aiming || b == PlayerBehavior::AimingShot || b == PlayerBehavior::AimingWalk;
  // Acts only when aiming begins or ends, so between those moments the overlay's active state is
  // left alone.
  if (aiming && !Actived) {
    if (Aiming) Aiming->setActive(true);
    Actived = true;
  } else if (!aiming && Actived) {
    if (Aiming) Aiming->setActive(false);
    Actived = false;
  }
}

// ---------------------------------------------------------------- PlayAnimationIdleOther

void PlayAnimationIdleOther::describe(Describe<PlayAnimationIdleOther>& d) {
  d.field("curAnimator", &PlayAnimationIdleOther::curAnimator)
      .field("timer", &PlayAnimationIdleOther::timer)
      .field("timerBettwen", &PlayAnimationIdleOther::timerBettwen, Range::atLeast(0));
}

void PlayAnimationIdleOther::onStart() {
  if (!curAnimator) curAnimator.reset(gameObject().getComponent<Animator>());
}

void PlayAnimationIdleOther::physicsStep() {
  Animator* animator = curAnimator.get();
  if (!animator) return;
  if (animator->GetCurrentAnimatorStateInfo(0).IsName("BaseLayer.Idle")) {
    timer += Time::deltaTime();
  } else {
    // Drops a request that was not used, so it cannot start the variation on a later return to
    // idle, and starts the wait again.
    animator->ResetTrigger("IdleOther");
    timer = 0;
  }
  // timer is not cleared here: the trigger is set again on each step until the animator leaves the
  // idle state.
  if (timer >= timerBettwen) animator->SetTrigger("IdleOther");
}

// ---------------------------------------------------------------- intro animations

void StartAnimaiotn::describe(Describe<StartAnimaiotn>& d) {
  d.field("anim", &StartAnimaiotn::anim)
      .field("anim_name", &StartAnimaiotn::anim_name)
      .field("Gun", &StartAnimaiotn::Gun)
      .op("gunshow", &StartAnimaiotn::gunshow);
}

void StartAnimaiotn::onStart() {
  if (anim) anim->Play(anim_name);
  if (Gun) {
    Gun->setActive(false);
    // The gun stays hidden for 32 seconds. The string is the name describe gives the op, so the
    // two must be changed together.
    invoke("gunshow", 32.0f);
  }
}

void StartAnimaiotn::gunshow() {
  if (Gun) Gun->setActive(true);
}

void StartAnimaton::describe(Describe<StartAnimaton>& d) {
  d.field("anim", &StartAnimaton::anim).field("AnimationNamme", &StartAnimaton::AnimationNamme);
}

void StartAnimaton::onStart() {
  // Falls back to this object's Animator, which StartAnimaiotn does not do.
  if (!anim) anim.reset(gameObject().getComponent<Animator>());
  if (anim) anim->Play(AnimationNamme);
}

GS_REGISTER_COMPONENT(PlayerPlaySound)
GS_REGISTER_COMPONENT(ShowHideMesh)
GS_REGISTER_COMPONENT(PlayerHideGranade)
GS_REGISTER_COMPONENT(AimingShowHide)
GS_REGISTER_COMPONENT(PlayAnimationIdleOther)
GS_REGISTER_COMPONENT(StartAnimaiotn)
GS_REGISTER_COMPONENT(StartAnimaton)

}  // namespace gs
