// GameController: the one long-lived holder of the player's progress (coins,
// medals, owned and upgraded weapons, unlocked missions, statistics, volumes,
// touch sensitivity) and its save file "/GameData.dat" in the data folder.
//
// Every scene the game can start in carries one. The first to be created
// becomes `instance` and survives scene changes; a later copy removes its
// object and does nothing else. At creation the live one loads the file and
// copies it into its fields, or runs the first-start set-up and writes the
// file. Users read and change the fields directly, then call Save().
//
// Scene data may set any field; only `weaponp` (per-weapon range and damage
// bonus, four entries expected, may be null) survives the start-up step.
// Depends on game_data.h, game_data_record.h, record_file.h,
// preference_keys.h, engine/core (component, prefs, paths, log).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/description.h"
#include "game/progress/game_data.h"

namespace gs {

class GameController : public Component {
  GS_COMPONENT(GameController, Component)

 public:
  static void describe(Describe<GameController>& d);

  // The live controller; null until the first one registers. Test it before use.
  static inline Ref<GameController> instance;
  // The record last loaded or built; null until then and when none could be read.
  std::unique_ptr<GameData> data;

  float SfxV = 0.0f;     // sound-effects volume [Limit: 0..1]
  float MasterV = 0.0f;  // master volume [Limit: 0..1]
  float BgV = 0.0f;      // music volume [Limit: 0..1]
  int health = 0;        // set to 0 by the mission clock's time-over
  int currentLevel = 0;  // not saved
  int toucSensitivity = 0;  // touch-look sensitivity on the settings scale
  int currentScore = 0;
  float TotalTimePlayed = 0.0f;  // seconds
  int headShots = 0;
  bool isGameStartedFromLevelMenu = false;
  bool isGameStartedFirstTime = false;  // true while the first-start set-up is pending
  int secondary = 0;  // weapon index in the secondary slot
  int primary = 0;    // weapon index in the primary slot
  bool doubleCoins = false;
  int TotalZombieKilled = 0;
  int selectedWeapon = 0;
  int coinMoney = 0;  // coin balance
  int highScore = 0;
  int TotalMedals = 0;    // medal balance
  int RewardCounter = 0;  // next step of the daily prize sequence [Limit: 0..7]
  SharedArray<bool> players;          // 6 entries
  SharedArray<bool> levels;           // 14 entries; entry i: mission i unlocked
  WeaponPowerArray weaponp;           // per weapon; may be null, entries may be null
  SharedArray<bool> weapons;          // 4 entries; entry i: weapon i owned
  SharedArray<int> WeaponUpgradeLevel;  // 4 entries; upgrades bought per weapon
  SharedArray<bool> achievements;     // 8 entries
  SharedArray<bool> collectedItems;   // 40 entries

  void onCreated() override;

  // Copies the fields into `data` and puts the file in place safely; a failed
  // write leaves the previous file (a log line says why).
  void Save();
  // Reads the file (or, when it is damaged, its backup) into `data`; leaves
  // `data` as it was when neither can be read. A file that cannot be opened
  // is left alone and stops the game (record_file.h).
  void Load();
  // Start-up: Load, then copy the record into the fields, or first start.
  void InitializeGameVariables();
  // Becomes the live instance, or removes this copy's object.
  void MakeSingleton();
  // Marks every weapon owned and saves.
  void UnLockAllWeapons();

  // persistentDataPath() + "/GameData.dat".
  static std::string saveFilePath();

 private:
  void fillRecord(GameData& record);
  void copyFromRecord(const GameData& record);
  void firstStart();

  // The save file is there but cannot be opened: the game is stopping, and
  // no first start may be written in its place.
  bool saveOutOfReach_ = false;
  // The bytes of the last save; kept so that each save reuses the buffer.
  std::vector<std::uint8_t> saveBytes_;
};

}  // namespace gs
