// PlayerPref: run-time state shared by the menu and mission scenes (chosen
// mission, kill counters, pause and game-over flags, grenade and armour
// counts, the equipped weapon, mission texts). Static fields only; they live
// for the whole process, are reset only by their users and are never saved.
// PlayerPrefQuest carries one more, unused counter.
//
// The field list below is the one place that names each field with its type
// and initial value (declaration order kept).
// Depends on engine/core/object.h (weak links to the slider and gun object).
#pragma once

#include <string>

#include "engine/core/object.h"

namespace gs {

class SceneObject;
class Slider;

#define GS_PLAYER_PREF_FIELDS(X)                                                               \
  X(bool, isGameRestarted, false)           /* replay marker */                               \
  X(int, SweaponPower, 0)                   /* secondary weapon's power */                    \
  X(int, SWeaponDamage, 0)                  /* secondary weapon's damage */                   \
  X(int, weaponPower, 0)                    /* primary weapon's power */                      \
  X(int, WeaponDamage, 0)                   /* primary weapon's damage */                     \
  X(int, levelPlay, 0)                      /* mission started from the level menu */         \
  X(int, ZombieKilled, 0)                   /* kills in the running mission */                \
  X(int, TotalEnemyToBeKilled, 0)           /* kill target of the running mission */          \
  X(bool, QuestCompleted, false)            /* the mission's objective graph is finished */   \
  X(int, Fov, 1)                            /* zoom step */                                   \
  X(int, Score, 0)                                                                             \
  X(int, Health, 0)                         /* player health shown on the HUD */              \
  X(int, Remaining_Bullet, 0)                                                                  \
  X(int, Range_AutoFire, 500)                                                                  \
  X(int, BulletLeft, 0)                     /* ammunition shown on the HUD */                 \
  X(int, Ammo, 0)                                                                              \
  X(int, LevelNo, 0)                        /* mission number being played */                 \
  X(int, TotalGrenade, 0)                   /* grenades left ("TotalGarnade") */              \
  X(int, TotalArmor, 0)                     /* armour packs left ("TotalArmor") */            \
  X(int, MissionNo, 0)                      /* index of the running mission */                \
  X(int, TotalEnemyKills, 0)                                                                   \
  X(int, HeadShoot, 0)                      /* head shots in the running mission */           \
  X(int, TotalHeadShoot, 0)                                                                    \
  X(int, TotalQuest, 0)                     /* number of claimable tasks */                   \
  X(int, CurrentGunIndex, 0)                                                                   \
  X(int, RewardedBonus, 0)                                                                     \
  X(int, DefuseBombTime, 0)                 /* bomb time in minutes */                        \
  X(int, ExtraTask_achivement, 0)           /* extra-objective counter */                     \
  X(int, TotalExtraTask, 0)                                                                    \
  X(float, Sensitivity, 0.0f)                                                                  \
  X(bool, is_apply_chang, true)             /* enables the extra mission props */             \
  X(bool, Use_AutoFire, true)                                                                  \
  X(bool, AutoFire, true)                                                                      \
  X(bool, IsGameOver, false)                /* game-over latch */                             \
  X(bool, IsGamePause, false)               /* pause flag */                                  \
  X(bool, IsSoundOn, true)                                                                     \
  X(bool, IsMusicOn, true)                                                                     \
  X(bool, IsQualityLow, true)                                                                  \
  X(bool, Is, false)                                                                           \
  X(bool, IsPickArmor, false)               /* armour pick-up flag */                         \
  X(bool, IsStartArmor, false)                                                                 \
  X(bool, IsComeFromMenu, true)             /* entered from the menu, not replay or next */   \
  X(bool, isGarnadeThrough, false)                                                             \
  X(bool, isMinesTextShow, false)           /* mine warning shown once */                     \
  X(bool, isExtraItemPick, false)                                                              \
  X(Ref<Slider>, Menu_Loading, nullptr)                                                        \
  X(Ref<SceneObject>, CurrentGun, nullptr)  /* the equipped weapon object */                  \
  X(std::string, CurrentWeaponName, "Sniper")                                                  \
  X(std::string, RewardedBonusType, "Cash")                                                    \
  X(std::string, MissionTask, "Eleminate Zombies And Complete Your Give Objectives")           \
  X(std::string, MissionName, "SuicideFactory") /* scene name of the running mission */

struct PlayerPref {
#define GS_DECLARE_PLAYER_PREF_FIELD(type, name, initial) static inline type name = initial;
  GS_PLAYER_PREF_FIELDS(GS_DECLARE_PLAYER_PREF_FIELD)
#undef GS_DECLARE_PLAYER_PREF_FIELD

  // Puts every field back to its initial value, as at process start (tests,
  // and a fresh run inside one process).
  static void restoreInitialValues();
};

struct PlayerPrefQuest {
  static inline int ClickButton = 0;
  static void restoreInitialValues() { ClickButton = 0; }
};

}  // namespace gs
