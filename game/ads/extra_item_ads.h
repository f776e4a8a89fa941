// ExtraItemADs: the mission's notice panel. Short notices slide in when the
// player picks up armour, ammunition or health, is at full health, lands a
// head shot, fills the magazine or gets a free grenade, each with its sound,
// and slide out again after 3 s (a head shot after 2 s); the cash counter
// slides in with the shop's cash.
//
// Scene data (on the gameplay manager's object):
//   {"type": "ExtraItemADs", "m_Canvas": "noticeCanvas", "Cash": "cash",
//    "armorEquiped": "armorNotice", ..., "AudioSwipe": "swipe"}
//
// Depends on engine/services (UI animation), engine/ui, engine/sound.
#pragma once

#include <string_view>

#include "engine/core/description.h"

namespace gs {

class SoundPlayer;
class Text;

class ExtraItemADs final : public Component {
  GS_COMPONENT(ExtraItemADs, Component)

 public:
  static void describe(Describe<ExtraItemADs>& d);

  Ref<SceneObject> m_Canvas;
  Ref<SceneObject> Cash, AmmoEquiped, armorEquiped, healthEquiped, healthFull, HeadShoot, MagazineFull, FreeGrenade,
      FreeArmor;
  Ref<Text> TxtCash;
  Ref<SoundPlayer> counting, AudioHeadShoot, AudioSwipe;
  Ref<Text> TxtAmo;
  Ref<SceneObject> weaponObj;

  void armorPick_in();
  void ammoPick_in();
  void healthPick_in();
  void healthfull_in();
  void headshoot_in();
  void MagazineFull_in();
  void FreeGrenade_in();
  void armorPick_out();
  void ammoPick_out();
  void healthPick_out();
  void healthFull_out();
  void headshoot_out();
  void MagazineFull_out();
  void FreeGrenade_out();
  void Resetmagzine();
  void shopCashAnaimation(float v);
  void stopsound();

  void onCreated() override;
  void onStart() override;

  // One notice: its operations, sound, element and time on screen.
  struct Notice {
    std::string_view in, out;
    Ref<SoundPlayer> ExtraItemADs::*sound;
    Ref<SceneObject> ExtraItemADs::*element;
    float seconds;
  };

 private:
  void slideIn(std::string_view inOperation);
  void slideOut(std::string_view outOperation);
};

}  // namespace gs
