// libFuzzer target for the save-record reader: arbitrary bytes go through the
// reader without a schema and under the schema of every file the game reads.
// Beyond not crashing (the sanitizers watch for that), an accepted stream
// must be a valid graph: our writer takes it, and what it writes reads back
// and writes again to the very same bytes.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "engine/serial/nrbf_reader.h"
#include "engine/serial/nrbf_writer.h"
#include "tests/engine/serial/game_records.h"

namespace {

using namespace gs::serial;

void expectStable(const Result<Graph>& read) {
  if (!read.ok()) return;
  auto written = writeNrbf(read.value());
  if (!written.ok()) std::abort();
  auto reread = readAnyNrbf(written.value());
  if (!reread.ok()) std::abort();
  auto rewritten = writeNrbf(reread.value());
  if (!rewritten.ok() || rewritten.value() != written.value()) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::vector<RecordSchema> schemas = {
      testing::schemaFor("GameData"), testing::schemaFor("SaveRewardActive"),
      testing::schemaFor("SaveDateTime"), testing::schemaFor("SaveDaily"),
      testing::schemaFor("InteropProbe")};
  const std::span<const std::uint8_t> bytes(data, size);
  expectStable(readAnyNrbf(bytes));
  for (const RecordSchema& schema : schemas) expectStable(readNrbf(bytes, schema));
  return 0;
}
