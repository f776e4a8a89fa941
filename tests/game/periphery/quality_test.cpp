// [Periphery][Quality] Auto_Quality_FPS on three quality levels, with frames
// stepped at a chosen real rate: when it measures, which way it steps, the
// frames it lets pass after a change, real time under pause and slow
// motion, and the level it settles on.
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/world.h"
#include "engine/render/quality_settings.h"
#include "game/periphery/auto_quality_fps.h"
#include "tests/support/log_capture.h"

namespace gs::test {
namespace {

// The quality levels and framesAreReal are static, so the fixture saves the levels, replaces them
// with three of its own starting at the highest, and puts everything back afterwards.
class QualityTest : public ::testing::Test {
 protected:
  // The saved values are read in the initializer list, before the body replaces the levels.
  QualityTest() : savedLevels_(QualitySettings::levels()), savedCurrent_(QualitySettings::getQualityLevel()) {
    QualitySettings::setLevels({{.name = "Low"}, {.name = "Medium"}, {.name = "High"}}, 2);
    Auto_Quality_FPS::framesAreReal = true;
  }
  ~QualityTest() override {
    Auto_Quality_FPS::framesAreReal = false;
    QualitySettings::setLevels(savedLevels_, savedCurrent_);
  }

  Auto_Quality_FPS& add() { return world.create("Quality").addComponent<Auto_Quality_FPS>(); }
  // Frames for `seconds` of real time, each lasting what `frameSeconds`
  // says for the quality level of the moment.
  void run(float seconds, const std::function<float(int level)>& frameSeconds) {
    for (float t = 0; t < seconds;) {
      const float dt = frameSeconds(QualitySettings::getQualityLevel());
      world.step(dt);
      t += dt;
    }
  }
  void runAt(float seconds, float fps) {
    run(seconds, [fps](int) { return 1.0f / fps; });
  }
  int measurements() const {
    int n = 0;
    // rfind with position 0 tests whether the line starts with the text. Each measurement logs one
    // such line, so this count works only while ShowDebugLog is on.
    for (const std::string& l : log.lines()) n += l.rfind("Current FPS = ", 0) == 0;
    return n;
  }

  World world;
  LogCapture log;

