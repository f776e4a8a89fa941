// Reward-timer records to and from bytes and files.
#include "game/rewards/reward_records.h"

#include <cassert>

#include "engine/core/log.h"
#include "engine/core/paths.h"
#include "engine/serial/nrbf_reader.h"
#include "engine/serial/nrbf_writer.h"
#include "game/progress/record_file.h"
#include "game/progress/record_library.h"

namespace gs {

using namespace serial;
using namespace record_member;

namespace {

RecordSchema schemaOf(const ClassLayout& layout) {
  return RecordSchema{layout.className, {layout}};
}

// One class object with an int32 or date-time first member and an int32 second.
template <class First>
Result<std::vector<std::uint8_t>> writePair(const ClassLayout& layout, First first, std::int32_t second) {
  Graph graph;
  graph.library = recordLibrary();
  ClassObject object = layout.makeObject();
  [[maybe_unused]] bool stored = object.set(layout.members[0].name, first) &&
                                 object.set(layout.members[1].name, second);
  assert(stored && "the values fit the layout");
  graph.root = graph.add(std::move(object));
  return writeNrbf(graph);
}

template <class First>
Result<std::pair<First, std::int32_t>> readPair(std::span<const std::uint8_t> bytes, const RecordSchema& schema) {
  Result<Graph> graph = readNrbf(bytes, schema);
  if (!graph) return graph.error();
  const ClassObject* object = graph.value().rootObject();
  const ClassLayout& layout = schema.classes.front();
  std::optional<First> first = object ? object->get<First>(layout.members[0].name) : std::nullopt;
  std::optional<std::int32_t> second = object ? object->get<std::int32_t>(layout.members[1].name) : std::nullopt;
  if (!first || !second) return Error{"the file does not hold a " + layout.className, {}};
  return std::pair{*first, *second};
}

template <class Record, class Read>
bool loadFile(const std::string& name, Record& record, Read read) {
  RecordFileSource source = readRecordFile(rewardFilePath(name), [&](std::span<const std::uint8_t> bytes) {
    Result<Record> loaded = read(bytes);
    if (!loaded) return loaded.error().text();
    record = loaded.value();
    return std::string();
  });
  return source != RecordFileSource::None;
}

template <class Record>
bool saveFile(const std::string& name, const Record& record) {
  Result<std::vector<std::uint8_t>> bytes = writeRecord(record);
  if (!bytes) {
    log("SAVE: the timer record " + name + " cannot be written (" + bytes.error().text() + ")");
    return false;
  }
  return writeRecordFile(rewardFilePath(name), bytes.value());
}

}  // namespace

const ClassLayout& saveRewardActiveLayout() {
  static const ClassLayout layout{"SaveRewardActive", {int32("timePass"), int32("index")}};
  return layout;
}
const ClassLayout& saveDateTimeLayout() {
  static const ClassLayout layout{"SaveDateTime", {dateTime("time"), int32("index")}};
  return layout;
}
const ClassLayout& saveDailyLayout() {
  static const ClassLayout layout{"SaveDaily", {dateTime("time"), int32("dia")}};
  return layout;
}
const RecordSchema& saveRewardActiveSchema() {
  static const RecordSchema schema = schemaOf(saveRewardActiveLayout());
  return schema;
}
const RecordSchema& saveDateTimeSchema() {
  static const RecordSchema schema = schemaOf(saveDateTimeLayout());
  return schema;
}
const RecordSchema& saveDailySchema() {
  static const RecordSchema schema = schemaOf(saveDailyLayout());
  return schema;
}

Result<std::vector<std::uint8_t>> writeRecord(const SaveRewardActive& r) {
  return writePair(saveRewardActiveLayout(), std::int32_t{r.timePass}, r.index);
}
Result<std::vector<std::uint8_t>> writeRecord(const SaveDateTime& r) {
  return writePair(saveDateTimeLayout(), r.time, r.index);
}
Result<std::vector<std::uint8_t>> writeRecord(const SaveDaily& r) { return writePair(saveDailyLayout(), r.time, r.dia); }

Result<SaveRewardActive> readSaveRewardActive(std::span<const std::uint8_t> bytes) {
  auto pair = readPair<std::int32_t>(bytes, saveRewardActiveSchema());
  if (!pair) return pair.error();
  return SaveRewardActive{pair.value().first, pair.value().second};
}
Result<SaveDateTime> readSaveDateTime(std::span<const std::uint8_t> bytes) {
  auto pair = readPair<DateTime>(bytes, saveDateTimeSchema());
  if (!pair) return pair.error();
  return SaveDateTime{pair.value().first, pair.value().second};
}
Result<SaveDaily> readSaveDaily(std::span<const std::uint8_t> bytes) {
  auto pair = readPair<DateTime>(bytes, saveDailySchema());
  if (!pair) return pair.error();
  return SaveDaily{pair.value().first, pair.value().second};
}

std::string rewardFilePath(const std::string& name) { return persistentDataPath() + "/" + name + ".dat"; }

bool loadRewardFile(const std::string& name, SaveRewardActive& record) {
  return loadFile(name, record, readSaveRewardActive);
}
bool loadRewardFile(const std::string& name, SaveDateTime& record) { return loadFile(name, record, readSaveDateTime); }
bool loadRewardFile(const std::string& name, SaveDaily& record) { return loadFile(name, record, readSaveDaily); }
bool saveRewardFile(const std::string& name, const SaveRewardActive& record) { return saveFile(name, record); }
bool saveRewardFile(const std::string& name, const SaveDateTime& record) { return saveFile(name, record); }
bool saveRewardFile(const std::string& name, const SaveDaily& record) { return saveFile(name, record); }

}  // namespace gs
