// "graveshift save show FILE": prints any of the game's record files (the
// progress file and the reward-timer files, each named by its caller) as
// JSON, members in file order with their names as keys. A damaged or foreign
// file gets one clear line on standard error and status 1; nothing is
// written.
// Depends on record_file.h and engine/serial.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <span>
#include <string>
#include <vector>

#include "engine/serial/class_layout.h"
#include "engine/serial/result.h"

namespace gs {

// What each of the game's record files holds, found by the class of its root.
using RecordFileKinds = std::span<const serial::RecordSchema* const>;

// The record in `bytes` as JSON, or why it is not one of `kinds`. A float
// that is not a number or is infinite shows as the text "NaN", "Infinity" or
// "-Infinity", and `notes`, when given, gets a line saying so.
serial::Result<nlohmann::ordered_json> recordFileJson(std::span<const std::uint8_t> bytes, RecordFileKinds kinds,
                                                      std::vector<std::string>* notes = nullptr);

// The text the command prints: indented, lists of plain values on one line.
std::string recordFileText(const nlohmann::ordered_json& json);

// Prints the JSON of `file` to standard output, and its notes to standard
// error: 0, or 1 after the error line.
int runSaveShow(const std::string& file, RecordFileKinds kinds);

}  // namespace gs
