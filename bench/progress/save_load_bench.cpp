// Save and load of a full GameData (every array filled, four weapons):
//   SaveRecord / LoadRecord   the record to bytes and back, in memory
//   SaveFile / LoadFile       GameController::Save and Load on the data
//                             folder (safe write with flush and backup)
// then the C# peer times the reference serialiser on the same bytes, and the
// last lines give both in-memory figures side by side.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>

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
  // Built once outside the loop, so the time covers the write alone.
  const GameData data = fullGameData();
  for (auto _ : state) benchmark::DoNotOptimize(GameDataRecord::write(data));
}
// The comparison looks this case up by its bare name and takes its figure as microseconds. Options
// such as UseRealTime or Iterations add a suffix to the name, and another unit would change the
// figure.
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

// Keeps the in-memory figures for the comparison with the peer.
class RecordingReporter : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, double> microseconds;
  void ReportRuns(const std::vector<Run>& runs) override {
    // The adjusted time is per iteration, in the unit the benchmark was registered with.
    for (const Run& run : runs) microseconds[run.benchmark_name()] = run.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
};

// Hands the peer the same bytes in a file and has it time its own loop of 20,000 rounds. Both
// in-memory cases must have run, since at() throws for a name that is absent. A ratio above 1
// means the peer is slower: 10 us against our 2 us prints 5.0x.
void comparePeer(const RecordingReporter& ours, const std::string& dir) {
  const std::string file = dir + "/full-GameData.dat";
  serial::testing::writeBytes(file, GameDataRecord::write(fullGameData()).value());
  serial::testing::PeerRun run = serial::testing::runPeer({"bench", "20000", file});
  double peerSave = 0, peerLoad = 0;
  // Both numbers must parse; otherwise the peer's output is printed in place of the table.
  if (run.exitStatus != 0 || std::sscanf(run.output.c_str(), "save_us=%lf load_us=%lf", &peerSave, &peerLoad) != 2) {
    std::printf("mono peer: could not be timed (status %d): %s\n", run.exitStatus, run.output.c_str());
    return;
  }
  const double save = ours.microseconds.at("SaveRecord"), load = ours.microseconds.at("LoadRecord");
  std::printf("\nfull GameData in memory     ours        mono peer   peer/ours\n");
  std::printf("  save                 %8.3f us  %8.3f us  %6.1fx\n", save, peerSave, peerSave / save);
  std::printf("  load                 %8.3f us  %8.3f us  %6.1fx\n", load, peerLoad, peerLoad / load);
}

}  // namespace
}  // namespace gs

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  const std::string dir =
      (std::filesystem::temp_directory_path() / ("gs-progress-bench-" + std::to_string(::getpid()))).string();
  gs::setDataDir(dir);
  gs::setLogToStderr(false);
  gs::RecordingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  gs::comparePeer(reporter, dir);
  benchmark::Shutdown();
  std::error_code ec;
  // The error_code form does not throw, so a folder that cannot be removed leaves the exit status
  // at 0.
  std::filesystem::remove_all(dir, ec);
  return 0;
}
