// The byte form of GameData: one MS-NRBF object graph whose root is a
// "GameData" class record with the 26 members in file order (Boolean, Int32
// and Single primitives, Boolean[] and Int32[] arrays, and `wp` as an array
// of "WeaponPower" objects with members Power and damage), written under
// recordLibrary() and read under any library name. Arrays shared by two
// members, and weapon entries shared by two slots, stay shared through a
// write and a read; null arrays and null entries stay null.
// Depends on game_data.h, record_codec.h and engine/serial.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/serial/class_layout.h"
#include "engine/serial/result.h"
#include "game/progress/game_data.h"

namespace gs {

const serial::ClassLayout& weaponPowerLayout();
const serial::ClassLayout& gameDataLayout();
// What a save file must hold: a GameData root and WeaponPower elements.
const serial::RecordSchema& gameDataSchema();

struct GameDataRecord {
  static serial::Result<std::vector<std::uint8_t>> write(const GameData& data);
  // As write(), into `out` (its capacity kept, as the controller's saves
  // reuse it): "" or why the record cannot be written.
  static std::string writeInto(const GameData& data, std::vector<std::uint8_t>& out);
  // Rejects anything that is not a GameData of exactly this member list.
  static serial::Result<GameData> read(std::span<const std::uint8_t> bytes);
};

}  // namespace gs
