// GameController: singleton registration, start-up, first start, Save, Load.
#include "game/progress/game_controller.h"

#include "engine/core/log.h"
#include "engine/core/paths.h"
#include "engine/core/prefs.h"
#include "engine/core/world.h"
#include "game/progress/game_data_record.h"
#include "game/progress/preference_keys.h"
#include "game/progress/record_file.h"

namespace gs {

namespace {

// The arrays a first start creates.
constexpr std::size_t kPlayerCount = 6;
constexpr std::size_t kMissionCount = 14;
constexpr std::size_t kWeaponCount = 4;
constexpr std::size_t kAchievementCount = 8;
constexpr std::size_t kCollectableCount = 40;

// count must be at least 1, because entry 0 is written unconditionally. A count of 6 gives one
// true followed by five false.
std::vector<bool> firstEntryTrue(std::size_t count) {
  std::vector<bool> values(count, false);
  values[0] = true;
  return values;
}
std::vector<bool> firstStartPlayers() { return firstEntryTrue(kPlayerCount); }
std::vector<bool> firstStartLevels() { return firstEntryTrue(kMissionCount); }
// Written out by hand, so its length has to be kept equal to kWeaponCount, which sizes the upgrade
// list.
std::vector<bool> firstStartWeapons() { return {true, true, false, false}; }
std::vector<int> firstStartUpgradeLevels() { return std::vector<int>(kWeaponCount, 0); }
std::vector<bool> firstStartAchievements() { return std::vector<bool>(kAchievementCount, false); }
std::vector<bool> firstStartCollectedItems() { return std::vector<bool>(kCollectableCount, false); }

// Every user indexes these arrays up to their first-start length. A record
// from elsewhere may hold a null or shorter array: the missing entries take
// their first-start values (in the shared array itself), and the saved
// entries are kept.
template <class T>
void completeArray(SharedArray<T>& array, std::vector<T> firstStart, const char* name) {
  if (array.isNull()) {
    log(std::string("SAVE: the saved ") + name + " list is missing; it starts as on a first start");
    // This rebinds only the controller's field; the loaded record keeps its null array until
    // fillRecord hands it the new one.
    array = SharedArray<T>(std::move(firstStart));
    return;
  }
  // A longer saved list is kept whole, extra entries included.
  if (array.size() >= firstStart.size()) return;
  logs("SAVE: the saved ", name, " list has ", array.size(), " entries of ", firstStart.size(),
       "; the missing ones start as on a first start");
  // Starting at the saved size leaves saved entries untouched: a levels list of 10 gains entries
  // 10 to 13, all false.
  for (std::size_t i = array.size(); i < firstStart.size(); ++i) array.values().push_back(firstStart[i]);
}

}  // namespace

void GameController::describe(Describe<GameController>& d) {
  d.field("SfxV", &GameController::SfxV)
      .field("MasterV", &GameController::MasterV)
      .field("BgV", &GameController::BgV)
      .field("health", &GameController::health)
      .field("currentLevel", &GameController::currentLevel)
      .field("toucSensitivity", &GameController::toucSensitivity)
      .field("currentScore", &GameController::currentScore)
      .field("TotalTimePlayed", &GameController::TotalTimePlayed)
      .field("headShots", &GameController::headShots)
      .field("isGameStartedFromLevelMenu", &GameController::isGameStartedFromLevelMenu)
      .field("isGameStartedFirstTime", &GameController::isGameStartedFirstTime)
      .field("secondary", &GameController::secondary)
      .field("primary", &GameController::primary)
      .field("doubleCoins", &GameController::doubleCoins)
      .field("TotalZombieKilled", &GameController::TotalZombieKilled)
      .field("selectedWeapon", &GameController::selectedWeapon)
      .field("coinMoney", &GameController::coinMoney)
      .field("highScore", &GameController::highScore)
      .field("TotalMedals", &GameController::TotalMedals)
      .field("RewardCounter", &GameController::RewardCounter)
      .field("players", &GameController::players)
      .field("levels", &GameController::levels)
      .field("weaponp", &GameController::weaponp)
      .field("weapons", &GameController::weapons)
      .field("WeaponUpgradeLevel", &GameController::WeaponUpgradeLevel)
      .field("achievements", &GameController::achievements)
      .field("collectedItems", &GameController::collectedItems)
      .op("Save", &GameController::Save)
      .op("Load", &GameController::Load)
      .op("InitializeGameVariables", &GameController::InitializeGameVariables)
      .op("MakeSingleton", &GameController::MakeSingleton)
      .op("UnLockAllWeapons", &GameController::UnLockAllWeapons);
}

std::string GameController::saveFilePath() { return persistentDataPath() + "/GameData.dat"; }

void GameController::onCreated() {
  MakeSingleton();
  // A copy that is being removed does not start up: its first start would
  // write defaults (and consent) over the live instance's file.
  if (instance.get() == this) InitializeGameVariables();
}

void GameController::MakeSingleton() {
  // Calling this again on the live instance is harmless: it falls through and registers itself
  // once more.
  if (instance && instance.get() != this) {
    // Removes the whole game object, not just this component, and returns before `instance` can be
    // rebound to the copy.
    world().destroy(&gameObject());
    return;
  }
  instance.reset(this);
  gameObject().keepAcrossScenes();
}

// Load must run first, since it sets both saveOutOfReach_ and `data`, which decide between
// stopping, copying the record and a first start.
void GameController::InitializeGameVariables() {
  Load();
  // Without this return, firstStart would go on to save defaults over a file that exists but could
  // not be opened.
  if (saveOutOfReach_) return;
  if (data) {
    isGameStartedFirstTime = data->getIsGameStartedFirstTime();
    // A record whose flag is still true does not count as progress; it falls through to firstStart
    // like a missing one.
    if (!isGameStartedFirstTime) {
      copyFromRecord(*data);
      return;
    }
  }
  isGameStartedFirstTime = true;
  firstStart();
}

// The counterpart of fillRecord; a saved member has to appear in both. TotalMedals is stored as
// the record's PlayerXP. The arrays stay shared with the record, so changing an entry changes
// `data` at once, but the file only at the next Save.
void GameController::copyFromRecord(const GameData& record) {
  toucSensitivity = record.getToucSensitivity();
  headShots = record.getHeadShots();
  RewardCounter = record.GetRewardCounter();
  secondary = record.GetSecondaryWeapon();
  primary = record.GetPrimaryWeapon();
  TotalTimePlayed = record.getTotalTimePlayed();
  TotalMedals = record.getPlayerXP();
  TotalZombieKilled = record.getKilled();
  selectedWeapon = record.getSelectedWeapon();
  coinMoney = record.getCoins();
  highScore = record.getHighScore();
  players = record.getPlayers();
  levels = record.getLevels();
  weapons = record.getWeapons();
  WeaponUpgradeLevel = record.GetWeaponUpgradeLevel();
  achievements = record.getAchievements();
  collectedItems = record.getCollectedItems();
  MasterV = record.getMasterVolume();
  // Replaces any value scene data gave weaponp, even with null; this array is not completed below.
  weaponp = record.GetWeaponSpecs();
  BgV = record.getBgV();
  SfxV = record.getSfxV();

  completeArray(players, firstStartPlayers(), "players");
  completeArray(levels, firstStartLevels(), "levels");
  completeArray(weapons, firstStartWeapons(), "weapons");
  completeArray(WeaponUpgradeLevel, firstStartUpgradeLevels(), "WeaponUpgradeLevel");
  completeArray(achievements, firstStartAchievements(), "achievements");
  completeArray(collectedItems, firstStartCollectedItems(), "collectedItems");
}

// Resets the two consent preferences and every saved field except weaponp, which keeps its scene
// value and so enters the new record.
void GameController::firstStart() {
  PlayerPrefs::SetInt(prefkey::kGdpr, 0);
  PlayerPrefs::SetInt(prefkey::kPrivacy, 0);
  PlayerPrefs::Save();

  BgV = SfxV = MasterV = 0.5f;
  currentLevel = 0;
  toucSensitivity = 5;
  headShots = coinMoney = highScore = TotalMedals = RewardCounter = TotalZombieKilled = selectedWeapon = 0;
  // Cleared before the record is filled, so the written file says the set-up is done and the next
  // launch copies it instead of starting over.
  isGameStartedFirstTime = false;
  secondary = 1;
  primary = 0;
  TotalTimePlayed = 0.0f;

  WeaponUpgradeLevel = SharedArray<int>(firstStartUpgradeLevels());
  players = SharedArray<bool>(firstStartPlayers());
  levels = SharedArray<bool>(firstStartLevels());
  weapons = SharedArray<bool>(firstStartWeapons());
  achievements = SharedArray<bool>(firstStartAchievements());
  collectedItems = SharedArray<bool>(firstStartCollectedItems());

  // Save writes nothing while `data` is null, so the record has to exist before it is called.
  data = std::make_unique<GameData>();
  fillRecord(*data);
  Save();
  // On success this replaces `data` with a record decoded from the file, whose arrays are separate
  // from the fields' until the next fillRecord shares them again.
  Load();
}

// isMusicOn, doubleCoins, currentLevel and selectedPlayer are not set here, so the record keeps
// the values it was loaded or created with.
void GameController::fillRecord(GameData& record) {
  record.setMasterVolume(MasterV);
  record.setToucSensitivity(toucSensitivity);
  record.setHeadShots(headShots);
  record.setBgV(BgV);
  record.setSfxV(SfxV);
  record.setRewardCounter(RewardCounter);
  record.setWeaponSpecs(weaponp);
  record.SetTotalTimePlayed(TotalTimePlayed);
  record.SetSecondaryWeapon(secondary);
  record.SetPrimaryWeapon(primary);
  record.setSelectedWeapon(selectedWeapon);
  record.setCoins(coinMoney);
  record.setHighScore(highScore);
  // Despite its name, this setter stores the total and does not add to it, so repeated saves do
  // not inflate the count.
  record.KilledEnemies(TotalZombieKilled);
  record.setIsGameStartedFirstTime(isGameStartedFirstTime);
  record.setPlayerXP(TotalMedals);
  record.setPlayers(players);
  record.setLevels(levels);
  record.setWeapons(weapons);
  record.setWeaponUpgradeLevel(WeaponUpgradeLevel);
  record.setAchievements(achievements);
  record.setCollectedItems(collectedItems);
}

void GameController::Save() {
  const std::string path = saveFilePath();
  // An empty file in place of the last good one would lose all progress, so
  // without a record the file is left alone.
  if (!data) {
    log("SAVE: no progress record to write yet; " + path + " is left as it is");
    return;
  }
  fillRecord(*data);
  // The record is serialised in memory first, so a failure here returns before the file is
  // touched.
  if (std::string err = GameDataRecord::writeInto(*data, saveBytes_); !err.empty()) {
    log("SAVE: the progress record cannot be written (" + err + "); " + path + " is unchanged");
    return;
  }
  writeRecordFile(path, saveBytes_);
}

// Refreshes only `data`; the fields that play uses change when InitializeGameVariables copies the
// record into them.
void GameController::Load() {
  const RecordFileSource source =
      readRecordFile(saveFilePath(), [this](std::span<const std::uint8_t> bytes) -> std::string {
        serial::Result<GameData> record = GameDataRecord::read(bytes);
        // A non-empty text rejects these bytes, and `data` still holds the earlier record because
        // it is replaced only after a full decode.
        if (!record) return record.error().text();
        data = std::make_unique<GameData>(std::move(record).value());
        return "";
      });
  // Set anew on each Load, so a later load that can open the file clears it.
  saveOutOfReach_ = source == RecordFileSource::OutOfReach;
}

void GameController::UnLockAllWeapons() {
  // auto&& also binds to the temporary proxies that a vector<bool> yields in place of real
  // references.
  for (auto&& owned : weapons) owned = true;
  Save();
}

GS_REGISTER_COMPONENT(GameController)

}  // namespace gs
