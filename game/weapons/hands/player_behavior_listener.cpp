// PlayerBehaviorListener: input and movement to the wanted hands behaviour.
#include "game/weapons/hands/player_behavior_listener.h"

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/physics/character_controller.h"
#include "game/player/character_manager.h"
#include "game/player/fps_controller.h"
#include "game/weapons/weapon_ammo.h"

namespace gs {

// Each frame this reduces speed and input to one movement state and one optional action, then
// merges the two into NextBehavior. Movement has to be worked out first, because the action step
// reads MovementState to tell an aimed shot from a plain one. While CurrentBehavior is Hide or
// Get, both are still refreshed but the merge is skipped, so NextBehavior keeps its last written
// value until the timer runs out.
void PlayerBehaviorListener::describe(Describe<PlayerBehaviorListener>& d) {
  using L = PlayerBehaviorListener;
  d.field("zoom", &L::zoom)
      .field("isWalking", &L::isWalking)
      .field("PlayerAction", &L::PlayerAction)
      .field("MovementState", &L::MovementState)
      .field("CurrentBehavior", &L::CurrentBehavior)
      .field("NextBehavior", &L::NextBehavior)
      .field("rgdbFPC", &L::rgdbFPC)
      .field("WaitingTimer", &L::WaitingTimer, Range::atLeast(0))
      .field("Timer", &L::Timer)
      .field("Ammo", &L::Ammo)
      .field("playerHealth", &L::playerHealth)
      .op("SetAmmo", &L::SetAmmo)
      .op("ResetGetHideState", &L::ResetGetHideState)
      .op("ActionListener", &L::ActionListener)
      .op("MovementStateListener", &L::MovementStateListener)
      .op("SetCurrentBehavior", &L::SetCurrentBehavior);
}

bool PlayerBehaviorListener::playerAlive() const {
  CharacterManager* health = playerHealth.get();
  return !health || health->_health > 0;
}

void PlayerBehaviorListener::SetAmmo(WeaponAmmo* newAmmo) { Ammo.reset(newAmmo); }

// Ends a Get or Hide wait at once: Idle takes frameUpdate out of its waiting branch, and the
// zeroed Timer gives the next wait its full length. NextBehavior is left alone.
void PlayerBehaviorListener::ResetGetHideState() {
  Timer = 0;
  CurrentBehavior = PlayerBehavior::Idle;
}

void PlayerBehaviorListener::MovementStateListener() {
  float v2 = rgdbFPC ? rgdbFPC->velocity().sqrMagnitude() : 0.0f;
  bool walking = !isWalking || isWalking->_isWalking;
  // The walk/run choice is only the stick's last band (and starts as
  // running before the stick is first pushed): a player who stands still
  // is not running, so a player who never moved, or has stopped, can fire.
  bool running = !walking && v2 > kMovingSpeedSquared;
  // Running is tested before zoom, so it wins over aiming. With zoom off and walking chosen, 0.4
  // m/s gives v2 = 0.16 and Walk, while 0.3 m/s gives 0.09 and changes nothing.
  if (running) MovementState = PlayerBehavior::Run;
  else if (v2 == 0 && zoom) MovementState = PlayerBehavior::Aiming;
  else if (v2 > kMovingSpeedSquared && zoom) MovementState = PlayerBehavior::AimingWalk;
  else if (v2 > kMovingSpeedSquared) MovementState = PlayerBehavior::Walk;
  else if (v2 == 0) MovementState = PlayerBehavior::Idle;
  // A creeping speed (0 < v² <= 0.1) keeps the last state.
}

void PlayerBehaviorListener::ActionListener() {
  Input& input = Input::current();
  bool fire = input.action("fire", ActionEvent::Down);
  bool reload = input.action("reload", ActionEvent::Down);
  // Read before the chain below overwrites PlayerAction, as shotBefore needs last frame's value.
  PlayerBehavior previous = PlayerAction;
  WeaponAmmo* ammo = Ammo.get();
  if (!ammo) {
    // Clears the action so that a shot chosen with an earlier gun does not linger.
    PlayerAction = PlayerBehavior::None;
    return;
  }
  bool aiming = MovementState == PlayerBehavior::Aiming || MovementState == PlayerBehavior::AimingWalk;
  bool loaded = ammo->Unlimited || ammo->bulletCount >= 1;
  bool empty = !ammo->Unlimited && ammo->bulletCount == 0;
  bool spare = ammo->Magazine >= 1;
  bool shotBefore = previous == PlayerBehavior::Shot || previous == PlayerBehavior::AimingShot;

  // The first match wins, so fire takes precedence over reload. With 3 of 30 bullets and a spare
  // magazine, fire gives a shot and reload gives Recharge; at 0 bullets fire itself gives
  // Recharge, or None without a spare. With neither input the action falls back to None.
  if (fire && !aiming && loaded) PlayerAction = PlayerBehavior::Shot;
  else if (fire && empty && spare) PlayerAction = PlayerBehavior::Recharge;
  else if (fire && aiming && loaded) PlayerAction = PlayerBehavior::AimingShot;
  else if (fire && aiming && !ammo->Unlimited && ammo->bulletCount <= 0 && spare) PlayerAction = PlayerBehavior::Recharge;
  else if (reload && !fire && spare && ammo->bulletCount < ammo->maximalBulletGun) PlayerAction = PlayerBehavior::Recharge;
  else if ((fire || reload) && empty && shotBefore && spare) PlayerAction = PlayerBehavior::Recharge;
  else PlayerAction = PlayerBehavior::None;
}

void PlayerBehaviorListener::SetCurrentBehavior() {
  // A weapon switch under way keeps its put-away behaviour.
  if (NextBehavior == PlayerBehavior::Hide) return;
  bool offerAction = MovementState != PlayerBehavior::Run && PlayerAction != PlayerBehavior::None;
  // A Shot while walking yields Shot; while running it yields Run.
  NextBehavior = offerAction ? PlayerAction : MovementState;
}

void PlayerBehaviorListener::frameUpdate() {
  if (!playerAlive()) return;
  if (Input::current().action("zoom", ActionEvent::Down)) zoom = !zoom;
  MovementStateListener();
  ActionListener();
  if (CurrentBehavior == PlayerBehavior::Hide || CurrentBehavior == PlayerBehavior::Get) {
    Timer += Time::deltaTime();
    if (Timer >= WaitingTimer) {
      Timer = 0;
      CurrentBehavior = PlayerBehavior::Idle;
    }
    // Also returns on the frame the wait ends, so NextBehavior is first rewritten one frame later.
    return;
  }
  SetCurrentBehavior();
}

GS_REGISTER_COMPONENT(PlayerBehaviorListener)

}  // namespace gs
