// The behaviour value of a scripted enemy and the two components that keep
// it and the animation controller in step, once per physics step:
//   EnemyBehaviorControl mirrors the controller: when layer 0 enters a state
//     of its Behaviors table (within the first tenth of a loop), that row's
//     behaviour becomes CurrentBehavior;
//   EnemyAnimationControl fires the controller: when CurrentBehavior changes,
//     the old behaviour's trigger is reset and the new one's set (the trigger
//     of a behaviour is the triggerName of its first row in the table).
// Other components (EnemyAI) set CurrentBehavior in between.
//
// Scene data:
//   {"type": "EnemyBehaviorControl", "behList": [
//     {"animationName": "Walk", "Behavior": "Walk", "triggerName": "Walk"}, ...]}
//   {"type": "EnemyAnimationControl"}
// A behaviour is written by name ("Attack2") or by its number (6).
//
// Depends on: core (component description, records), anim/animator.h.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/description.h"
#include "engine/core/record_fields.h"

namespace gs {

class Animator;
struct AnimatorStateInfo;

struct EnemyBehavior {
  enum class EnemyBehaviorList : int {
    None = 0,
    Idle = 1,
    IdleOther = 2,
    Walk = 3,
    Run = 4,
    Attack1 = 5,
    Attack2 = 6,
    Attack3 = 7,
    GetHit = 8,
    Jump = 9,
    Shout = 10,
    Dead = 11,
    DistanceAttack = 12,
  };
  // "Attack2" for Attack2; "" for a value outside the list.
  static std::string_view name(EnemyBehaviorList b);
  // False when the name is none of the list's.
  static bool fromName(std::string_view name, EnemyBehaviorList& out);
};

using EnemyBehaviorList = EnemyBehavior::EnemyBehaviorList;

template <>
struct FieldCodec<EnemyBehaviorList> {
  static std::string decode(const Json& j, EnemyBehaviorList& v, LoadContext& ctx);
  static Json encode(EnemyBehaviorList v) { return std::string(EnemyBehavior::name(v)); }
};

// One row of the table: while layer 0 plays animationName the enemy does
// Behavior; triggerName starts that state.
struct Behaviors {
  std::string animationName;
  EnemyBehaviorList Behavior = EnemyBehaviorList::None;
  std::string triggerName;

  static void describe(DescribeRecord<Behaviors>& d);
};
template <>
struct FieldCodec<Behaviors> : RecordCodec<Behaviors> {};

class EnemyBehaviorControl : public Component {
  GS_COMPONENT(EnemyBehaviorControl, Component)

 public:
  static void describe(Describe<EnemyBehaviorControl>& d);
  // Rows a fresh table starts with.
  inline static int numBehavior = 1;

  EnemyBehaviorList CurrentBehavior = EnemyBehaviorList::Idle;
  Ref<Animator> animator;  // taken from this object at start
  std::vector<Behaviors> behList = std::vector<Behaviors>(static_cast<std::size_t>(numBehavior));

  // The trigger of a behaviour: its first row's triggerName, or "".
  std::string triggerOf(EnemyBehaviorList b) const;
  // Whether the state is one of the rows of that behaviour.
  bool stateShows(const AnimatorStateInfo& state, EnemyBehaviorList b) const;

  void onStart() override;
  void physicsStep() override;
};

class EnemyAnimationControl : public Component {
  GS_COMPONENT(EnemyAnimationControl, Component)

 public:
  static void describe(Describe<EnemyAnimationControl>& d);

  Ref<EnemyBehaviorControl> enemyBehContr;  // taken from this object at start
  EnemyBehaviorList currentBehavior = EnemyBehaviorList::None;
  EnemyBehaviorList nextBehavior = EnemyBehaviorList::None;

  void onStart() override;
  void physicsStep() override;
};

}  // namespace gs
