// [Analytics] The events the menus send, as lines of the journal in the
// data folder (read back after the writer thread has caught up): each
// event's name and values, the running press counts, the session length's
// ten-second bucket, the size bound that drops the oldest lines, the
// settings switch, the one live manager, and a start that fails.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/paths.h"
#include "engine/core/prefs.h"
#include "engine/core/world.h"
#include "game/analytics/analytics_manager.h"
#include "game/analytics/analytics_service.h"
#include "tests/support/log_capture.h"
#include "tests/support/test_files.h"

namespace gs::test {
namespace {

using nlohmann::json;
using namespace std::chrono_literals;

// The fixture drives one service shared by the whole process, reached through `get()`, so its
// state would leak from test to test unless it is reset on both sides of each one. A test normally
// calls `startService()`, sends events through the manager it returns, and reads them back with
// `lines()`, which flushes the writer before parsing the journal. Settings that must hold from the
// first event, such as a smaller size bound, are made before `startService()`.
class AnalyticsTest : public ::testing::Test {
 protected:
  AnalyticsTest() {
    freshTestDataDir();
    PlayerPrefs::reopen();
    analytics::Service::get().reset();
    // The bound test lowers this limit on the shared service, so the default is put back before
    // every test.
    analytics::Service::get().setMaxBytes(analytics::kDefaultMaxBytes);
  }
  ~AnalyticsTest() override {
    // This body runs before the members are destroyed, so the service is reset while the world and
    // its managers still exist.
    analytics::Service::get().reset();
    PlayerPrefs::reopen();
  }

  void step(int frames = 1) {
    for (int i = 0; i < frames; ++i) world.step(1.0f / 60);
  }
  // A manager and the core that starts the service, as the main menu has them.
  AnalyticsManager& startService() {
    SceneObject& o = world.create("Analytics");
    AnalyticsManager& m = o.addComponent<AnalyticsManager>();
    world.create("Analytics Core").addComponent<AnalyticsManagerCore>();
    // The wait is capped at 100 frames and gives up silently; a service that never got ready shows
    // up in the caller's own expectations.
    for (int i = 0; i < 100 && !analytics::Service::get().ready(); ++i) {
      step();
      analytics::Service::get().flush();
    }
    step();
    return m;
  }
  std::vector<json> lines() {
    analytics::Service::get().flush();
    std::vector<json> out;
    std::ifstream in(dataDir() + "/" + analytics::kFileName);
    // A missing journal yields an empty list, while a line that is not complete JSON makes `parse`
    // throw and fails the test.
    for (std::string l; std::getline(in, l);) out.push_back(json::parse(l));
    return out;
  }

