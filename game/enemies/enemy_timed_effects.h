// Effects and sounds timed to a scripted enemy's animation states (layer 0),
// checked once per physics step. Times are normalized: the whole part
// counts completed loops, the fraction is the place in the current loop.
//
// EnemyPlayPartEffect: each row plays its particle system from percentStart
// to percentStop of its state — in every loop of a looping state, in the
// first pass of one that does not loop. Once the enemy is dead every
// particle system of the table stops for good.
//
// EnemyPlaySound: each row starts its sound when its state (current, or
// next during a transition) reaches percentStart, in a window of a tenth
// of a loop: once per loop of a looping state, once in the first pass of
// one that does not loop.
//
// Scene data:
//   {"type": "EnemyPlayPartEffect", "EnmHealth": "health", "animList": [
//     {"animationName": "Spit", "percentStart": 0.4, "percentStop": 0.6, "partSys": "spit"}]}
//   {"type": "EnemyPlaySound", "animList": [
//     {"animationName": "Shout", "percentStart": 0.1, "audioForAnimation": "voice"}]}
// animator defaults to this object's, EnmHealth to the one above.
//
// Depends on: core, anim/animator.h, render/particle_system.h,
// sound/sound_player.h, enemies/enemy_health.h.
#pragma once

#include <string>
#include <vector>

#include "engine/core/description.h"
#include "engine/core/record_fields.h"

namespace gs {

class Animator;
class EnemyHealth;
class ParticleSystem;
class SoundPlayer;

class EnemyPlayPartEffect : public Component {
  GS_COMPONENT(EnemyPlayPartEffect, Component)

 public:
  struct AnimationList {
    std::string animationName;
    float percentStart = 0.0f;  // normalized time within a loop [0, 1]
    float percentStop = 0.0f;   // [percentStart, 1]
    Ref<ParticleSystem> partSys;

    static void describe(DescribeRecord<AnimationList>& d);
  };
  static void describe(Describe<EnemyPlayPartEffect>& d);
  inline static int numAnimation = 1;

  Ref<Animator> animator;
  int nI = 0;  // the loop whose effect was last started
  Ref<EnemyHealth> EnmHealth;
  bool EnemyDeath = false;  // the effects have stopped for good
  std::vector<AnimationList> animList = std::vector<AnimationList>(static_cast<std::size_t>(numAnimation));

  void onStart() override;
  void physicsStep() override;

 private:
  void timeEffect(AnimationList& row, float t, bool loops);
};

class EnemyPlaySound : public Component {
  GS_COMPONENT(EnemyPlaySound, Component)

 public:
  struct AnimationList {
    std::string animationName;
    float percentStart = 0.0f;  // normalized time within a loop [0, 1]
    Ref<SoundPlayer> audioForAnimation;

    static void describe(DescribeRecord<AnimationList>& d);
  };
  static void describe(Describe<EnemyPlaySound>& d);

  Ref<Animator> animator;
  std::vector<AnimationList> animList = std::vector<AnimationList>(1);

  void onStart() override;
  void physicsStep() override;

 private:
  // The loop of each row whose sound has started (kNone when none has).
  static constexpr int kNone = -1;
  std::vector<int> startedIn_;
};

template <>
struct FieldCodec<EnemyPlayPartEffect::AnimationList> : RecordCodec<EnemyPlayPartEffect::AnimationList> {};
template <>
struct FieldCodec<EnemyPlaySound::AnimationList> : RecordCodec<EnemyPlaySound::AnimationList> {};

}  // namespace gs
