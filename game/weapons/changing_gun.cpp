// ChangingGun: weapon switching; ArmoredBox: ammunition pick-ups.
#include "game/weapons/changing_gun.h"

#include <cmath>

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "game/player/character_manager.h"
#include "game/progress/game_controller.h"
#include "game/weapons/count_ammo.h"
#include "game/weapons/hands/player_behavior_control.h"
#include "game/weapons/hands/player_behavior_listener.h"
#include "game/weapons/weapon_ammo.h"

namespace gs {

void BlockAnimation::describe(DescribeRecord<BlockAnimation>& d) {
  using B = BlockAnimation;
  d.called("a hands entry")
      .field("animationName", &B::animationName)
      .field("currentAnimator", &B::currentAnimator)
      .field("animatorObject", &B::animatorObject)
      .field("buttonName", &B::buttonName)
      .field("gameObjForAnimator", &B::gameObjForAnimator)
      .field("scriptAnimators", &B::scriptAnimators);
}

namespace {
// Null when the entry has no hands object or that object carries no WeaponAmmo; unfilled list
// entries give null too, so callers that dereference the result must check it.
WeaponAmmo* ammoOf(const BlockAnimation& entry) {
  SceneObject* hands = entry.gameObjForAnimator.get();
  return hands ? hands->getComponent<WeaponAmmo>() : nullptr;
}
// Goes through the behaviour controller to its listener; either link may be empty, which gives
// null.
PlayerBehaviorListener* listenerOf(const BlockAnimation& entry) {
  PlayerBehaviorControl* control = entry.scriptAnimators.get();
  return control ? control->plrBehavior.get() : nullptr;
}
}  // namespace

// ---------------------------------------------------------------- ChangingGun

void ChangingGun::describe(Describe<ChangingGun>& d) {
  using C = ChangingGun;
  // These strings are the names scene data uses, so renaming one breaks the scenes that mention
  // it. The seventh letter of the WeaponСhange operation is Cyrillic, and a Latin C typed there
  // makes a different name.
  d.field("EntAnimList", &C::EntAnimList)
      .field("changeAnimation", &C::changeAnimation)
      .field("isPrimaryEquiped", &C::isPrimaryEquiped)
      .field("counterAmmo", &C::counterAmmo)
      .field("WC", &C::WC)
      .field("weaponEquiped", &C::weaponEquiped)
      .op("WeaponСhange", &C::WeaponСhange)
      .op("GetAnimatorByButtonName", &C::GetAnimatorByButtonName)
      .op("SearchCurrentAnimation", &C::SearchCurrentAnimation)
      .op("ListenerAnimations", &C::ListenerAnimations);
}

// Returns a weapon index, which still has to go through weaponEquiped or WC to reach a hands
// entry. The saved value is not range-checked here, so both callers check it against their own
// table.
int ChangingGun::slotWeapon(bool primary) const {
  if (GameController* progress = GameController::instance.get()) return primary ? progress->primary : progress->secondary;
  return primary ? 0 : 1;
}

void ChangingGun::onStart() {
  int weapon = slotWeapon(true);
  // Weapon 4 with weaponEquiped {0, 1, 2, 3, 4} passes this check, but entry 4 is not a starting
  // entry, so no hands are shown until a switch brings some in.
  if (weapon >= 0 && weapon < static_cast<int>(weaponEquiped.size())) SearchCurrentAnimation(weaponEquiped[weapon]);
  else logs("ChangingGun: no hands entry for the primary weapon ", weapon, " (weaponEquiped has ",
            weaponEquiped.size(), ")");
  playerHealth.reset(gameObject().getComponent<CharacterManager>());
}

void ChangingGun::pointCounterAt(const BlockAnimation& entry) {
  if (counterAmmo) counterAmmo->Ammo.reset(ammoOf(entry));
}

// Marks the entry before copying it, so CurrentAnimator carries the mark as well. An index outside
// the list changes nothing.
void ChangingGun::SearchCurrentAnimation(int p) {
  if (p < 0 || p >= static_cast<int>(EntAnimList.size())) return;
  EntAnimList[p].currentAnimator = true;
  if (p >= kStartingEntries) return;
  CurrentAnimator.CopyValues(EntAnimList[p]);
  if (SceneObject* hands = CurrentAnimator.gameObjForAnimator.get()) hands->setActive(true);
  pointCounterAt(CurrentAnimator);
}

void ChangingGun::WeaponСhange(std::string a) { GetAnimatorByButtonName(std::move(a)); }

void ChangingGun::GetAnimatorByButtonName(std::string butName) {
  // Ignores a request for the weapon already in hand, and any request during a switch, so
  // NextAnimator cannot change between the put-away and the swap.
  if (CurrentAnimator.buttonName == butName || changeAnimation) return;
  // Every entry is searched: a search that gave up after the first four
  // entries left the launcher, the sniper rifle and the knife out of reach.
  const BlockAnimation* found = nullptr;
  // Blank entries, such as the ten the list starts with, are skipped by the empty-name test. If
  // two entries share a button name, the first one wins.
  for (const BlockAnimation& entry : EntAnimList)
    if (!entry.buttonName.empty() && entry.buttonName == butName) {
      found = &entry;
      break;
    }
  if (!found) return;
  NextAnimator.CopyValues(*found);
  pointCounterAt(NextAnimator);
  // Only records the request; ListenerAnimations carries out the swap from a later step of the
  // frame loop.
  changeAnimation = true;
}

// The order matters: the old hands are switched off while CurrentAnimator still refers to them,
// because the copy below replaces that reference.
void ChangingGun::bringInNext() {
  if (SceneObject* old = CurrentAnimator.gameObjForAnimator.get()) old->setActive(false);
  CurrentAnimator.ResetAllValues();
  CurrentAnimator.CopyValues(NextAnimator);
  if (SceneObject* hands = CurrentAnimator.gameObjForAnimator.get()) hands->setActive(true);
  if (PlayerBehaviorListener* listener = listenerOf(CurrentAnimator)) {
    listener->CurrentBehavior = PlayerBehavior::Get;
    listener->NextBehavior = PlayerBehavior::Idle;
    listener->SetAmmo(ammoOf(CurrentAnimator));
    // The draw is held for the listener's whole waiting time from now.
    listener->Timer = 0;
  }
  // Ends the switch and lets new requests in again.
  changeAnimation = false;
}

void ChangingGun::ListenerAnimations() {
  if (!changeAnimation) return;
  // Nothing in hand (a starting weapon beyond the first four): the new hands come at once.
  if (!CurrentAnimator.gameObjForAnimator) {
    bringInNext();
    return;
  }
  // Set again on each frame of the wait, so another next behaviour written in the meantime does
  // not last.
  if (PlayerBehaviorListener* listener = listenerOf(CurrentAnimator)) listener->NextBehavior = PlayerBehavior::Hide;
  Animator* animator = CurrentAnimator.animatorObject.get();
  if (!animator) return;
  AnimatorStateInfo state = animator->GetCurrentAnimatorStateInfo(0);
  // The state name is tested along with the time because another state could also be past 0.8. A
  // Hide animation lasting one second swaps at 0.8 s.
  if (state.IsName("BaseLayer.Hide") && state.normalizedTime >= kSwapPoint) bringInNext();
}

void ChangingGun::frameUpdate() {
  // A dead player neither finishes a pending switch nor starts a new one.
  if (playerHealth && playerHealth->_health <= 0) return;
  // Runs before the input check, so a press in the very frame a switch completes is already
  // accepted.
  ListenerAnimations();
  if (!Input::current().action("change", ActionEvent::Down)) return;
  // The flag says which slot the next press asks for, and starts false. With slots 0 and 1 and WC
  // {"Gun", "Shootgun"}, the first press asks for "Shootgun" and the second for "Gun".
  int slot = slotWeapon(isPrimaryEquiped);
  isPrimaryEquiped = !isPrimaryEquiped;
  if (slot >= 0 && slot < static_cast<int>(WC.size())) GetAnimatorByButtonName(WC[slot]);
}

// ---------------------------------------------------------------- ArmoredBox

void ArmoredBox::describe(Describe<ArmoredBox>& d) {
  // posY is both the height and the speed of the bobbing, so each rise or fall takes about one
  // second whatever its value.
  d.field("posY", &ArmoredBox::posY, Range::above(0))
      .field("startY", &ArmoredBox::startY)
      .field("Up", &ArmoredBox::Up)
      .field("Down", &ArmoredBox::Down);
}

// Names are matched exactly, including the spelling "HandsShootgun", so a renamed hands entry gets
// nothing. intoHand may be null; otherwise it is written on a miss too.
int ArmoredBox::amountFor(const std::string& animationName, bool* intoHand) {
  struct Row {
    const char* name;
    int amount;
    bool hand;
  };
  static const Row kTable[] = {{"HandsGun", 5, false},        {"HandsShootgun", 36, false},
                               {"HandsTommyGun", 5, false},   {"HandsFNScar", 5, false},
                               {"HandsGrenadeGun", 3, false}, {"HandsGrenade", 5, true},
                               {"HandsSniperRifle", 5, false}};
  for (const Row& row : kTable)
    if (animationName == row.name) {
      if (intoHand) *intoHand = row.hand;
      return row.amount;
    }
  if (intoHand) *intoHand = false;
  return 0;
}

// The placed height becomes the lowest point of the bobbing and replaces any startY from the scene
// data.
void ArmoredBox::onStart() { startY = transform().position().y; }

// With startY 2 and posY 1 the box climbs until it reaches 3, then sinks until it is back at 2. Up
// and Down swap together, so one direction is active at a time.
void ArmoredBox::physicsStep() {
  float step = Time::deltaTime();
  transform().rotate(Vec3{0, kSpinSpeed * step, 0});
  Vec3 p = transform().position();
  if (Up) {
    p.y += posY * step;
    if (p.y >= startY + posY) {
      Up = false;
      Down = true;
    }
  } else if (Down) {
    p.y -= posY * step;
    if (p.y <= startY) {
      Down = false;
      Up = true;
    }
  }
  // p is a copy of the position, so the box moves only through this call.
  transform().setPosition(p);
}

void ArmoredBox::triggerEnter(Collider& other) {
  if (!other.gameObject().compareTag("Player")) return;
  if (ChangingGun* weapons = other.gameObject().getComponentInParent<ChangingGun>()) {
    // Every hands entry with ammunition is topped up, not just the one in use: "HandsShootgun"
    // gains 36 in Magazine, "HandsGrenade" gains 5 in bulletCount.
    for (const BlockAnimation& entry : weapons->EntAnimList) {
      bool intoHand = false;
      int amount = amountFor(entry.animationName, &intoHand);
      WeaponAmmo* ammo = ammoOf(entry);
      if (!ammo || amount == 0) continue;
      (intoHand ? ammo->bulletCount : ammo->Magazine) += amount;
    }
  }
  // Outside the test above, so touching any collider tagged "Player" uses the box up.
  world().destroy(&gameObject());
}

GS_REGISTER_COMPONENT(ChangingGun)
GS_REGISTER_COMPONENT(ArmoredBox)

}  // namespace gs
