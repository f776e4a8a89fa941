// Effects and sounds on an enemy's animation.
#include "game/enemies/enemy_timed_effects.h"

#include <cmath>

#include "engine/anim/animator.h"
#include "engine/core/scene_object.h"
#include "engine/render/particle_system.h"
#include "engine/sound/sound_player.h"
#include "game/enemies/enemy_health.h"

namespace gs {

// Both components poll layer 0 of an animator in the physics step and match the rows of a table to
// the playing state by name. The whole part of the normalized time gives the loop number n, and a
// row's marks are shifted by n before they are compared with the time. Remembered loop numbers (nI
// for effects, startedIn_ for sounds) keep a start from being repeated in the same loop. The
// effect side also watches the enemy's health and shuts itself off at death.
GS_REGISTER_COMPONENT(EnemyPlayPartEffect)
GS_REGISTER_COMPONENT(EnemyPlaySound)

namespace {
// Physics steps sample the animation at separate moments and seldom hit a mark exactly, so the
// start needs some width.
constexpr float kSoundWindow = 0.1f;  // of a loop, from percentStart
}

void EnemyPlayPartEffect::AnimationList::describe(DescribeRecord<AnimationList>& d) {
  d.called("an effect row")
      .field("animationName", &AnimationList::animationName)
      .field("percentStart", &AnimationList::percentStart)
      .field("percentStop", &AnimationList::percentStop)
      .field("partSys", &AnimationList::partSys);
}

void EnemyPlayPartEffect::describe(Describe<EnemyPlayPartEffect>& d) {
  d.field("animator", &EnemyPlayPartEffect::animator)
      .field("nI", &EnemyPlayPartEffect::nI)
      .field("EnmHealth", &EnemyPlayPartEffect::EnmHealth)
      .field("EnemyDeath", &EnemyPlayPartEffect::EnemyDeath)
      .field("animList", &EnemyPlayPartEffect::animList);
}

void EnemyPlayPartEffect::onStart() {
  if (!animator) animator.reset(gameObject().getComponent<Animator>());
  if (!EnmHealth) EnmHealth.reset(gameObject().getComponentInParent<EnemyHealth>());
}

void EnemyPlayPartEffect::physicsStep() {
  Animator* anim = animator.get();
  if (!EnemyDeath && anim && anim->layerCount() > 0) {
    AnimatorStateInfo state = anim->GetCurrentAnimatorStateInfo(0);
    for (AnimationList& row : animList)
      if (!row.animationName.empty() && state.IsName(row.animationName))
        timeEffect(row, state.normalizedTime, state.loop);
  }
  // The death check follows the rows, so an effect started earlier in this same step is stopped
  // here too. EnemyDeath then keeps both blocks from running again.
  EnemyHealth* h = EnmHealth.get();
  if (h && h->health <= 0 && !EnemyDeath) {
    EnemyDeath = true;
    for (AnimationList& row : animList)
      if (ParticleSystem* ps = row.partSys.get()) ps->Stop();
  }
}

void EnemyPlayPartEffect::timeEffect(AnimationList& row, float t, bool loops) {
  ParticleSystem* ps = row.partSys.get();
  int n = static_cast<int>(std::floor(t));
  if (!ps || n < 0 || t < row.percentStart + n) return;
  if (loops) {
    bool before = t < row.percentStop + n;
    // nI begins at 0, so a changed loop number cannot reveal the very first loop. There the
    // particle system itself is asked whether it is already playing.
    if (before && (n != nI || (n == 0 && !ps->isPlaying()))) {
      nI = n;
      ps->Play();
    }
    if (!before) ps->Stop();
    return;
  }
  // A state that does not loop gets its effect in the first pass only.
  if (n != 0) return;
  if (t < row.percentStop) ps->Play();
  else ps->Stop();
}

void EnemyPlaySound::AnimationList::describe(DescribeRecord<AnimationList>& d) {
  d.called("a sound row")
      .field("animationName", &AnimationList::animationName)
      .field("percentStart", &AnimationList::percentStart)
      .field("audioForAnimation", &AnimationList::audioForAnimation);
}

void EnemyPlaySound::describe(Describe<EnemyPlaySound>& d) {
  d.field("animator", &EnemyPlaySound::animator).field("animList", &EnemyPlaySound::animList);
}

void EnemyPlaySound::onStart() {
  if (!animator) animator.reset(gameObject().getComponent<Animator>());
}

void EnemyPlaySound::physicsStep() {
  Animator* anim = animator.get();
  if (!anim || anim->layerCount() == 0) return;
  // Keeps one entry for each row, so that startedIn_[i] below is valid even if the table has
  // grown. Entries already there keep their loop number and new ones start at kNone.
  startedIn_.resize(animList.size(), kNone);
  AnimatorStateInfo now = anim->GetCurrentAnimatorStateInfo(0);
  AnimatorStateInfo next = anim->GetNextAnimatorStateInfo(0);
  for (std::size_t i = 0; i < animList.size(); ++i) {
    const AnimationList& row = animList[i];
    if (row.animationName.empty()) continue;
    const AnimatorStateInfo* state = nullptr;
    bool mayPlay = false;
    int n = 0;
    // The current state is preferred, and the next one is looked at only if the current does not
    // match. A row with an early mark can therefore sound while the transition is still blending.
    if (now.valid() && now.IsName(row.animationName)) {
      state = &now;
      n = static_cast<int>(std::floor(now.normalizedTime));
      mayPlay = n >= 0 && (now.loop || n == 0);
    } else if (next.valid() && next.IsName(row.animationName)) {
      state = &next;
      n = static_cast<int>(std::floor(next.normalizedTime));
      mayPlay = n >= 0;
    }
    if (!state) {
      // The state is over: its next pass may sound again.
      startedIn_[i] = kNone;
      continue;
    }
    float t = state->normalizedTime;
    bool inWindow = row.percentStart + n <= t && t <= row.percentStart + n + kSoundWindow;
    // With a mark of 0.1, a time of 3.12 gives n = 3 and lies between 3.1 and 3.2, so the sound
    // starts and 3 is noted. At 3.15 the noted loop equals n and the row is skipped; at 4.12 n is
    // 4 and it sounds again.
    if (!mayPlay || !inWindow || startedIn_[i] == n) continue;
    startedIn_[i] = n;
    if (SoundPlayer* sound = row.audioForAnimation.get()) sound->play();
  }
}

}  // namespace gs
