// [Progress][PlayerPref] The run-time state's initial values, and the
// preference keys' spelling and defaults.
#include <gtest/gtest.h>

#include "engine/core/prefs.h"
#include "game/progress/player_pref.h"
#include "game/progress/preference_keys.h"
#include "progress_fixture.h"

namespace gs::test {
namespace {

using PlayerPrefTest = ProgressTest;

// PlayerPref and PlayerPrefQuest keep run-time state in static fields, which outlive a single
// test, so the first test checks both the values they start with and that restoring brings those
// back. The other two deal with the stored preferences: the exact text of the keys, fixed or built
// from a number or name, and the value each kind of key reads as when nothing is stored.
TEST_F(PlayerPrefTest, FieldsStartAtTheirInitialValuesAndCanBeRestored) {
  auto expectInitial = [] {
    EXPECT_EQ(PlayerPref::Fov, 1);
    EXPECT_EQ(PlayerPref::Range_AutoFire, 500);
    EXPECT_EQ(PlayerPref::ZombieKilled, 0);
    EXPECT_EQ(PlayerPref::MissionNo, 0);
    EXPECT_EQ(PlayerPref::TotalGrenade, 0);
    EXPECT_FLOAT_EQ(PlayerPref::Sensitivity, 0.0f);
    EXPECT_FALSE(PlayerPref::isGameRestarted);
    EXPECT_FALSE(PlayerPref::QuestCompleted);
    EXPECT_FALSE(PlayerPref::IsGameOver);
    EXPECT_FALSE(PlayerPref::IsGamePause);
    EXPECT_FALSE(PlayerPref::Is);
    EXPECT_FALSE(PlayerPref::isMinesTextShow);
    EXPECT_TRUE(PlayerPref::is_apply_chang);
    EXPECT_TRUE(PlayerPref::Use_AutoFire);
    EXPECT_TRUE(PlayerPref::AutoFire);
    EXPECT_TRUE(PlayerPref::IsSoundOn);
    EXPECT_TRUE(PlayerPref::IsMusicOn);
    EXPECT_TRUE(PlayerPref::IsQualityLow);
    EXPECT_TRUE(PlayerPref::IsComeFromMenu);
    EXPECT_FALSE(PlayerPref::Menu_Loading);
    EXPECT_FALSE(PlayerPref::CurrentGun);
    EXPECT_EQ(PlayerPref::CurrentWeaponName, "Sniper");
    EXPECT_EQ(PlayerPref::RewardedBonusType, "Cash");
    EXPECT_EQ(PlayerPref::MissionTask, "Eleminate Zombies And Complete Your Give Objectives");
    EXPECT_EQ(PlayerPref::MissionName, "SuicideFactory");
    EXPECT_EQ(PlayerPrefQuest::ClickButton, 0);
  };
  // The fixture has already restored PlayerPref, but not PlayerPrefQuest. ClickButton is 0 here
  // only as long as a test that changes it also restores it, as this one does below.
  expectInitial();

  // One field of each sort is changed, a number, a flag, a text and an object reference, each to
  // something other than its initial value, so a restore that did nothing would fail the second
  // check.
  PlayerPref::Fov = 3;
  PlayerPref::ZombieKilled = 17;
  PlayerPref::IsComeFromMenu = false;
  PlayerPref::MissionName = "Environment";
  PlayerPref::CurrentGun.reset(&world.create("Gun"));
  PlayerPrefQuest::ClickButton = 2;
  // The two classes have separate restore functions, and both are needed before the shared check
  // can pass again.
  PlayerPref::restoreInitialValues();
  PlayerPrefQuest::restoreInitialValues();
  expectInitial();
}

TEST_F(PlayerPrefTest, KeysAreSpeltAsTheGameStoresThem) {
  // Each pair is the built key and its literal text. Spaces and signs count, as in
  // "Temp_percentage =4", because a value stored under one spelling is not found under another.
  // The two upgrade rows compare with constants, so they check that function and constant agree.
  const std::pair<std::string, std::string> cases[] = {
      {prefkey::plusAccuracy(2), "PlusAccuracy2"},
      {prefkey::plusRange(0), "PlusRange0"},
      {prefkey::plusDamage(3), "PlusDamage3"},
      {prefkey::taskCompleted(11), "TaskCompleted11"},
      {prefkey::tempPercentage(4), "Temp_percentage =4"},
      {prefkey::totalEnemyInMission(13), "Total Enemy In Mission 13"},
      {prefkey::totalEnemiesKillsByWeapon("Sniper"), "Total Enemies Kills By Weapon Sniper"},
      {prefkey::totalShots("HeadShot"), "Total HeadShot"},
      {prefkey::upgrade("grenade"), std::string(prefkey::kUpgradeGrenade)},
      {prefkey::upgrade("armor"), std::string(prefkey::kUpgradeArmor)},
      {std::string(prefkey::kTotalGarnade), "TotalGarnade"},
      {std::string(prefkey::kTotalTimePlayed), "Total Time Played"},
      {std::string(prefkey::kTotalEnemiesKillsInAllMissions), "Total Enemies Kills In All Missions"},
      {std::string(prefkey::kLastTimeClicked), "LastTimeClicked"},
      {std::string(prefkey::kMyRewardKey), "MY_REWARD_KEY"},
  };
  for (const auto& [built, expected] : cases) EXPECT_EQ(built, expected);
}

TEST_F(PlayerPrefTest, EveryKeyReadsItsKindsDefaultWhenMissing) {
  // A store that holds other keys, but none of the game's.
  PlayerPrefs::SetInt("unrelated", 9);
  for (const prefkey::PreferenceKey& row : prefkey::allPreferenceKeys()) {
    // A family row holds only the common start of its keys, so a 1 is added to get a concrete key;
    // other rows are used as they are.
    const std::string key = std::string(row.key) + (row.family ? "1" : "");
    SCOPED_TRACE(key);
    // Checked first, so that the zero or empty text read below is known to be the default and not
    // a stored value.
    EXPECT_FALSE(PlayerPrefs::HasKey(key));
    switch (row.kind) {
      case prefkey::PreferenceKind::Int: EXPECT_EQ(PlayerPrefs::GetInt(key), 0); break;
      case prefkey::PreferenceKind::Float: EXPECT_EQ(PlayerPrefs::GetFloat(key), 0.0f); break;
      case prefkey::PreferenceKind::Text: EXPECT_EQ(PlayerPrefs::GetString(key), ""); break;
    }
  }
}

}  // namespace
}  // namespace gs::test