 private:
  std::vector<QualityLevel> savedLevels_;
  int savedCurrent_;
};

// The first measurement is due at 5 + 2 = 7 s, between the checks at 6.9 and 7.1 s. The next is
// due 30 s later at 37 s, between 36.8 and 37.2 s.
TEST_F(QualityTest, TheFirstMeasurementComesAfterTheDelayAndItsWindowThenTheStableWindow) {
  Auto_Quality_FPS& q = add();
  runAt(6.9f, 50);
  EXPECT_EQ(measurements(), 0) << "5 s of delay, then 2 s of frames";
  runAt(0.2f, 50);
  EXPECT_EQ(measurements(), 1);
  EXPECT_NEAR(q.Current_FPS, 50, 0.5f);
  EXPECT_TRUE(log.contains("Between min and max fps: No changes to the current quality level (2)"));
  EXPECT_FLOAT_EQ(q.Currently_CheckEvery, 30);
  runAt(29.7f, 50);
  EXPECT_EQ(measurements(), 1) << "inside the targets, the next window is 30 s";
  runAt(0.4f, 50);
  EXPECT_EQ(measurements(), 2);
}

// 30 frames a second lies below the default targets and 60 above them. At the lowest and the
// highest level there is nowhere to step, so the level stays and no frames are skipped.
TEST_F(QualityTest, ARateOutsideTheTargetsStepsTheLevelOrSaysItCannot) {
  const struct {
    int from;
    float fps;
    int to;
    const char* line;
  } cases[] = {{2, 30, 1, "Decreasing Quality Level from (2) to (1)"},
               {1, 60, 2, "Increasing Quality Level from (1) to (2)"},
               {0, 30, 0, "Currently in the lowest quality level (0)"},
               {2, 60, 2, "Currently in the highest quality level (2)"}};
  for (const auto& c : cases) {
    QualitySettings::setQualityLevel(c.from);
    log.clear();
    Auto_Quality_FPS& q = add();
    runAt(7.1f, c.fps);
    EXPECT_EQ(QualitySettings::getQualityLevel(), c.to) << c.line;
    EXPECT_TRUE(log.contains(c.line)) << c.line;
    EXPECT_EQ(q.ItsTimeToSkipFrames_ToLetTheNewQualityApply, c.from != c.to) << c.line;
    // Each row gets a component of its own, so its delay and its counts start from zero.
    world.destroyNow(&q.gameObject());
  }
}

TEST_F(QualityTest, TheFiveFramesAfterAChangeAreNotCounted) {
  Auto_Quality_FPS& q = add();
  runAt(5.0f, 30);
  // Steps until the first measurement is made, as Current_FPS is 0 until then. The limit of 200
  // frames makes a missing measurement fail the ASSERT below instead of looping forever.
  for (int i = 0; i < 200 && q.Current_FPS == 0; ++i) world.step(1.0f / 30);
  ASSERT_EQ(QualitySettings::getQualityLevel(), 1);
  for (int frame = 1; frame <= 5; ++frame) {
    world.step(1.0f / 30);
    EXPECT_EQ(q.Current_Frames, 0) << "frame " << frame << " after the change";
  }
  // The sixth frame is the first to be counted again.
  world.step(1.0f / 30);
  EXPECT_EQ(q.Current_Frames, 1);
}

// At scale 0 a delay in game time would never end, and at 0.05 these 7.1 s would be only about
// 0.36 s. Measuring 60 at every scale shows that game time plays no part.
TEST_F(QualityTest, TheRateIsRealFramesInRealTimeUnderPauseAndSlowMotion) {
  for (float scale : {0.0f, 0.05f, 1.0f, 4.0f}) {
    world.setTimeScale(scale);
    Auto_Quality_FPS& q = add();
    // The targets are widened around 60 so that the rate stays inside them and the level does not
    // move between passes.
    q.TargetFPS_min = 40;
    q.TargetFPS_max = 70;
    runAt(7.1f, 60);
    EXPECT_NEAR(q.Current_FPS, 60, 0.5f) << "time scale " << scale;
    EXPECT_EQ(QualitySettings::getQualityLevel(), 2) << "time scale " << scale;
    world.destroyNow(&q.gameObject());
  }
}

// Starts at the lowest level, and 60 is above the default maximum, so quality can only climb. The
// run is longer than 120 s, after which the component settles and disables itself.
TEST_F(QualityTest, AMachineKeepingUpWithA60HzDisplayNeverLosesQuality) {
  QualitySettings::setQualityLevel(0);
  Auto_Quality_FPS& q = add();
  runAt(130, 60);
  EXPECT_EQ(QualitySettings::getQualityLevel(), 2) << "the default targets sit below 60 frames a second";
  EXPECT_FALSE(log.contains("Decreasing"));
  EXPECT_FALSE(q.enabled()) << "settled after 120 s";
}

// Headless runs, pictures and recordings step fixed frames: their quality
// stays where it is, however slow or fast the frames come.
TEST_F(QualityTest, ARunOfFixedStepsKeepsItsQuality) {
  // Switched off before the component is added. With real frames, 10 a second would have lowered
  // the level after the first 7 s.
  Auto_Quality_FPS::framesAreReal = false;
  add();
  runAt(40, 10);
  EXPECT_EQ(QualitySettings::getQualityLevel(), 2);
  EXPECT_EQ(measurements(), 0);
}

// Only Medium's 53 frames a second lies inside the targets: High's 40 is too slow and Low's 71 is
// faster than needed. One measurement is therefore enough to reach level 1 from either side, and
// staying there makes it the most used level when the component settles.
TEST_F(QualityTest, FromAboveOrBelowItStepsToTheLevelThatFitsAndSettlesThere) {
  // High costs 25 ms a frame (40 a second), Medium 19 ms (53), Low 14 ms (71).
  const auto frameOf = [](int level) { return level == 2 ? 0.025f : (level == 1 ? 0.019f : 0.014f); };
  for (int start : {2, 0}) {
    QualitySettings::setQualityLevel(start);
    log.clear();
    Auto_Quality_FPS& q = add();
    run(7.1f, frameOf);
    EXPECT_EQ(QualitySettings::getQualityLevel(), 1) << "from " << start;
    run(125, frameOf);
    EXPECT_EQ(QualitySettings::getQualityLevel(), 1) << "from " << start;
    EXPECT_TRUE(log.contains("The most used quality level is (1).")) << "from " << start;
    EXPECT_TRUE(log.contains("And that's the current quality level.")) << "from " << start;
    EXPECT_FALSE(q.enabled()) << "from " << start;
    world.destroyNow(&q.gameObject());
  }
}

// Levels 1 and 2 tie at 5, and the lower index wins.
TEST_F(QualityTest, TheMostUsedLevelIsTheFirstOfTheLargestCounts) {
  Auto_Quality_FPS& q = add();
  // One frame runs before the counts are written, so that starting the component cannot replace
  // them.
  world.step(0.02f);
  q.SaveHowManyTimesTheCurrentQualityWasUsed_Array = {3, 5, 5};
  q.StayOnTheMostUsedQualitySettings();
  EXPECT_EQ(QualitySettings::getQualityLevel(), 1);
  EXPECT_TRUE(log.contains("Changing quality level from (2) to (1)."));
  EXPECT_FALSE(q.enabled());
}

// The switch silences only the log; the level still steps down from 2 to 1.
TEST_F(QualityTest, WithoutDebugLogNothingIsWritten) {
  Auto_Quality_FPS& q = add();
  q.ShowDebugLog = false;
  runAt(7.1f, 30);
  EXPECT_EQ(QualitySettings::getQualityLevel(), 1);
  EXPECT_EQ(measurements(), 0);
  EXPECT_FALSE(log.contains("Decreasing"));
}

}  // namespace
}  // namespace gs::test
