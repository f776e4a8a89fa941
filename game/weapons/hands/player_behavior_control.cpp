// PlayerBehaviorControl: the wanted behaviour to controller triggers.
#include "game/weapons/hands/player_behavior_control.h"

#include <cmath>

#include "engine/anim/animator.h"
#include "engine/core/scene_object.h"
#include "game/weapons/hands/player_behavior_listener.h"
#include "game/weapons/weapon_ammo.h"

namespace gs {

void PlayerBehaviorControl::describe(Describe<PlayerBehaviorControl>& d) {
  using C = PlayerBehaviorControl;
  d.field("CurAnimator", &C::CurAnimator)
      .field("Ammo", &C::Ammo)
      .field("plrBehavior", &C::plrBehavior)
      .field("Triggers", &C::Triggers)
      .field("BlockedAnimation", &C::BlockedAnimation)
      .field("ChangeBehaviorBlock", &C::ChangeBehaviorBlock)
      .field("NameAnimationBlocking", &C::NameAnimationBlocking)
      .op("SetNewBehavior", &C::SetNewBehavior)
      .op("StopCurAnimation", &C::StopCurAnimation);
}

structTrigger PlayerBehaviorControl::noneRecord() {
  structTrigger r;
  r.TriggerName = "None";
  r.AnimationName = "None";
  r.Behavior = PlayerBehavior::None;
  return r;
}

void PlayerBehaviorControl::takeParts() {
  if (!CurAnimator) CurAnimator.reset(gameObject().getComponent<Animator>());
  if (!Ammo) Ammo.reset(gameObject().getComponent<WeaponAmmo>());
  if (!plrBehavior && transform().parent())
    plrBehavior.reset(transform().parent()->gameObject().getComponentInParent<PlayerBehaviorListener>());
}

void PlayerBehaviorControl::onCreated() { takeParts(); }

void PlayerBehaviorControl::onEnabled() {
  // A weapon taken out again draws from the start; the controller would
  // otherwise resume the put-away pose it was hidden in.
  Animator* animator = CurAnimator.get();
  if (!animator || !animator->controller() || animator->controller()->layers.empty()) return;
  const AnimatorLayerDef& base = animator->controller()->layers[0];
  if (base.states.empty()) return;
  for (const structTrigger& row : Triggers)
    if (!row.TriggerName.empty() && animator->HasParameter(row.TriggerName)) animator->ResetTrigger(row.TriggerName);
  animator->Play(base.states[base.defaultState].fullPathHash, 0, 0.0f);
}

void PlayerBehaviorControl::onStart() {
  takeParts();
  if (plrBehavior && Ammo) plrBehavior->SetAmmo(Ammo.get());
}

int PlayerBehaviorControl::bullets() const { return Ammo ? Ammo->bulletCount : 0; }

structTrigger PlayerBehaviorControl::GetCurrentBehavior() const {
  if (!CurAnimator) return noneRecord();
  AnimatorStateInfo state = CurAnimator->GetCurrentAnimatorStateInfo(0);
  for (auto it = Triggers.rbegin(); it != Triggers.rend(); ++it)
    if (!it->AnimationName.empty() && state.IsName(it->AnimationName)) return *it;
  return noneRecord();
}

structTrigger PlayerBehaviorControl::GetNextBehavior() const {
  if (!plrBehavior) return noneRecord();
  for (const structTrigger& row : Triggers)
    if (row.Behavior == plrBehavior->NextBehavior) return row;
  return noneRecord();
}

AnimatorStateInfo PlayerBehaviorControl::blockingState(const Animator& animator) const {
  // A shot or reload asked for last frame is still fading in: it blocks
  // from then on, or the movement behaviour asked for next (a step, a stop)
  // would cut it off before it starts and the shot would be lost.
  if (animator.IsInTransition(0)) {
    AnimatorStateInfo incoming = animator.GetNextAnimatorStateInfo(0);
    for (const std::string& name : BlockedAnimation)
      if (incoming.IsName(name)) return incoming;
  }
  return animator.GetCurrentAnimatorStateInfo(0);
}

void PlayerBehaviorControl::SetNewBehavior() {
  Animator* animator = CurAnimator.get();
  if (!animator) return;
  structTrigger cur = GetCurrentBehavior();
  structTrigger next = GetNextBehavior();
  AnimatorStateInfo state = blockingState(*animator);

  // A blocking animation holds until 80 % of its current cycle.
  bool matched = false;
  bool mayChange = true;
  if (!BlockedAnimation.empty()) {
    float t = state.normalizedTime;
    float k = std::trunc(t);
    for (const std::string& name : BlockedAnimation) {
      if (!state.IsName(name)) continue;
      matched = true;
      if (t < k + 0.9f) {
        ChangeBehaviorBlock = true;
        NameAnimationBlocking = name;
        break;
      }
      ChangeBehaviorBlock = false;
    }
    if (ChangeBehaviorBlock) {
      if (state.IsName(NameAnimationBlocking) && t > k + 0.8f) ChangeBehaviorBlock = false;
      else mayChange = false;
    }
  }

  if (mayChange && next.Behavior != PlayerBehavior::None && next.Behavior != cur.Behavior && plrBehavior &&
      plrBehavior->CurrentBehavior != PlayerBehavior::Hide) {
    // The newest request is the only one standing: a request still pending
    // (asked for while its pose was fading in, so never used) would fire
    // next and cut the new one off.
    if (cur.TriggerName != "None") animator->ResetTrigger(cur.TriggerName);
    for (const structTrigger& row : Triggers)
      if (row.TriggerName != next.TriggerName && row.TriggerName != "None" && !row.TriggerName.empty() &&
          animator->HasParameter(row.TriggerName))
        animator->ResetTrigger(row.TriggerName);
    plrBehavior->CurrentBehavior = next.Behavior;
    if (next.enableAmmo) {
      if (bullets() >= 1) animator->SetTrigger(next.TriggerName);
      else if (bullets() == 0) animator->SetTrigger("Idle");
    } else {
      animator->SetTrigger(next.TriggerName);
    }
  }

  if (!matched) ChangeBehaviorBlock = false;
}

void PlayerBehaviorControl::StopCurAnimation() {
  Animator* animator = CurAnimator.get();
  if (!animator || !Ammo) return;
  structTrigger cur = GetCurrentBehavior();
  AnimatorStateInfo state = animator->GetCurrentAnimatorStateInfo(0);
  if (cur.enableAmmo && state.IsName(cur.AnimationName) && Ammo->bulletCount == 0) {
    animator->ResetTrigger("Shot");
    animator->ResetTrigger("AimingShot");
    if (plrBehavior) plrBehavior->CurrentBehavior = PlayerBehavior::Idle;
  }
  if (cur.chargingLimit && Ammo->bulletCount == Ammo->maximalBulletGun) {
    animator->ResetTrigger("Recharge");
    if (plrBehavior) plrBehavior->CurrentBehavior = PlayerBehavior::Idle;
  }
}

void PlayerBehaviorControl::frameUpdate() {
  SetNewBehavior();
  StopCurAnimation();
}

GS_REGISTER_COMPONENT(PlayerBehaviorControl)

}  // namespace gs
