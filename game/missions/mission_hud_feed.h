// MissionHudFeed: brings the player's state to the gameplay manager every
// frame, as the scene's events would: the health (Health), the weapon in
// hand (PlayerPref::CurrentGun and CurrentWeaponName, which the sniper zoom
// and the kill statistics use) and its ammunition, rounds in the gun and
// spare magazines (PlayerPref::BulletLeft and Ammo, then Ammo).
//
// Scene data:
//   {"type": "MissionHudFeed", "player": "<CharacterManager>",
//    "weapons": "<ChangingGun>", "manager": "<GP_manager>"}
//
// Depends on: core, player/character_manager.h, weapons (changing_gun.h,
// weapon_ammo.h), progress/player_pref.h, gp_flags.h.
#pragma once

#include "engine/core/description.h"

namespace gs {

class ChangingGun;
class CharacterManager;
class GP_manager;

class MissionHudFeed : public Component {
  GS_COMPONENT(MissionHudFeed, Component)

 public:
  static void describe(Describe<MissionHudFeed>& d);

  Ref<CharacterManager> player;
  Ref<ChangingGun> weapons;
  Ref<GP_manager> manager;

  void frameUpdate() override;
};

}  // namespace gs
