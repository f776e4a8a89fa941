// KnockWithKnife: the blade's live window and its hits.
#include "game/weapons/knock_with_knife.h"

#include <cmath>

#include "engine/anim/animator.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "game/ai/ai_state_machine.h"
#include "game/ai/game_scene_manager.h"
#include "game/weapons/hands/player_behavior_control.h"

namespace gs {

// Turns a stab animation into blade hits. ActivateKnockKnife sets Activate from the animation
// state playing on layer 0, and triggerEnter deals damage only while that flag is set, so the flag
// is as fresh as the last ActivateKnockKnife call.
void KnockWithKnife::describe(Describe<KnockWithKnife>& d) {
  d.field("plBehavior", &KnockWithKnife::plBehavior)
      .field("Behavior", &KnockWithKnife::Behavior)
      .field("percent", &KnockWithKnife::percent, Range{0, 1})
      .field("Activate", &KnockWithKnife::Activate)
      .op("ActivateKnockKnife", &KnockWithKnife::ActivateKnockKnife);
}

void KnockWithKnife::onStart() {
  if (!plBehavior) plBehavior.reset(gameObject().getComponentInParent<PlayerBehaviorControl>());
}

void KnockWithKnife::ActivateKnockKnife() {
  PlayerBehaviorControl* control = plBehavior.get();
  if (!control || !control->CurAnimator) {
    Activate = false;
    return;
  }
  AnimatorStateInfo state = control->CurAnimator->GetCurrentAnimatorStateInfo(0);
  float t = state.normalizedTime;
  bool live = false;
  // Subtracting whole cycles makes each repeat of the stab live again: with percent 0.4, t = 2.3
  // is live (below 2.4) and t = 2.5 is not.
  for (const PlBehavior& stab : Behavior)
    if (!stab.AnimationName.empty() && state.IsName(stab.AnimationName) && t < percent + std::trunc(t)) live = true;
  Activate = live;
}

void KnockWithKnife::triggerEnter(Collider& other) {
  if (!Activate || other.gameObject().layer() != world().settings().layerNamed("AI Body Part")) return;
  Rigidbody* body = other.attachedRigidbody();
  GameSceneManager* registry = GameSceneManager::instance();
  // Zombies are looked up by rigidbody id, so a collider without a body cannot be matched to one
  // and is ignored.
  if (!body || !registry) return;
  if (AIStateMachine* zombie = registry->GetAIStateMachine(body->id()))
    zombie->TakeDamage(body->position(), transform().forward() * kPush, kDamage, body, 0);
}

GS_REGISTER_COMPONENT(KnockWithKnife)

}  // namespace gs
