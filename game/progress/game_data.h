// GameData: the save record written to "/GameData.dat". Its 26 members are
// listed once, in the order the file lists them (record_fields.h); a new
// record holds false, 0 and null everywhere. Each member has one accessor pair, used by the controller's
// first-start and save steps; the arrays are shared, not copied (see
// shared_array.h). The byte form lives in game_data_record.h.
// Depends on record_fields.h, weapon_power.h and engine/core/log.h.
#pragma once

#include "game/progress/record_fields.h"
#include "game/progress/shared_array.h"
#include "game/progress/weapon_power.h"

namespace gs {

class GameData {
 public:
  void setMasterVolume(float mas) { _masterVolume = mas; }
  float getMasterVolume() const { return _masterVolume; }
  // Also writes the log line "toucSensitivity saved <value>".
  void setToucSensitivity(int value);
  int getToucSensitivity() const { return _toucSensitivity; }
  void setHeadShots(int value) { _HeadShots = value; }
  int getHeadShots() const { return _HeadShots; }
  void setBgV(float value) { _BgV = value; }
  float getBgV() const { return _BgV; }
  void setSfxV(float value) { _SfxV = value; }
  float getSfxV() const { return _SfxV; }
  void setRewardCounter(int value) { rewardCounter = value; }
  int GetRewardCounter() const { return rewardCounter; }
  void setWeaponSpecs(WeaponPowerArray value) { wp = std::move(value); }
  WeaponPowerArray GetWeaponSpecs() const { return wp; }
  void SetTotalTimePlayed(float value) { TotalTimePlayed = value; }
  float getTotalTimePlayed() const { return TotalTimePlayed; }
  void setWeaponUpgradeLevel(SharedArray<int> value) { WeaponUpgradeLevel = std::move(value); }
  SharedArray<int> GetWeaponUpgradeLevel() const { return WeaponUpgradeLevel; }
  void SetPrimaryWeapon(int value) { primaryWeapon = value; }
  int GetPrimaryWeapon() const { return primaryWeapon; }
  void SetSecondaryWeapon(int value) { secondaryWeapon = value; }
  int GetSecondaryWeapon() const { return secondaryWeapon; }
  void setDoubleCoins(bool value) { doubleCoins = value; }
  bool getDoubleCoins() const { return doubleCoins; }
  void setIsGameStartedFirstTime(bool value) { isGameStartedFirstTime = value; }
  bool getIsGameStartedFirstTime() const { return isGameStartedFirstTime; }
  void setIsMusicOn(bool value) { isMusicOn = value; }
  bool getIsMusicOn() const { return isMusicOn; }
  void setSelectedPlayer(int value) { selectedPlayer = value; }
  int getSelectedPlayer() const { return selectedPlayer; }
  void setSelectedWeapon(int value) { selectedWeapon = value; }
  int getSelectedWeapon() const { return selectedWeapon; }
  void setCoins(int value) { _coins = value; }
  int getCoins() const { return _coins; }
  void setHighScore(int value) { highScore = value; }
  int getHighScore() const { return highScore; }
  void setCurrentLevel(int value) { currentLevel = value; }
  // The argument is ignored; the record's own value is returned.
  int getCurrentLevel(int currentLevel) const { return this->currentLevel; }
  void setPlayerXP(int xp) { PlayerXP = xp; }
  int getPlayerXP() const { return PlayerXP; }
  void KilledEnemies(int killed) { _killed = killed; }
  int getKilled() const { return _killed; }
  void setPlayers(SharedArray<bool> value) { players = std::move(value); }
  SharedArray<bool> getPlayers() const { return players; }
  void setLevels(SharedArray<bool> value) { levels = std::move(value); }
  SharedArray<bool> getLevels() const { return levels; }
  void setWeapons(SharedArray<bool> value) { weapons = std::move(value); }
  SharedArray<bool> getWeapons() const { return weapons; }
  void setAchievements(SharedArray<bool> value) { achievements = std::move(value); }
  SharedArray<bool> getAchievements() const { return achievements; }
  void setCollectedItems(SharedArray<bool> value) { collectedItems = std::move(value); }
  SharedArray<bool> getCollectedItems() const { return collectedItems; }

 private:
  // The byte form reads and writes the members directly, as a deserialiser
  // does: no setter runs (and no log line is written) while a file is read.
  friend struct RecordAccess;

// The record's members in file order: the one list its fields, its class
// record in the file, its writing and its reading are made from.
#define GS_GAME_DATA_FIELDS(X)              \
  X(bool, isGameStartedFirstTime)           \
  X(int, secondaryWeapon)                   \
  X(int, primaryWeapon)                     \
  X(bool, isMusicOn)                        \
  X(int, PlayerXP)                          \
  X(bool, doubleCoins)                      \
  X(int, currentLevel)                      \
  X(int, selectedPlayer)                    \
  X(int, selectedWeapon)                    \
  X(int, _coins)                            \
  X(int, highScore)                         \
  X(int, _killed)                           \
  X(SharedArray<bool>, players)             \
  X(SharedArray<bool>, levels)              \
  X(SharedArray<bool>, weapons)             \
  X(SharedArray<int>, WeaponUpgradeLevel)   \
  X(SharedArray<bool>, achievements)        \
  X(SharedArray<bool>, collectedItems)      \
  X(float, TotalTimePlayed)                 \
  X(int, rewardCounter)                     \
  X(float, _BgV)                            \
  X(float, _SfxV)                           \
  X(int, _HeadShots)                        \
  X(int, _toucSensitivity)                  \
  X(WeaponPowerArray, wp)                   \
  X(float, _masterVolume)
  GS_RECORD_FIELDS(GameData, GS_GAME_DATA_FIELDS)
#undef GS_GAME_DATA_FIELDS
};

}  // namespace gs
