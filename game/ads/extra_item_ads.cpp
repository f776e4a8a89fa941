// ExtraItemADs: pick-up notices that slide in and out.
#include "game/ads/extra_item_ads.h"

#include <array>
#include <cmath>

#include "engine/services/ui_animation.h"
#include "engine/sound/sound_player.h"
#include "engine/ui/text.h"

namespace gs {

// Each _in method hands its own name to slideIn, which finds the matching row in kNotices, plays
// its sound, moves its element in and schedules the row's out operation by name. That operation is
// an _out method, which passes its name to slideOut to move the same element away. The strings in
// the table, in the methods and in describe therefore have to agree. The cash counter stands
// apart: it moves in at start and from shopCashAnaimation, with no timer to take it away.
GS_REGISTER_COMPONENT(ExtraItemADs)

namespace {
using E = ExtraItemADs;
// Each notice names its own way out: "healthfull_in" leaves through
// "healthFull_out", whose name is spelt otherwise.
constexpr std::array<E::Notice, 7> kNotices{{
    {"armorPick_in", "armorPick_out", &E::AudioSwipe, &E::armorEquiped, 3},
    {"ammoPick_in", "ammoPick_out", &E::AudioSwipe, &E::AmmoEquiped, 3},
    {"healthPick_in", "healthPick_out", &E::AudioSwipe, &E::healthEquiped, 3},
    {"healthfull_in", "healthFull_out", &E::AudioSwipe, &E::healthFull, 3},
    {"headshoot_in", "headshoot_out", &E::AudioHeadShoot, &E::HeadShoot, 2},
    {"MagazineFull_in", "MagazineFull_out", &E::AudioSwipe, &E::MagazineFull, 3},
    {"FreeGrenade_in", "FreeGrenade_out", &E::AudioSwipe, &E::FreeGrenade, 3},
}};
}  // namespace

void ExtraItemADs::describe(Describe<ExtraItemADs>& d) {
  // These names are the keys used in scene data, and the _out names are also the strings slideIn
  // gives to invoke, so rename them together with the table.
  d.field("m_Canvas", &E::m_Canvas)
      .field("Cash", &E::Cash)
      .field("AmmoEquiped", &E::AmmoEquiped)
      .field("armorEquiped", &E::armorEquiped)
      .field("healthEquiped", &E::healthEquiped)
      .field("healthFull", &E::healthFull)
      .field("HeadShoot", &E::HeadShoot)
      .field("MagazineFull", &E::MagazineFull)
      .field("FreeGrenade", &E::FreeGrenade)
      .field("FreeArmor", &E::FreeArmor)
      .field("TxtCash", &E::TxtCash)
      .field("counting", &E::counting)
      .field("AudioHeadShoot", &E::AudioHeadShoot)
      .field("AudioSwipe", &E::AudioSwipe)
      .field("TxtAmo", &E::TxtAmo)
      .field("weaponObj", &E::weaponObj)
      .op("armorPick_in", &E::armorPick_in)
      .op("ammoPick_in", &E::ammoPick_in)
      .op("healthPick_in", &E::healthPick_in)
      .op("healthfull_in", &E::healthfull_in)
      .op("headshoot_in", &E::headshoot_in)
      .op("MagazineFull_in", &E::MagazineFull_in)
      .op("FreeGrenade_in", &E::FreeGrenade_in)
      .op("armorPick_out", &E::armorPick_out)
      .op("ammoPick_out", &E::ammoPick_out)
      .op("healthPick_out", &E::healthPick_out)
      .op("healthFull_out", &E::healthFull_out)
      .op("headshoot_out", &E::headshoot_out)
      .op("MagazineFull_out", &E::MagazineFull_out)
      .op("FreeGrenade_out", &E::FreeGrenade_out)
      .op("Resetmagzine", &E::Resetmagzine)
      .op("shopCashAnaimation", &E::shopCashAnaimation)
      .op("stopsound", &E::stopsound);
}

void ExtraItemADs::onCreated() {
  // The notices are driven from here, not by the package on their own.
  if (enabled()) UIAnimation::setAutoAnimation(false);
}

void ExtraItemADs::onStart() {
  if (SceneObject* c = m_Canvas.get()) UIAnimation::setCanvasInput(*c, true);
  // The counter is on screen from the start, before any cash value has been written to it.
  if (SceneObject* cash = Cash.get()) UIAnimation::moveIn(*cash, MoveMode::SelfAndChildren);
}

// An unknown name matches no row, so nothing is played, moved or scheduled.
void ExtraItemADs::slideIn(std::string_view inOperation) {
  for (const Notice& n : kNotices) {
    if (n.in != inOperation) continue;
    // The table holds pointers to members, so one constant table serves every instance and the
    // reference is looked up on this object at call time. An unset sound or element is skipped,
    // but the timer is still set.
    if (SoundPlayer* s = (this->*n.sound).get()) s->play();
    if (SceneObject* e = (this->*n.element).get()) UIAnimation::moveIn(*e, MoveMode::SelfAndChildren);
    // Cancelling first restarts the countdown. With ammoPick_in at 0 s and again at 2 s, only the
    // call due at 5 s remains; otherwise the first timer would take the notice away at 3 s.
    cancelInvoke(n.out);
    invoke(n.out, n.seconds);
  }
}

void ExtraItemADs::slideOut(std::string_view outOperation) {
  for (const Notice& n : kNotices)
    if (n.out == outOperation)
      if (SceneObject* e = (this->*n.element).get()) UIAnimation::moveOut(*e, MoveMode::SelfAndChildren);
}

// The string is the lookup key and is compared exactly, letter case included.
void ExtraItemADs::armorPick_in() { slideIn("armorPick_in"); }
void ExtraItemADs::ammoPick_in() { slideIn("ammoPick_in"); }
void ExtraItemADs::healthPick_in() { slideIn("healthPick_in"); }
void ExtraItemADs::healthfull_in() { slideIn("healthfull_in"); }
void ExtraItemADs::headshoot_in() { slideIn("headshoot_in"); }
void ExtraItemADs::MagazineFull_in() { slideIn("MagazineFull_in"); }
void ExtraItemADs::FreeGrenade_in() { slideIn("FreeGrenade_in"); }
void ExtraItemADs::armorPick_out() { slideOut("armorPick_out"); }
void ExtraItemADs::ammoPick_out() { slideOut("ammoPick_out"); }
void ExtraItemADs::healthPick_out() { slideOut("healthPick_out"); }
void ExtraItemADs::healthFull_out() { slideOut("healthFull_out"); }
void ExtraItemADs::headshoot_out() { slideOut("headshoot_out"); }
void ExtraItemADs::MagazineFull_out() { slideOut("MagazineFull_out"); }
void ExtraItemADs::FreeGrenade_out() { slideOut("FreeGrenade_out"); }

// Goes through the ordinary notice path, so it also restarts the 3 s timer.
void ExtraItemADs::Resetmagzine() { MagazineFull_in(); }

// The amount is cut towards zero, not rounded: 99.9 is shown as 99.
void ExtraItemADs::shopCashAnaimation(float v) {
  if (Text* t = TxtCash.get()) t->setText(std::to_string(static_cast<int>(std::trunc(v))));
  if (SceneObject* cash = Cash.get()) UIAnimation::moveIn(*cash, MoveMode::SelfAndChildren);
}

void ExtraItemADs::stopsound() {
  if (SoundPlayer* s = counting.get()) s->stop();
}

}  // namespace gs
