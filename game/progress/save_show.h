// "graveshift save show FILE": prints any of the game's four record files
// (the progress file and the three reward-timer files) as JSON, members in
// file order with their names as keys. A damaged or foreign file gets one
// clear line on standard error and status 1; nothing is written.
// Depends on game_data_record.h, game/rewards/reward_records.h, engine/serial.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <span>
#include <string>

#include "engine/serial/result.h"

namespace gs {

// The record in `bytes` as JSON, or why it is not one of ours.
serial::Result<nlohmann::ordered_json> recordFileJson(std::span<const std::uint8_t> bytes);

// The text the command prints: indented, lists of plain values on one line.
std::string recordFileText(const nlohmann::ordered_json& json);

// Prints the JSON of `file` to standard output: 0, or 1 after the error line.
int runSaveShow(const std::string& file);

}  // namespace gs
