// The behaviour mirror and the animation driver of scripted enemies.
#include "game/enemies/enemy_behavior.h"

#include <array>
#include <cmath>

#include "engine/anim/animator.h"
#include "engine/core/scene_object.h"

namespace gs {

// Keeps a behaviour value and the animator in step through one table of rows. The playing state is
// looked up by animationName to set CurrentBehavior, and a change of CurrentBehavior is turned
// back into trigger calls. EnemyAI writes the same value, so whichever component wrote last before
// EnemyAnimationControl steps decides what is fired.
GS_REGISTER_COMPONENT(EnemyBehaviorControl)
GS_REGISTER_COMPONENT(EnemyAnimationControl)

namespace {
// Indexed by the enum's number, so the order must match EnemyBehaviorList: entry 6 is Attack2 in
// both. A new behaviour also needs the array size and the messages in decode brought up to date.
constexpr std::array<std::string_view, 13> kNames = {
    "None", "Idle", "IdleOther", "Walk", "Run", "Attack1", "Attack2",
    "Attack3", "GetHit", "Jump", "Shout", "Dead", "DistanceAttack"};
// A behaviour is adopted only as its state's loop begins.
constexpr float kAdoptWithin = 0.1f;
}  // namespace

std::string_view EnemyBehavior::name(EnemyBehaviorList b) {
  // A negative value turns into a huge index here, so the single bound check covers both ends.
  auto i = static_cast<std::size_t>(b);
  return i < kNames.size() ? kNames[i] : std::string_view();
}

bool EnemyBehavior::fromName(std::string_view name, EnemyBehaviorList& out) {
  for (std::size_t i = 0; i < kNames.size(); ++i)
    if (kNames[i] == name) {
      out = static_cast<EnemyBehaviorList>(i);
      return true;
    }
  return false;
}

// On an error v keeps its former value: fromName writes only on a match, and a number is
// range-checked before the cast.
std::string FieldCodec<EnemyBehaviorList>::decode(const Json& j, EnemyBehaviorList& v, LoadContext&) {
  if (j.is_string()) {
    if (EnemyBehavior::fromName(j.get<std::string>(), v)) return "";
    return "\"" + j.get<std::string>() + "\" is no enemy behaviour (None, Idle, IdleOther, Walk, Run, Attack1, "
           "Attack2, Attack3, GetHit, Jump, Shout, Dead, DistanceAttack)";
  }
  if (j.is_number_integer()) {
    int n = j.get<int>();
    if (n < 0 || n >= static_cast<int>(kNames.size()))
      return "enemy behaviour " + std::to_string(n) + " is outside 0..12";
    v = static_cast<EnemyBehaviorList>(n);
    return "";
  }
  return "expected an enemy behaviour (a name or 0..12), got " + jsonKind(j);
}

void Behaviors::describe(DescribeRecord<Behaviors>& d) {
  d.called("a behaviour row")
      .field("animationName", &Behaviors::animationName)
      .field("Behavior", &Behaviors::Behavior)
      .field("triggerName", &Behaviors::triggerName);
}

void EnemyBehaviorControl::describe(Describe<EnemyBehaviorControl>& d) {
  d.field("CurrentBehavior", &EnemyBehaviorControl::CurrentBehavior)
      .field("animator", &EnemyBehaviorControl::animator)
      .field("behList", &EnemyBehaviorControl::behList);
}

void EnemyBehaviorControl::onStart() {
  if (!animator) animator.reset(gameObject().getComponent<Animator>());
}

std::string EnemyBehaviorControl::triggerOf(EnemyBehaviorList b) const {
  for (const Behaviors& row : behList)
    if (row.Behavior == b) return row.triggerName;
  return "";
}

bool EnemyBehaviorControl::stateShows(const AnimatorStateInfo& state, EnemyBehaviorList b) const {
  if (!state.valid()) return false;
  for (const Behaviors& row : behList)
    if (row.Behavior == b && !row.animationName.empty() && state.IsName(row.animationName)) return true;
  return false;
}

void EnemyBehaviorControl::physicsStep() {
  Animator* anim = animator.get();
  if (!anim || anim->layerCount() == 0) return;
  AnimatorStateInfo state = anim->GetCurrentAnimatorStateInfo(0);
  float t = state.normalizedTime;
  for (const Behaviors& row : behList) {
    if (row.animationName.empty() || !state.IsName(row.animationName)) continue;
    // A row that already agrees ends the scan, so a later row for the same state cannot replace
    // the behaviour.
    if (row.Behavior == CurrentBehavior) return;
    // Only the fraction of the loop counts: at 3.05 it is 0.05 and the row is adopted, at 3.4 it
    // is 0.4 and a behaviour chosen elsewhere is left standing.
    if (t - std::floor(t) <= kAdoptWithin) {
      CurrentBehavior = row.Behavior;
      return;
    }
  }
}

void EnemyAnimationControl::describe(Describe<EnemyAnimationControl>& d) {
  d.field("enemyBehContr", &EnemyAnimationControl::enemyBehContr)
      .field("currentBehavior", &EnemyAnimationControl::currentBehavior)
      .field("nextBehavior", &EnemyAnimationControl::nextBehavior);
}

void EnemyAnimationControl::onStart() {
  if (!enemyBehContr) enemyBehContr.reset(gameObject().getComponent<EnemyBehaviorControl>());
}

void EnemyAnimationControl::physicsStep() {
  EnemyBehaviorControl* control = enemyBehContr.get();
  if (!control) return;
  nextBehavior = control->CurrentBehavior;
  // An unchanged value fires nothing, which is why EnemyAI lets a chase step pass between two
  // attacks of the same kind.
  if (nextBehavior == currentBehavior) return;
  Animator* anim = control->animator.get();
  if (anim) {
    // The old trigger may still be waiting for a transition; it is cleared first so that it cannot
    // start its state late.
    std::string old = control->triggerOf(currentBehavior);
    if (!old.empty()) anim->ResetTrigger(old);
  }
  currentBehavior = nextBehavior;
  if (anim) {
    std::string fresh = control->triggerOf(currentBehavior);
    if (!fresh.empty()) anim->SetTrigger(fresh);
  }
}

}  // namespace gs
