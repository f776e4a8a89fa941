// MissionHudFeed: the player's health and weapon into the mission's HUD.
#include "game/missions/mission_hud_feed.h"

#include "engine/core/scene_object.h"
#include "game/missions/gp_flags.h"
#include "game/player/character_manager.h"
#include "game/progress/player_pref.h"
#include "game/weapons/changing_gun.h"
#include "game/weapons/weapon_ammo.h"

namespace gs {

GS_REGISTER_COMPONENT(MissionHudFeed)

void MissionHudFeed::describe(Describe<MissionHudFeed>& d) {
  d.field("player", &MissionHudFeed::player)
      .field("weapons", &MissionHudFeed::weapons)
      .field("manager", &MissionHudFeed::manager);
}

void MissionHudFeed::frameUpdate() {
  GP_manager* gp = manager.get();
  if (!gp) return;
  if (CharacterManager* body = player.get()) gp->Health(body->_health);
  ChangingGun* arsenal = weapons.get();
  if (!arsenal) return;
  const BlockAnimation& inHand = arsenal->CurrentAnimator;
  SceneObject* hands = inHand.gameObjForAnimator.get();
  PlayerPref::CurrentGun.reset(hands);
  if (!inHand.buttonName.empty()) PlayerPref::CurrentWeaponName = inHand.buttonName;
  // The grenade and the knife count no rounds; the HUD keeps what it showed.
  WeaponAmmo* ammo = hands ? hands->getComponent<WeaponAmmo>() : nullptr;
  if (!ammo) return;
  PlayerPref::BulletLeft = ammo->bulletCount;
  PlayerPref::Ammo = ammo->Magazine;
  gp->Ammo();
}

}  // namespace gs
