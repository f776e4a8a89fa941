// GameData to and from its save-record bytes.
#include "game/progress/game_data_record.h"

#include "engine/serial/nrbf_reader.h"
#include "engine/serial/nrbf_writer.h"
#include "game/progress/record_graph_codec.h"
#include "game/progress/record_library.h"

namespace gs {

using namespace serial;

const ClassLayout& weaponPowerLayout() { return recordLayout<WeaponPower>(); }
const ClassLayout& gameDataLayout() { return recordLayout<GameData>(); }
const RecordSchema& gameDataSchema() { return recordSchema<GameData>(); }

Graph GameDataRecord::toGraph(const GameData& data) { return recordToGraph(data, recordLibrary()); }

Result<GameData> GameDataRecord::fromGraph(const Graph& graph) { return recordFromGraph<GameData>(graph); }

Result<std::vector<std::uint8_t>> GameDataRecord::write(const GameData& data) { return writeNrbf(toGraph(data)); }

Result<GameData> GameDataRecord::read(std::span<const std::uint8_t> bytes) {
  Result<Graph> graph = readNrbf(bytes, gameDataSchema());
  if (!graph) return graph.error();
  return fromGraph(graph.value());
}

}  // namespace gs
