// Save and load of a full GameData (every array filled, four weapons):
//   SaveRecord / LoadRecord   the record to bytes (into the buffer a save
//                             reuses) and back, in memory
//   SaveFile / LoadFile       GameController::Save and Load on the data
//                             folder (the backup and the file each written
//                             beside, flushed and renamed; flushing dominates)
// then rounds that take turns, ours then the reference serialiser's (mono's
// BinaryFormatter in the C# peer, timing its own loop after warming up) on the
// same object graph, and the median of each side and of the ratio. Pin the
// run to one core (taskset -c N, or GS_BENCH_CPUS with tools/run-benchmarks)
// so both sides run on the same one; GS_BENCH_NO_PEER=1 leaves the peer out.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/paths.h"
#include "engine/core/world.h"
#include "game/progress/game_controller.h"
#include "game/progress/game_data_record.h"
#include "tests/engine/serial/peer_process.h"

namespace gs {
namespace {

// Times the saving and loading of one filled GameData, first as bytes in memory and then through a
// GameController that keeps its file in a temporary folder. The in-memory cases and the peer get
// their data from the same builder, so they work on equal values. main sets the data folder before
// a benchmark runs; the reporter gathers times by name while they run, and the comparison reads
// two of them afterwards, so it must follow the run and precede the folder's removal.
GameData fullGameData() {
  GameData d;
  d.SetSecondaryWeapon(3);
  d.SetPrimaryWeapon(2);
  d.setPlayerXP(4'500);
  d.setSelectedWeapon(2);
  d.setCoins(123'456);
  d.setHighScore(9'000);
  d.KilledEnemies(2'345);
  d.setPlayers(SharedArray<bool>({true, true, true, false, true, false}));
  SharedArray<bool> levels = SharedArray<bool>::ofSize(14);
  for (std::size_t i = 0; i < 9; ++i) levels[i] = true;
  d.setLevels(levels);
  d.setWeapons(SharedArray<bool>({true, true, true, true}));
  d.setWeaponUpgradeLevel(SharedArray<int>({4, 3, 2, 1}));
  d.setAchievements(SharedArray<bool>({true, false, true, true, false, true, false, true}));
  SharedArray<bool> items = SharedArray<bool>::ofSize(40);
  for (std::size_t i = 0; i < 40; i += 3) items[i] = true;
  d.setCollectedItems(items);
  d.SetTotalTimePlayed(86'400.5f);
  d.setRewardCounter(7);
  d.setBgV(0.3f);
  d.setSfxV(0.8f);
  d.setHeadShots(321);
  d.setMasterVolume(0.9f);
  WeaponPowerArray wp = WeaponPowerArray::ofSize(4);
  // Each slot gets its own object, with values that differ by weapon: index 3 holds {30, 15},
  // index 0 holds zeros.
  for (int i = 0; i < 4; ++i) wp[static_cast<std::size_t>(i)] = std::make_shared<WeaponPower>(WeaponPower{10 * i, 5 * i});
  d.setWeaponSpecs(wp);
  return d;
}

void SaveRecord(benchmark::State& state) {
  const GameData data = fullGameData();
  std::vector<std::uint8_t> bytes;
  for (auto _ : state) {
    benchmark::DoNotOptimize(GameDataRecord::writeInto(data, bytes));
    benchmark::DoNotOptimize(bytes.data());
  }
}
BENCHMARK(SaveRecord)->Unit(benchmark::kMicrosecond);

void LoadRecord(benchmark::State& state) {
  const std::vector<std::uint8_t> bytes = GameDataRecord::write(fullGameData()).value();
  for (auto _ : state) benchmark::DoNotOptimize(GameDataRecord::read(bytes));
}
BENCHMARK(LoadRecord)->Unit(benchmark::kMicrosecond);

// A live controller holding the full record, saving in the data folder.
struct FileFixture {
  // The library may call a benchmark several times to settle its iteration count, so the shared
  // instance is cleared before each new controller is made.
  FileFixture() {
    GameController::instance.reset();
    controller = &world.create("GameController").addComponent<GameController>();
    const GameData full = fullGameData();
    controller->coinMoney = full.getCoins();
    controller->levels = full.getLevels();
    controller->weaponp = full.GetWeaponSpecs();
    // Leaves a file on disk before timing starts, so LoadFile has something to read.
    controller->Save();
  }
  // Runs before the members are destroyed, so the shared instance is let go while the world and
  // its controller still exist.
  ~FileFixture() { GameController::instance.reset(); }
  World world;
  GameController* controller = nullptr;
};

void SaveFile(benchmark::State& state) {
  FileFixture f;
  for (auto _ : state) f.controller->Save();
}
BENCHMARK(SaveFile)->Unit(benchmark::kMicrosecond);

void LoadFile(benchmark::State& state) {
  FileFixture f;
  for (auto _ : state) f.controller->Load();
}
BENCHMARK(LoadFile)->Unit(benchmark::kMicrosecond);

constexpr int kRounds = 7;
constexpr int kCountPerRound = 20'000;

template <class Step>
double microsecondsEach(Step step) {
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < kCountPerRound; ++i) step();
  return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count() /
         kCountPerRound;
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// Fixed counts of saves and of loads alone, for counting instructions:
// GS_BENCH_COUNT_ONLY=N runs these and nothing else, and
//   valgrind --tool=callgrind --toggle-collect='*countedSaves*' (or Loads)
// gives N times the instructions of one.
[[gnu::noinline]] void countedSaves(const GameData& data, std::vector<std::uint8_t>& out, int count) {
  for (int i = 0; i < count; ++i) {
    benchmark::DoNotOptimize(GameDataRecord::writeInto(data, out));
    benchmark::DoNotOptimize(out.data());
  }
}
[[gnu::noinline]] void countedLoads(const std::vector<std::uint8_t>& bytes, int count) {
  for (int i = 0; i < count; ++i) benchmark::DoNotOptimize(GameDataRecord::read(bytes));
}

// Ours and the peer's in turns, so that both meet the same machine.
void comparePeer(const std::string& dir) {
  const GameData data = fullGameData();
  std::vector<std::uint8_t> bytes;
  if (std::string err = GameDataRecord::writeInto(data, bytes); !err.empty()) {
    std::printf("the record cannot be written: %s\n", err.c_str());
    return;
  }
  const std::string file = dir + "/full-GameData.dat";
  serial::testing::writeBytes(file, bytes);
  std::vector<double> ourSave, ourLoad, peerSave, peerLoad, ratio;
  std::printf("\nfull GameData in memory, save + load, rounds in turn\n");
  std::printf("  round   ours save   load   peer save   load   peer/ours\n");
  for (int round = 1; round <= kRounds; ++round) {
    std::vector<std::uint8_t> out;
    ourSave.push_back(microsecondsEach([&] {
      benchmark::DoNotOptimize(GameDataRecord::writeInto(data, out));
      benchmark::DoNotOptimize(out.data());
    }));
    ourLoad.push_back(microsecondsEach([&] { benchmark::DoNotOptimize(GameDataRecord::read(bytes)); }));
    const serial::testing::PeerRun run = serial::testing::runPeer({"bench", std::to_string(kCountPerRound), file});
    double save = 0, load = 0;
    if (run.exitStatus != 0 || std::sscanf(run.output.c_str(), "save_us=%lf load_us=%lf", &save, &load) != 2) {
      std::printf("mono peer: could not be timed (status %d): %s\n", run.exitStatus, run.output.c_str());
      return;
    }
    peerSave.push_back(save);
    peerLoad.push_back(load);
    ratio.push_back((save + load) / (ourSave.back() + ourLoad.back()));
    std::printf("  %5d   %6.3f us %6.3f us %7.3f us %6.3f us %8.1fx\n", round, ourSave.back(), ourLoad.back(), save,
                load, ratio.back());
  }
  std::printf("  median  %6.3f us %6.3f us %7.3f us %6.3f us %8.1fx\n", median(ourSave), median(ourLoad),
              median(peerSave), median(peerLoad), median(ratio));
}

}  // namespace
}  // namespace gs

int main(int argc, char** argv) {
  if (const char* count = std::getenv("GS_BENCH_COUNT_ONLY")) {
    const gs::GameData data = gs::fullGameData();
    std::vector<std::uint8_t> bytes;
    gs::countedSaves(data, bytes, std::atoi(count));
    gs::countedLoads(bytes, std::atoi(count));
    return 0;
  }
  benchmark::Initialize(&argc, argv);
  const std::string dir =
      (std::filesystem::temp_directory_path() / ("gs-progress-bench-" + std::to_string(::getpid()))).string();
  gs::setDataDir(dir);
  gs::setLogToStderr(false);
  benchmark::RunSpecifiedBenchmarks();
  if (!std::getenv("GS_BENCH_NO_PEER")) gs::comparePeer(dir);
  benchmark::Shutdown();
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  return 0;
}
