// [Progress][GameController] First start, the later start that copies the
// record back, the singleton across scenes, and the operations.
#include <gtest/gtest.h>

#include "engine/core/paths.h"
#include "engine/core/prefs.h"
#include "engine/core/scene_loader.h"
#include "game/progress/game_data_record.h"
#include "game/progress/record_file.h"
#include "game/progress/preference_keys.h"
#include "progress_fixture.h"

namespace gs::test {
namespace {

// Runs GameController against a real save file and preference store, with ProgressTest supplying
// the world, the paths and the log. A test usually writes a GameData record to savePath(), starts
// a controller, compares its fields with the record, and reads the file back to see what was
// saved. The record has to be in place before the controller is added, because the controller
// reads it while starting. GameController::instance is static and shared by all controllers, so a
// second start within one test needs it reset first, or the newcomer removes itself.
std::vector<bool> boolsOf(const SharedArray<bool>& a) { return a.values(); }

// Decodes the file without going through a controller, so it shows what is really on disk. An
// unreadable record fails the test but does not stop it: the caller gets a default GameData, and
// its own checks go on.
GameData readSaveFile(const std::string& path) {
  serial::Result<GameData> record = GameDataRecord::read(readFileBytes(path));
  EXPECT_TRUE(record.ok()) << (record.ok() ? "" : record.error().text());
  return record.ok() ? std::move(record).value() : GameData{};
}

using GameControllerTest = ProgressTest;

TEST_F(GameControllerTest, FirstStartWithNoFileSetsDefaultsAndWritesTheFile) {
  ASSERT_FALSE(fileExists(savePath()));
  // The checks follow without a world step, so the whole first start, file included, has to be
  // done when this returns.
  GameController& gc = addController();

  EXPECT_EQ(GameController::instance.get(), &gc);
  EXPECT_FLOAT_EQ(gc.BgV, 0.5f);
  EXPECT_FLOAT_EQ(gc.SfxV, 0.5f);
  EXPECT_FLOAT_EQ(gc.MasterV, 0.5f);
  EXPECT_EQ(gc.toucSensitivity, 5);
  EXPECT_EQ(gc.primary, 0);
  EXPECT_EQ(gc.secondary, 1);
  EXPECT_EQ(boolsOf(gc.weapons), (std::vector<bool>{true, true, false, false}));
  EXPECT_EQ(gc.WeaponUpgradeLevel.values(), std::vector<int>(4, 0));
  // Stops the test on a wrong size, before the lines below index up to entry 13.
  ASSERT_EQ(gc.levels.size(), 14u);
  EXPECT_TRUE(gc.levels[0]);
  for (std::size_t i = 1; i < 14; ++i) EXPECT_FALSE(gc.levels[i]) << i;
  EXPECT_EQ(boolsOf(gc.players), (std::vector<bool>{true, false, false, false, false, false}));
  EXPECT_EQ(boolsOf(gc.achievements), std::vector<bool>(8, false));
  EXPECT_EQ(boolsOf(gc.collectedItems), std::vector<bool>(40, false));
  EXPECT_EQ(gc.coinMoney, 0);
  EXPECT_EQ(gc.TotalMedals, 0);
  EXPECT_EQ(gc.RewardCounter, 0);
  // Cleared in memory here and in the file below; a record with the flag still set would make the
  // next start wipe the progress.
  EXPECT_FALSE(gc.isGameStartedFirstTime);
  EXPECT_TRUE(gc.weaponp.isNull()) << "no scene set-up gave weapon powers";

  // The privacy key is stored and flushed to the preference file; the ad
  // consent is left unanswered for the player.
  PreferenceStore onDisk(dataDir() + "/prefs.json");
  // A second store opened on the same file sees just what has been flushed, not what PlayerPrefs
  // holds in memory.
  EXPECT_FALSE(onDisk.hasKey(prefkey::kGdpr));
  EXPECT_TRUE(onDisk.hasKey(prefkey::kPrivacy));
  // The fallback of −1 tells a stored 0 from a missing key.
  EXPECT_EQ(onDisk.getInt(prefkey::kPrivacy, -1), 0);

  ASSERT_TRUE(fileExists(savePath()));
  GameData saved = readSaveFile(savePath());
  EXPECT_FALSE(saved.getIsGameStartedFirstTime());
  EXPECT_EQ(saved.getToucSensitivity(), 5);
  EXPECT_EQ(saved.GetSecondaryWeapon(), 1);
  EXPECT_TRUE(saved.GetWeaponSpecs().isNull());
  ASSERT_TRUE(gc.data);
  EXPECT_TRUE(logged("toucSensitivity saved 5"));
}

TEST_F(GameControllerTest, ALaterStartKeepsTheConsentChoice) {
  addController("First run");
  PlayerPrefs::SetInt(prefkey::kGdpr, 1);
  // Frees the singleton so that the second controller takes over instead of removing itself. The
  // file written by the first run stays, which makes this a later start.
  GameController::instance.reset();
  addController("Second run");
  EXPECT_EQ(PlayerPrefs::GetInt(prefkey::kGdpr), 1) << "a later start keeps the player's answer";
}

// The record a player mid-game would have, written straight to the file.
GameData playedRecord() {
  // The numbers differ from the first-start defaults, for example 1234 coins against 0 and a
  // sensitivity of 8 against 5, so a field that was not copied shows up. The float values are
  // exact in binary and survive the file unchanged.
  GameData d;
  // Must be false, or the controller would run a first start over this record.
  d.setIsGameStartedFirstTime(false);
  d.SetSecondaryWeapon(3);
  d.SetPrimaryWeapon(2);
  d.setIsMusicOn(true);
  d.setPlayerXP(77);
  d.setDoubleCoins(true);
  d.setCurrentLevel(9);
  d.setSelectedPlayer(4);
  d.setSelectedWeapon(2);
  d.setCoins(1234);
  d.setHighScore(55);
  d.KilledEnemies(321);
  // The lists have their full lengths (6 players, 14 levels, 4 weapons, 8 achievements, 40 items),
  // so a start from this record has nothing to complete.
  d.setPlayers(SharedArray<bool>({true, true, false, false, false, false}));
  d.setLevels(SharedArray<bool>({true, true, true, false, false, false, false, false, false, false, false, false,
                                 false, true}));
  d.setWeapons(SharedArray<bool>({true, false, true, true}));
  d.setWeaponUpgradeLevel(SharedArray<int>({1, 0, 4, 2}));
  d.setAchievements(SharedArray<bool>::ofSize(8, true));
  SharedArray<bool> items = SharedArray<bool>::ofSize(40);
  // The last entry is set, so a list cut short on its way through the file would be noticed.
  items[39] = true;
  d.setCollectedItems(items);
  d.SetTotalTimePlayed(3600.25f);
  d.setRewardCounter(6);
  d.setBgV(0.25f);
  d.setSfxV(0.75f);
  d.setHeadShots(12);
  d.setToucSensitivity(8);
  // The null in second place checks that an empty entry survives and that the entries after it
  // keep their positions.
  d.setWeaponSpecs(WeaponPowerArray({std::make_shared<WeaponPower>(WeaponPower{10, 20}), nullptr,
                                     std::make_shared<WeaponPower>(WeaponPower{30, 40}),
                                     std::make_shared<WeaponPower>(WeaponPower{0, 5})}));
  d.setMasterVolume(0.125f);
  return d;
}

// Returns void because ASSERT_TRUE needs it. A failed assertion leaves this helper alone, and the
// calling test carries on.
void writeRecordTo(const std::string& path, const GameData& record) {
  auto bytes = GameDataRecord::write(record);
  ASSERT_TRUE(bytes.ok());
  writeFileBytes(path, bytes.value());
}

TEST_F(GameControllerTest, LaterStartCopiesEverySavedMemberBackButNotTheFourUncopiedOnes) {
  writeRecordTo(savePath(), playedRecord());
  // Building the record called setToucSensitivity, which logs. Without clearing, the check below
  // that reading runs no setter would find that line.
  clearLog();
  // Scene data gives the in-memory values that must survive the copy.
  Json scene = {{"objects",
                 {{{"id", "gc"},
                   {"name", "GameController"},
                   {"components", {{{"type", "GameController"}, {"currentLevel", 3}, {"doubleCoins", false}}}}}}}};
  // The scene's 3 and false differ from the record's 9 and true, so a copy of either member would
  // be visible.
  ASSERT_EQ(SceneLoader::loadSceneJson(world, scene, "inline"), "");
  GameController* gc = GameController::instance.get();
  ASSERT_TRUE(gc);

  EXPECT_EQ(gc->secondary, 3);
  EXPECT_EQ(gc->primary, 2);
  // Some members have other names in the record: TotalMedals is stored as the player XP, coinMoney
  // as the coins and TotalZombieKilled as the killed enemies.
  EXPECT_EQ(gc->TotalMedals, 77);
  EXPECT_EQ(gc->selectedWeapon, 2);
  EXPECT_EQ(gc->coinMoney, 1234);
  EXPECT_EQ(gc->highScore, 55);
  EXPECT_EQ(gc->TotalZombieKilled, 321);
  EXPECT_FLOAT_EQ(gc->TotalTimePlayed, 3600.25f);
  EXPECT_EQ(gc->RewardCounter, 6);
  EXPECT_FLOAT_EQ(gc->BgV, 0.25f);
  EXPECT_FLOAT_EQ(gc->SfxV, 0.75f);
  EXPECT_FLOAT_EQ(gc->MasterV, 0.125f);
  EXPECT_EQ(gc->headShots, 12);
  EXPECT_EQ(gc->toucSensitivity, 8);
  EXPECT_EQ(boolsOf(gc->weapons), (std::vector<bool>{true, false, true, true}));
  EXPECT_EQ(gc->WeaponUpgradeLevel.values(), (std::vector<int>{1, 0, 4, 2}));
  EXPECT_TRUE(gc->levels[13]);
  EXPECT_FALSE(gc->levels[12]);
  EXPECT_TRUE(gc->collectedItems[39]);
  EXPECT_EQ(boolsOf(gc->achievements), std::vector<bool>(8, true));
  ASSERT_EQ(gc->weaponp.size(), 4u);
  EXPECT_EQ(gc->weaponp[0]->Power, 10);
  EXPECT_FALSE(gc->weaponp[1]);
  EXPECT_EQ(gc->weaponp[2]->damage, 40);

  // Not copied: the fields keep their scene values.
  EXPECT_EQ(gc->currentLevel, 3);
  EXPECT_FALSE(gc->doubleCoins);
  ASSERT_TRUE(gc->data);
  EXPECT_TRUE(gc->data->getIsMusicOn());
  EXPECT_EQ(gc->data->getSelectedPlayer(), 4);
  EXPECT_EQ(gc->data->getCurrentLevel(0), 9);

  // The arrays are the record's own, not copies.
  EXPECT_TRUE(gc->levels.sameAs(gc->data->getLevels()));
  // Because the arrays are shared, a change to an entry through the controller is at once a change
  // to the record.
  EXPECT_TRUE(gc->weaponp.sameAs(gc->data->GetWeaponSpecs()));
  EXPECT_FALSE(logged("toucSensitivity saved")) << "reading a file runs no setter";
  EXPECT_FALSE(logged("SAVE:")) << "a good file needs no repair";
}

TEST_F(GameControllerTest, SaveWritesTheFieldsAndKeepsTheUncopiedMembersOfTheRecord) {
  writeRecordTo(savePath(), playedRecord());
  GameController& gc = addController();
  gc.coinMoney = 5000;
  gc.TotalMedals = 12;
  // Changes an entry in place; replacing the whole array would not test the sharing with the
  // record.
  gc.levels[5] = true;
  gc.weaponp[0]->Power = 99;
  // This field and the next get values unlike the record's 9 and true, to prove that Save leaves
  // those two members alone.
  gc.currentLevel = 11;
  gc.doubleCoins = false;
  gc.Save();

  GameData saved = readSaveFile(savePath());
  EXPECT_EQ(saved.getCoins(), 5000);
  EXPECT_EQ(saved.getPlayerXP(), 12);
  EXPECT_TRUE(saved.getLevels()[5]);
  EXPECT_EQ(saved.GetWeaponSpecs()[0]->Power, 99);
  EXPECT_FALSE(saved.GetWeaponSpecs()[1]) << "a null weapon entry stays null";
  // The controller never writes these four; the record keeps what it held.
  EXPECT_EQ(saved.getCurrentLevel(0), 9);
  EXPECT_TRUE(saved.getDoubleCoins());
  EXPECT_TRUE(saved.getIsMusicOn());
  EXPECT_EQ(saved.getSelectedPlayer(), 4);
  EXPECT_TRUE(logged("toucSensitivity saved 8"));
}

TEST_F(GameControllerTest, ARecordThatSaysFirstStartRunsTheFirstStart) {
  GameData record = playedRecord();
  // The file exists and is readable, so the flag alone decides that this is a first start.
  record.setIsGameStartedFirstTime(true);
  writeRecordTo(savePath(), record);
  GameController& gc = addController();
  EXPECT_EQ(gc.coinMoney, 0);
  EXPECT_FALSE(gc.isGameStartedFirstTime);
  EXPECT_EQ(readSaveFile(savePath()).getCoins(), 0);
  // The replaced file is the backup, not lost.
  EXPECT_EQ(readSaveFile(backupPathOf(savePath())).getCoins(), 1234);
}

TEST_F(GameControllerTest, ARecordWithMissingOrShortArraysIsCompletedWithFirstStartEntries) {
  GameData record = playedRecord();
  record.setLevels(SharedArray<bool>({true, true, true}));
  // A default-constructed list is a missing one, which the log reports differently from a list
  // that is too short.
  record.setWeapons(SharedArray<bool>());
  record.setCollectedItems(SharedArray<bool>());
  writeRecordTo(savePath(), record);
  GameController& gc = addController();

  ASSERT_EQ(gc.levels.size(), 14u);
  EXPECT_TRUE(gc.levels[2]) << "saved entries are kept";
  // Entries 3 to 13 are filled in as a first start would set them, which is false for every level
  // but the first.
  EXPECT_FALSE(gc.levels[3]);
  EXPECT_EQ(boolsOf(gc.weapons), (std::vector<bool>{true, true, false, false}));
  EXPECT_EQ(gc.collectedItems.size(), 40u);
  EXPECT_EQ(gc.coinMoney, 1234) << "the rest of the progress is read as saved";
  EXPECT_TRUE(logged("SAVE: the saved levels list has 3 entries of 14"));
  EXPECT_TRUE(logged("SAVE: the saved weapons list is missing"));
  // Had completion built a new array, the controller and its record would hold different lists
  // from here on.
  EXPECT_TRUE(gc.levels.sameAs(gc.data->getLevels())) << "completed in the shared array itself";
}

TEST_F(GameControllerTest, ASecondControllerInALaterSceneRemovesItselfAndTouchesNothing) {
  ASSERT_EQ(world.loadSceneNow("Menu"), "");
  GameController* live = GameController::instance.get();
  ASSERT_TRUE(live);
  ASSERT_EQ(live->weaponp.size(), 4u);
  EXPECT_EQ(live->weaponp[1]->Power, 5) << "weapon powers come from the scene set-up";
  // Differs from the first-start 0, so a reset by the second controller would show.
  live->coinMoney = 700;
  live->Save();
  // The file goes missing and the player refuses consent: a copy that ran a
  // first start would write defaults and consent over both.
  std::filesystem::remove(savePath());
  PlayerPrefs::SetInt(prefkey::kGdpr, 1);

  // The load is only requested here. The two steps let it happen and let the extra controller's
  // removal finish before anything is counted.
  ASSERT_TRUE(world.loadScene("Mission"));
  step();
  step();
  EXPECT_EQ(world.activeScene().name(), "Mission");
  // The first controller outlives the scene it came from, so `live` is still valid after the
  // change.
  EXPECT_EQ(GameController::instance.get(), live);
  EXPECT_EQ(live->coinMoney, 700);
  EXPECT_EQ(live->weaponp.size(), 4u);
  EXPECT_EQ(world.findObjectsOfType<GameController>().size(), 1u);
  EXPECT_TRUE(world.find("Ground"));
  // A file here would mean that a first start or a Save had run during the scene change.
  EXPECT_FALSE(fileExists(savePath()));
  EXPECT_EQ(PlayerPrefs::GetInt(prefkey::kGdpr), 1);
}

TEST_F(GameControllerTest, TwoControllersInOneSceneKeepTheFirst) {
  GameController& first = addController("First");
  first.coinMoney = 42;
  addController("Second");
  // The extra controller is counted only after a frame has run, which gives its removal time to
  // complete.
  step();
  EXPECT_EQ(GameController::instance.get(), &first);
  EXPECT_EQ(world.findObjectsOfType<GameController>().size(), 1u);
  EXPECT_FALSE(world.find("Second"));
  EXPECT_EQ(first.coinMoney, 42);
}

TEST_F(GameControllerTest, UnLockAllWeaponsOwnsEveryWeaponAndSaves) {
  GameController& gc = addController();
  // Saves by itself: the file is read next with no call to Save in between. Before this, a first
  // start owns just the first two weapons.
  gc.UnLockAllWeapons();
  EXPECT_EQ(boolsOf(gc.weapons), std::vector<bool>(4, true));
  EXPECT_EQ(boolsOf(readSaveFile(savePath()).getWeapons()), std::vector<bool>(4, true));
}

TEST_F(GameControllerTest, SaveWithoutARecordLeavesTheFileAsItWas) {
  GameController& gc = addController();
  gc.coinMoney = 10;
  gc.Save();
  const auto before = readFileBytes(savePath());
  // Drops the record but keeps the controller running, the state in which Save has nothing to
  // write from.
  gc.data.reset();
  // A value unlike the saved 10, so any write would change the bytes compared below.
  gc.coinMoney = 20;
  gc.Save();
  EXPECT_EQ(readFileBytes(savePath()), before);
  EXPECT_TRUE(logged("SAVE: no progress record to write yet"));
}

TEST_F(GameControllerTest, LoadReplacesTheRecordButNotTheFields) {
  GameController& gc = addController();
  gc.coinMoney = 300;
  gc.Save();
  // Moves the field away from the saved 300, so the checks can tell which side Load changed.
  gc.coinMoney = 1;
  // Only `data` is refreshed. The fields are what Save writes, so a Save after this would put 1 in
  // the file in place of 300.
  gc.Load();
  EXPECT_EQ(gc.coinMoney, 1);
  EXPECT_EQ(gc.data->getCoins(), 300);
}

TEST_F(GameControllerTest, OperationsAreReachableByNameFromSceneData) {
  GameController& gc = addController();
  gc.coinMoney = 64;
  // An empty string means that the operation was found and run; the file then proves its effect.
  EXPECT_EQ(callOperation(gc, "Save"), "");
  EXPECT_EQ(readSaveFile(savePath()).getCoins(), 64);
  // These are only looked up by name, not called.
  for (const char* op : {"Load", "InitializeGameVariables", "MakeSingleton", "UnLockAllWeapons"})
    EXPECT_TRUE(GameController::staticType().operation(op)) << op;
}

}  // namespace
}  // namespace gs::test
