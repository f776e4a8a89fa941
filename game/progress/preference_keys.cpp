// Builders of the numbered and named preference keys, and the key table.
#include "game/progress/preference_keys.h"

#include <array>

namespace gs::prefkey {

namespace {
// Copies the prefix into an owned string and appends the suffix with nothing in between, so a
// separator must already be part of the prefix. An empty suffix gives the bare prefix.
std::string joined(std::string_view prefix, std::string_view suffix) {
  std::string key(prefix);
  key += suffix;
  return key;
}
// The number goes in as plain decimal without padding: plusAccuracy(3) gives "PlusAccuracy3".
std::string numbered(std::string_view prefix, int n) { return joined(prefix, std::to_string(n)); }

constexpr std::string_view kUpgrade = "upgrade";
constexpr std::string_view kPlusAccuracy = "PlusAccuracy";
constexpr std::string_view kPlusRange = "PlusRange";
constexpr std::string_view kPlusDamage = "PlusDamage";
constexpr std::string_view kTaskCompleted = "TaskCompleted";
// Ends in "=" with no space after it, so task 4 is stored under "Temp_percentage =4". Changing any
// character here would leave values already saved under the old key unread.
constexpr std::string_view kTempPercentage = "Temp_percentage =";
constexpr std::string_view kTotalEnemyInMission = "Total Enemy In Mission ";
constexpr std::string_view kTotalEnemiesKillsByWeapon = "Total Enemies Kills By Weapon ";
// Also the opening text of kTotalEnemyInMission, kTotalTimePlayed and others, so a key that starts
// with it need not belong to this family.
constexpr std::string_view kTotalShots = "Total ";

using K = PreferenceKind;
// A family row holds only the prefix. The upgrade keys are listed whole instead:
// upgrade("grenade") builds the same text as kUpgradeGrenade.
constexpr auto kTable = std::to_array<PreferenceKey>({
    {kGdpr, K::Int, false},
    {kPrivacy, K::Int, false},
    {kVungle, K::Int, false},
    {kPlusAccuracy, K::Int, true},
    {kPlusRange, K::Int, true},
    {kPlusDamage, K::Int, true},
    {kUpgradeGrenade, K::Int, false},
    {kUpgradeArmor, K::Int, false},
    {kTaskCompleted, K::Int, true},
    {kTempPercentage, K::Int, true},
    {kTotalTimePlayed, K::Float, false},
    {kTotalGarnade, K::Int, false},
    {kTotalArmor, K::Int, false},
    {kTotalEnemyInMission, K::Int, true},
    {kTotalEnemiesKillsInAllMissions, K::Int, false},
    {kTotalEnemiesKillsByWeapon, K::Int, true},
    {kTotalShots, K::Int, true},
    {kMusic, K::Int, false},
    {kDoor, K::Int, false},
    {kMoney, K::Int, false},
    {kLastTimeClicked, K::Text, false},
    {kMyRewardKey, K::Int, false},
    {kFreeGiftDay, K::Text, false},
});
}  // namespace

std::string upgrade(std::string_view itemType) { return joined(kUpgrade, itemType); }
std::string plusAccuracy(int weapon) { return numbered(kPlusAccuracy, weapon); }
std::string plusRange(int weapon) { return numbered(kPlusRange, weapon); }
std::string plusDamage(int weapon) { return numbered(kPlusDamage, weapon); }
std::string taskCompleted(int task) { return numbered(kTaskCompleted, task); }
std::string tempPercentage(int task) { return numbered(kTempPercentage, task); }
std::string totalEnemyInMission(int mission) { return numbered(kTotalEnemyInMission, mission); }
std::string totalEnemiesKillsByWeapon(std::string_view weaponName) {
  return joined(kTotalEnemiesKillsByWeapon, weaponName);
}
std::string totalShots(std::string_view kind) { return joined(kTotalShots, kind); }

// The span views a constant with static storage, so it stays valid for the whole process and needs
// no copy.
std::span<const PreferenceKey> allPreferenceKeys() { return kTable; }

}  // namespace gs::prefkey
