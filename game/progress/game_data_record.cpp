// GameData to and from its save-record bytes.
#include "game/progress/game_data_record.h"

#include "game/progress/record_codec.h"
#include "game/progress/record_library.h"

namespace gs {

using namespace serial;

// Turns GameData into save bytes and back by applying the generic record templates to GameData and
// WeaponPower. writeInto fills a buffer the caller owns, so repeated saves can reuse it, while
// write wraps it, returns a new vector and puts "GameData: " before any error.
const ClassLayout& weaponPowerLayout() { return recordLayout<WeaponPower>(); }
const ClassLayout& gameDataLayout() { return recordLayout<GameData>(); }
const RecordSchema& gameDataSchema() { return recordSchema<GameData>(); }

Result<std::vector<std::uint8_t>> GameDataRecord::write(const GameData& data) {
  std::vector<std::uint8_t> bytes;
  if (std::string err = writeInto(data, bytes); !err.empty()) return Error{"GameData: " + err, {}};
  return bytes;
}

std::string GameDataRecord::writeInto(const GameData& data, std::vector<std::uint8_t>& out) {
  return writeRecordStream(data, recordLibrary(), out);
}

Result<GameData> GameDataRecord::read(std::span<const std::uint8_t> bytes) { return readRecordStream<GameData>(bytes); }

}  // namespace gs
