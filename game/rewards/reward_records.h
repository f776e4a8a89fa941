// The three reward-timer records, each with its members listed once
// (game/progress/record_fields.h), and their files "/" + name + ".dat" in the
// data folder: SaveRewardActive (timePass, index), SaveDateTime (time, index)
// and SaveDaily (time, dia), each one MS-NRBF class record written under the
// game's record library, class names without a namespace. Reads take a file
// of any library name whose class has exactly these members, and nothing
// else; writes go through the safe record-file path (game/progress/record_file.h).
// Depends on engine/serial and game/progress (record_fields.h, record_file.h).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/serial/class_layout.h"
#include "engine/serial/record_graph.h"
#include "engine/serial/result.h"
#include "game/progress/record_fields.h"

namespace gs {

struct SaveRewardActive {
#define GS_SAVE_REWARD_ACTIVE_FIELDS(X) \
  X(int, timePass)                      \
  X(int, index)
  GS_RECORD_FIELDS(SaveRewardActive, GS_SAVE_REWARD_ACTIVE_FIELDS)
#undef GS_SAVE_REWARD_ACTIVE_FIELDS
};

struct SaveDateTime {
#define GS_SAVE_DATE_TIME_FIELDS(X) \
  X(serial::DateTime, time)         \
  X(int, index)
  GS_RECORD_FIELDS(SaveDateTime, GS_SAVE_DATE_TIME_FIELDS)
#undef GS_SAVE_DATE_TIME_FIELDS
};

struct SaveDaily {
#define GS_SAVE_DAILY_FIELDS(X) \
  X(serial::DateTime, time)     \
  X(int, dia)
  GS_RECORD_FIELDS(SaveDaily, GS_SAVE_DAILY_FIELDS)
#undef GS_SAVE_DAILY_FIELDS
};

const serial::ClassLayout& saveRewardActiveLayout();
const serial::ClassLayout& saveDateTimeLayout();
const serial::ClassLayout& saveDailyLayout();
const serial::RecordSchema& saveRewardActiveSchema();
const serial::RecordSchema& saveDateTimeSchema();
const serial::RecordSchema& saveDailySchema();

serial::Result<std::vector<std::uint8_t>> writeRecord(const SaveRewardActive& record);
serial::Result<std::vector<std::uint8_t>> writeRecord(const SaveDateTime& record);
serial::Result<std::vector<std::uint8_t>> writeRecord(const SaveDaily& record);
serial::Result<SaveRewardActive> readSaveRewardActive(std::span<const std::uint8_t> bytes);
serial::Result<SaveDateTime> readSaveDateTime(std::span<const std::uint8_t> bytes);
serial::Result<SaveDaily> readSaveDaily(std::span<const std::uint8_t> bytes);

// persistentDataPath() + "/" + name + ".dat".
std::string rewardFilePath(const std::string& name);

// Reads the timer file `name` into `record`; false when neither it nor its
// backup can be read (or there is none, or it is out of reach and the game
// stops), leaving `record` untouched.
bool loadRewardFile(const std::string& name, SaveRewardActive& record);
bool loadRewardFile(const std::string& name, SaveDateTime& record);
bool loadRewardFile(const std::string& name, SaveDaily& record);
// Writes the timer file safely; false (with a log line) when it stayed as it was.
bool saveRewardFile(const std::string& name, const SaveRewardActive& record);
bool saveRewardFile(const std::string& name, const SaveDateTime& record);
bool saveRewardFile(const std::string& name, const SaveDaily& record);

}  // namespace gs
