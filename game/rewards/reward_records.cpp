// Reward-timer records to and from bytes and files.
#include "game/rewards/reward_records.h"

#include "engine/core/log.h"
#include "engine/core/paths.h"
#include "game/progress/record_codec.h"
#include "game/progress/record_file.h"
#include "game/progress/record_library.h"

namespace gs {

using namespace serial;

namespace {

// Encodes one record into a new byte vector under the shared record library. The stream writer
// reports failure as text, so an empty string means success; any other text comes back as an Error
// prefixed with the record's class name.
template <class Record>
Result<std::vector<std::uint8_t>> writeAny(const Record& record) {
  std::vector<std::uint8_t> bytes;
  if (std::string err = writeRecordStream(record, recordLibrary(), bytes); !err.empty()) {
    return Error{std::string(Record::kClassName) + ": " + err, {}};
  }
  return bytes;
}

// The lambda judges the bytes it is handed: error text rejects them, an empty string accepts them.
// A backup counts as success just like the main file, so callers can't tell which one was read.
template <class Record>
bool loadFile(const std::string& name, Record& record) {
  RecordFileSource source = readRecordFile(rewardFilePath(name), [&](std::span<const std::uint8_t> bytes) {
    Result<Record> loaded = readRecordStream<Record>(bytes);
    if (!loaded) return loaded.error().text();
    // Assigned only after the whole stream has parsed, so rejected bytes leave the caller's record
    // as it was.
    record = loaded.value();
    return std::string();
  });
  // A file out of reach loads nothing: the game is stopping (record_file.h).
  return source == RecordFileSource::File || source == RecordFileSource::Backup;
}

// Encodes the record completely before the file is touched, so a record that cannot be encoded
// leaves the file on disk as it was.
template <class Record>
bool saveFile(const std::string& name, const Record& record) {
  // Overload resolution on the record type picks one of the three writeRecord functions declared
  // in the header.
  Result<std::vector<std::uint8_t>> bytes = writeRecord(record);
  if (!bytes) {
    log("SAVE: the timer record " + name + " cannot be written (" + bytes.error().text() + ")");
    return false;
  }
  return writeRecordFile(rewardFilePath(name), bytes.value());
}

}  // namespace

const ClassLayout& saveRewardActiveLayout() { return recordLayout<SaveRewardActive>(); }
const ClassLayout& saveDateTimeLayout() { return recordLayout<SaveDateTime>(); }
const ClassLayout& saveDailyLayout() { return recordLayout<SaveDaily>(); }
const RecordSchema& saveRewardActiveSchema() { return recordSchema<SaveRewardActive>(); }
const RecordSchema& saveDateTimeSchema() { return recordSchema<SaveDateTime>(); }
const RecordSchema& saveDailySchema() { return recordSchema<SaveDaily>(); }

Result<std::vector<std::uint8_t>> writeRecord(const SaveRewardActive& r) { return writeAny(r); }
Result<std::vector<std::uint8_t>> writeRecord(const SaveDateTime& r) { return writeAny(r); }
Result<std::vector<std::uint8_t>> writeRecord(const SaveDaily& r) { return writeAny(r); }

Result<SaveRewardActive> readSaveRewardActive(std::span<const std::uint8_t> bytes) {
  return readRecordStream<SaveRewardActive>(bytes);
}
Result<SaveDateTime> readSaveDateTime(std::span<const std::uint8_t> bytes) {
  return readRecordStream<SaveDateTime>(bytes);
}
Result<SaveDaily> readSaveDaily(std::span<const std::uint8_t> bytes) { return readRecordStream<SaveDaily>(bytes); }

// The name goes in unchanged between the slash and the extension: "daily" gives "/daily.dat" under
// the data folder.
std::string rewardFilePath(const std::string& name) { return persistentDataPath() + "/" + name + ".dat"; }

// These overloads instantiate the file templates for the three record types, which lets the
// templates stay private to this source file.
bool loadRewardFile(const std::string& name, SaveRewardActive& record) { return loadFile(name, record); }
bool loadRewardFile(const std::string& name, SaveDateTime& record) { return loadFile(name, record); }
bool loadRewardFile(const std::string& name, SaveDaily& record) { return loadFile(name, record); }
bool saveRewardFile(const std::string& name, const SaveRewardActive& record) { return saveFile(name, record); }
bool saveRewardFile(const std::string& name, const SaveDateTime& record) { return saveFile(name, record); }
bool saveRewardFile(const std::string& name, const SaveDaily& record) { return saveFile(name, record); }

}  // namespace gs
