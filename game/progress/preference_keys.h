// Every key the game keeps in the preference store (engine/core/prefs.h),
// with its kind and its default. A missing key reads as the default of its
// kind: 0 for whole numbers and numbers, "" for texts, so every default below
// is that of its kind. Keys built from a prefix and a number or name have a
// function that builds them; use these, never a spelt-out key.
// Depends on nothing but the standard library.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace gs::prefkey {

// Consent: 0 when personalised ads are allowed, 1 when refused; absent until the player answers.
inline constexpr std::string_view kGdpr = "gdpr";
// Written 0 by the first start; read by nobody.
inline constexpr std::string_view kPrivacy = "privacy";
// 1 switches on the mediation partner's consent; written with the player's answer.
inline constexpr std::string_view kVungle = "vungle";
// Item levels of the shop's consumables; both become 1 the first time the item page opens.
inline constexpr std::string_view kUpgradeGrenade = "upgradegrenade";
inline constexpr std::string_view kUpgradeArmor = "upgradearmor";
// Statistic read by the task list (seconds, float); written by nobody.
inline constexpr std::string_view kTotalTimePlayed = "Total Time Played";
// Grenades and armour packs left, carried from mission to mission.
inline constexpr std::string_view kTotalGarnade = "TotalGarnade";
inline constexpr std::string_view kTotalArmor = "TotalArmor";
inline constexpr std::string_view kTotalEnemiesKillsInAllMissions = "Total Enemies Kills In All Missions";
// Music on (1) or off (0) when a paused mission resumes.
inline constexpr std::string_view kMusic = "music";
// Which door set a mission opens; written by the mission set-up and collectables.
inline constexpr std::string_view kDoor = "door";
// The reward panels' own coin counter (separate from the save file's coins).
inline constexpr std::string_view kMoney = "money";
// Ticks of the last click of the timed button, as decimal text.
inline constexpr std::string_view kLastTimeClicked = "LastTimeClicked";
// Sum of timed-prize amounts.
inline constexpr std::string_view kMyRewardKey = "MY_REWARD_KEY";
// The local date ("2027-01-03") the main menu's free gift was last taken; it pays once a day.
inline constexpr std::string_view kFreeGiftDay = "FreeGiftDay";

// "upgrade" + item type ("grenade" or "armor"): the item level.
std::string upgrade(std::string_view itemType);
// Weapon bonuses; n is the weapon number. Only the accuracy one is ever written.
std::string plusAccuracy(int weapon);
std::string plusRange(int weapon);
std::string plusDamage(int weapon);
// Task n claimed (1).
std::string taskCompleted(int task);
// Stored progress of task n in percent.
std::string tempPercentage(int task);
// Kill target of a mission, written at its start.
std::string totalEnemyInMission(int mission);
// Kills with the named weapon.
std::string totalEnemiesKillsByWeapon(std::string_view weaponName);
// Hits of a shot kind ("Total " + kind).
std::string totalShots(std::string_view kind);

enum class PreferenceKind { Int, Float, Text };

// One row of the key table: the key, or for a family the fixed text that
// starts every key of it.
struct PreferenceKey {
  std::string_view key;
  PreferenceKind kind;
  bool family;  // key + a number or name
};

// The whole table, for diagnostics and tests.
std::span<const PreferenceKey> allPreferenceKeys();

}  // namespace gs::prefkey
