// Saving and loading a full GameData (every array filled, four weapons):
// our writer and reader, and the same record through the reference serialiser
// (mono's BinaryFormatter in the C# peer). The peer times its own loop inside
// one mono process, so process start and JIT warm-up are not counted; the
// reference run also times our side over the same count, for the ratio.
// All saves and loads are in memory, without file access.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>

#include "engine/serial/nrbf_reader.h"
#include "engine/serial/nrbf_writer.h"
#include "tests/engine/serial/game_records.h"
#include "tests/engine/serial/peer_process.h"

namespace {

using namespace gs::serial;
using gs::serial::testing::fullGameData;
using gs::serial::testing::makeGameData;
using gs::serial::testing::schemaFor;

constexpr int kReferenceCount = 20000;

void BM_WriteGameData(benchmark::State& state) {
  const Graph graph = makeGameData(fullGameData());
  for (auto _ : state) {
    auto bytes = writeNrbf(graph);
    benchmark::DoNotOptimize(bytes);
  }
}
BENCHMARK(BM_WriteGameData)->Unit(benchmark::kMicrosecond);

// What a save costs when the game first builds the graph from its fields.
void BM_BuildAndWriteGameData(benchmark::State& state) {
  const auto values = fullGameData();
  for (auto _ : state) {
    auto bytes = writeNrbf(makeGameData(values));
    benchmark::DoNotOptimize(bytes);
  }
}
BENCHMARK(BM_BuildAndWriteGameData)->Unit(benchmark::kMicrosecond);

void BM_ReadGameData(benchmark::State& state) {
  const std::vector<std::uint8_t> bytes = writeNrbf(makeGameData(fullGameData())).value();
  const RecordSchema schema = schemaFor("GameData");
  for (auto _ : state) {
    auto graph = readNrbf(bytes, schema);
    benchmark::DoNotOptimize(graph);
  }
}
BENCHMARK(BM_ReadGameData)->Unit(benchmark::kMicrosecond);

template <class Step>
double microsecondsEach(int count, Step step) {
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < count; ++i) step();
  return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count() / count;
}

void BM_ReferenceSerialiserGameData(benchmark::State& state) {
  const Graph graph = makeGameData(fullGameData());
  const std::vector<std::uint8_t> bytes = writeNrbf(graph).value();
  const RecordSchema schema = schemaFor("GameData");
  const auto file =
      std::filesystem::temp_directory_path() / ("gs-serial-bench-" + std::to_string(::getpid()) + ".dat");
  gs::serial::testing::writeBytes(file, bytes);
  double monoSave = 0, monoLoad = 0;
  for (auto _ : state) {
    const auto run = gs::serial::testing::runPeer({"bench", std::to_string(kReferenceCount), file.string()});
    if (run.exitStatus != 0 ||
        std::sscanf(run.output.c_str(), "save_us=%lf load_us=%lf", &monoSave, &monoLoad) != 2) {
      state.SkipWithError("the C# peer did not report its timings");
      break;
    }
  }
  std::filesystem::remove(file);
  const double ourSave =
      microsecondsEach(kReferenceCount, [&] { benchmark::DoNotOptimize(writeNrbf(graph)); });
  const double ourLoad =
      microsecondsEach(kReferenceCount, [&] { benchmark::DoNotOptimize(readNrbf(bytes, schema)); });
  state.counters["mono_save_us"] = monoSave;
  state.counters["mono_load_us"] = monoLoad;
  state.counters["our_save_us"] = ourSave;
  state.counters["our_load_us"] = ourLoad;
  state.counters["save_ratio"] = monoSave / ourSave;
  state.counters["load_ratio"] = monoLoad / ourLoad;
}
BENCHMARK(BM_ReferenceSerialiserGameData)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