  World world;
  LogCapture log;
};

TEST_F(AnalyticsTest, OnceStartedTheMenuIsReportedAndEachEventIsALineWithItsValues) {
  AnalyticsManager& m = startService();
  EXPECT_TRUE(log.contains("Initialization  complete...."));
  // Each counting button is pressed once in this table, hence the 1s. The session row holds as
  // long as under ten seconds have passed.
  const struct {
    const char* name;
    std::function<void()> send;
    const char* key;
    json value;
  } cases[] = {
      {"SceneOpened", [&] { m.SendSceneOpenedEvent("LevelSelection"); }, "sceneName", "LevelSelection"},
      {"LevelName", [&] { m.lEVELPlauy(7); }, "LevelIndex", 7},
      {"OpenReward", [&] { m.SendOpenReward(); }, "userOpenToGetReward", 1},
      {"ShopeOpened", [&] { m.SendShopeOpened(); }, "shopevisits", 1},
      {"Playbtn", [&] { m._senPlaybtn(); }, "startPlay", 1},
      {"statsbtn", [&] { m.sendStats(); }, "statistics", 1},
      {"Questbtn", [&] { m.sendQuest(); }, "questopned", 1},
      {"weaponshope", [&] { m.weaponshope(); }, "weaponshopeopned", 1},
      {"ActionButtonPressed", [&] { m.SendActionButtonPressedEvent("SETTINGS"); }, "buttonName", "SETTINGS"},
      {"SceneSessionLength", [&] { m.SendSessionLengthEvent(); }, "sessionLength", "[0, 10) seconds"},
  };
  // Starting up writes a line by itself, so the total checked at the end is 1 + 10 = 11.
  std::vector<json> before = lines();
  ASSERT_EQ(before.size(), 1u);
  EXPECT_EQ(before[0]["name"], "SceneOpened");
  EXPECT_EQ(before[0]["values"], json({{"sceneName", "MainMenu"}}));
  for (const auto& c : cases) {
    c.send();
    const json last = lines().back();
    EXPECT_EQ(last["name"], c.name);
    // Whole objects are compared, so an extra key fails as well as a wrong value.
    EXPECT_EQ(last["values"], json({{c.key, c.value}})) << c.name;
    // "2027-01-03T20:15:04.250Z"
    const std::string time = last["time"];
    // 10 characters of date, the T, 12 of time with milliseconds and the Z make 24.
    EXPECT_EQ(time.size(), 24u) << time;
    EXPECT_EQ(time.back(), 'Z') << time;
  }
  EXPECT_EQ(lines().size(), 1 + std::size(cases));
  EXPECT_TRUE(log.contains("Sending SceneSessionLength event: [0, 10) seconds"));
}

TEST_F(AnalyticsTest, PressesCountUpFromWhenTheManagerBecameActive) {
  AnalyticsManager& m = startService();
  for (int i = 0; i < 3; ++i) m.weaponshope();
  m.sendQuest();
  std::vector<int> counts;
  for (const json& l : lines())
    if (l["name"] == "weaponshope") counts.push_back(l["values"]["weaponshopeopned"]);
  EXPECT_EQ(counts, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(lines().back()["values"]["questopned"], 1) << "each button counts on its own";
  // This sets the counts back, so the next press is reported as 1 instead of 4.
  m.initializeva();
  m.weaponshope();
  EXPECT_EQ(lines().back()["values"]["weaponshopeopned"], 1);
}

TEST(ElapsedTimeRange, TenSecondBuckets) {
  // A fixed start well past the epoch keeps the test off the real clock and leaves room for
  // negative spans.
  const auto start = std::chrono::system_clock::time_point{} + 1000h;
  const struct {
    std::chrono::milliseconds elapsed;
    // A bucket includes its lower end and excludes its upper: 59 s falls in [50, 60), 60 s opens
    // [60, 70). The -1 ms row catches code that cuts to whole seconds before checking the sign,
    // which would give 0 and the first bucket.
    const char* bucket;
  } cases[] = {{0ms, "[0, 10) seconds"},       {9999ms, "[0, 10) seconds"}, {59s, "[50, 60) seconds"},
               {60s, "[60, 70) seconds"},      {3601s, "[3600, 3610) seconds"}, {-1s, "N/A"}, {-1ms, "N/A"}};
  for (const auto& c : cases)
    EXPECT_EQ(Utils::GetElapsedTimeRange(start, start + c.elapsed), c.bucket) << c.elapsed.count();
}

TEST_F(AnalyticsTest, TheJournalStaysUnderItsBoundByDroppingTheOldestLines) {
  constexpr std::size_t kBound = 4096;
  analytics::Service::get().setMaxBytes(kBound);
  AnalyticsManager& m = startService();
  // 4096 bytes over 400 events leaves about 10 bytes each, less than the 24-character time alone,
  // so lines have to be dropped.
  for (int i = 0; i < 400; ++i) m.lEVELPlauy(i);
  const std::vector<json> kept = lines();
  EXPECT_LE(std::filesystem::file_size(dataDir() + "/" + analytics::kFileName), kBound);
  ASSERT_GT(kept.size(), 20u) << "the bound drops old lines, not all of them";
  EXPECT_EQ(kept.back()["values"]["LevelIndex"], 399) << "the newest is kept";
  // The start-up line has no LevelIndex and would read as -1, so passing means that both it and
  // level 0 are gone.
  EXPECT_GT(kept.front()["values"].value("LevelIndex", -1), 0) << "the oldest went";
  for (std::size_t i = 1; i < kept.size(); ++i)
    EXPECT_EQ(kept[i]["values"]["LevelIndex"], kept[i - 1]["values"]["LevelIndex"].get<int>() + 1)
        << "the lines kept run on without a gap";
}

TEST_F(AnalyticsTest, SwitchedOffInTheSettingsNothingIsWritten) {
  AnalyticsManager& m = startService();
  const std::size_t before = lines().size();
  analytics::setEnabledInSettings(false);
  m._senPlaybtn();
  m.SendSceneOpenedEvent("LevelSelection");
  EXPECT_EQ(lines().size(), before);
  analytics::setEnabledInSettings(true);
  m._senPlaybtn();
  // Events sent while switched off are lost, not queued: the count rises by one, not three.
  EXPECT_EQ(lines().size(), before + 1);
}

TEST_F(AnalyticsTest, ALaterCopyOfTheManagerRemovesItselfAndButtonsReachTheFirst) {
  AnalyticsManager& first = startService();
  AnalyticsManager& second = world.create("Another").addComponent<AnalyticsManager>();
  step();
  EXPECT_EQ(AnalyticsManager::instance.get(), &first);
  // Only the component goes, its object stays. After the step `second` serves for nothing but its
  // address.
  EXPECT_EQ(world.find("Another")->getComponent<AnalyticsManager>(), nullptr) << &second;
  // A scene's buttons reach the live manager through the scene's own relay.
  MenuAnalytics& relay = world.create("Relay").addComponent<MenuAnalytics>();
  relay.SendActionButtonPressedEvent("ARENA");
  EXPECT_EQ(lines().back()["values"]["buttonName"], "ARENA");
}

TEST_F(AnalyticsTest, AStartThatFailsIsLoggedAndNothingIsSent) {
  // A file where the data folder's journal should be a folder cannot be opened for writing.
  std::filesystem::create_directory(dataDir() + "/" + analytics::kFileName);
  world.create("Analytics").addComponent<AnalyticsManager>();
  world.create("Analytics Core").addComponent<AnalyticsManagerCore>();
  // A fixed number of frames, because here there is no readiness to wait for.
  for (int i = 0; i < 20; ++i) {
    step();
    analytics::Service::get().flush();
  }
  EXPECT_TRUE(log.contains("ANALYTICS: cannot write"));
  EXPECT_FALSE(log.contains("Initialization  complete...."));
  // Asked directly, without a manager, the service also reports the refusal by returning false.
  EXPECT_FALSE(analytics::Service::get().customEvent("Playbtn", {{"startPlay", 1}}));
}

}  // namespace
}  // namespace gs::test
