// The game's save records built generically through the record graph, with
// the class names, member names and member types the save files carry:
// GameData and WeaponPower (the save file), SaveRewardActive, SaveDateTime and
// SaveDaily (the reward-timer files), plus InteropProbe, a test-only record
// that covers the rest of the format. The format tests, the fuzz target and
// the benchmark share these; game/progress maps its own types later.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/serial/class_layout.h"
#include "engine/serial/record_graph.h"

namespace gs::serial::testing {

// The library the format tests write their records under: the name the C#
// peer's files give (peer/nrbf_peer.cmake), so that both write the same
// bytes. Any other name reads the same.
inline constexpr std::string_view kRecordsLibrary = "SaveRecords, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

const ClassLayout& weaponPowerLayout();
const ClassLayout& gameDataLayout();
const ClassLayout& saveRewardActiveLayout();
const ClassLayout& saveDateTimeLayout();
const ClassLayout& saveDailyLayout();
const ClassLayout& interopProbeLayout();

// What a file whose root has class `rootClass` may contain.
RecordSchema schemaFor(std::string_view rootClass);

struct WeaponPowerValues {
  std::int32_t power = 0;
  std::int32_t damage = 0;
};

// The wp array: its distinct WeaponPower objects and, per slot, the index of
// one of them, or -1 for a null slot. Two slots with one index share an object.
struct WeaponSlots {
  std::vector<WeaponPowerValues> objects;
  std::vector<int> slots;
};

// GameData's members, defaulting to what a first start saves (wp null).
struct GameDataValues {
  bool isGameStartedFirstTime = false;
  std::int32_t secondaryWeapon = 1;
  std::int32_t primaryWeapon = 0;
  bool isMusicOn = false;
  std::int32_t PlayerXP = 0;
  bool doubleCoins = false;
  std::int32_t currentLevel = 0;
  std::int32_t selectedPlayer = 0;
  std::int32_t selectedWeapon = 0;
  std::int32_t coins = 0;
  std::int32_t highScore = 0;
  std::int32_t killed = 0;
  std::optional<std::vector<bool>> players = std::vector<bool>{true, false, false, false, false, false};
  std::optional<std::vector<bool>> levels = firstUnlocked(14);
  std::optional<std::vector<bool>> weapons = std::vector<bool>{true, true, false, false};
  std::optional<std::vector<std::int32_t>> WeaponUpgradeLevel = std::vector<std::int32_t>(4, 0);
  std::optional<std::vector<bool>> achievements = std::vector<bool>(8, false);
  std::optional<std::vector<bool>> collectedItems = std::vector<bool>(40, false);
  float TotalTimePlayed = 0.0f;
  std::int32_t rewardCounter = 0;
  float BgV = 0.5f;
  float SfxV = 0.5f;
  std::int32_t HeadShots = 0;
  std::int32_t toucSensitivity = 5;
  std::optional<WeaponSlots> wp;
  float masterVolume = 0.5f;
  // levels refers to the very array players refers to.
  bool levelsSharePlayers = false;

  static std::vector<bool> firstUnlocked(std::size_t count);
};

Graph makeGameData(const GameDataValues& values);
Graph makeSaveRewardActive(std::int32_t timePass, std::int32_t index);
Graph makeSaveDateTime(DateTime time, std::int32_t index);
Graph makeSaveDaily(DateTime time, std::int32_t dia);
Graph makeInteropProbe();

// A GameData as a player mid-game has it: every array filled, four weapons.
GameDataValues fullGameData();

struct RecordCase {
  std::string name;
  Graph graph;
};

// Every record type, with the edge cases worth carrying through the format.
std::vector<RecordCase> recordCases();

}  // namespace gs::serial::testing
