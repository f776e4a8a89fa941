// [Player][CurveControlledBob] Play heads, the wrap at the curve's end and
// event firing: each event fires once when its time is passed, also across
// a wrap, and never twice in one call.
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "game/player/curve_controlled_bob.h"
#include "tests/support/record_round_trip.h"

namespace gs::test {
namespace {

class Bob : public ::testing::Test {
 protected:
  void SetUp() override { bob.Initialize(); }
  // Advances the vertical play head by `curveTime` in one call (speed 1 m/s
  // with base interval 1 moves it by 2 × frame time).
  Vec3 advanceVertical(float curveTime) {
    world.time().deltaTime = curveTime / bob._verticaltoHorizontalSpeedRatio;
    return bob.GetVectorOffset(1.0f);
  }

  World world;
  CurveControlledBob bob;
};

TEST_F(Bob, ShouldSwayAndBobByTheMultipliersWithTheBobTwiceAsFast) {
  Vec3 offset = advanceVertical(0.5f);  // x head at 0.25, y head at 0.5 (the curve's top)
  EXPECT_FLOAT_EQ(bob.yPlayHead(), 0.5f);
  EXPECT_FLOAT_EQ(bob.xPlayHead(), 0.25f);
  EXPECT_NEAR(offset.y, 0.02f, 1e-6f);
  EXPECT_GT(offset.x, 0.0f);
  EXPECT_LT(offset.x, 0.01f);
  EXPECT_EQ(offset.z, 0.0f);
  offset = advanceVertical(1.0f);  // y head at 1.5: the low point
  EXPECT_NEAR(offset.y, -0.02f, 1e-6f);
  EXPECT_FLOAT_EQ(bob.xPlayHead(), 0.75f);
  EXPECT_GT(offset.x, 0.0f);  // still on the way down from the sway's peak at 0.5
  EXPECT_LT(offset.x, 0.01f);
}

// From a play head, one call advances by a step; does an event at a time fire?
TEST_F(Bob, EventsFireWhenPassedIncludingAcrossTheWrap) {
  struct Row {
    float start, step, eventTime;
    int fires;
    const char* why;
  };
  const Row rows[] = {
      {1.0f, 0.6f, 1.5f, 1, "passed inside one call"},
      {1.0f, 0.5f, 1.5f, 1, "landing exactly on it counts"},
      {1.5f, 0.3f, 1.5f, 0, "starting exactly on it does not"},
      {1.8f, 0.3f, 1.5f, 0, "already passed before the wrap"},
      {1.4f, 0.7f, 1.5f, 1, "wrap from near 2 to near 0, not yet passed"},
      {1.9f, 0.2f, 0.05f, 1, "after the wrap, up to the new head"},
      {1.9f, 0.2f, 0.2f, 0, "after the wrap, beyond the new head"},
      {1.9f, 0.2f, 1.95f, 1, "before the wrap, past the old head"},
  };
  for (const Row& row : rows) {
    CurveControlledBob b;
    b.Initialize();
    int fired = 0;
    b.RegisterEventCallback(row.eventTime, [&] { ++fired; }, CurveControlledBobCallbackType::Vertical);
    world.time().deltaTime = row.start / 2.0f;
    if (row.start > 0) b.GetVectorOffset(1.0f);
    fired = 0;
    world.time().deltaTime = row.step / 2.0f;
    b.GetVectorOffset(1.0f);
    EXPECT_EQ(fired, row.fires) << row.why;
  }
}

TEST_F(Bob, HorizontalEventsFollowTheSwayPlayHeadAndTheListStaysSorted) {
  std::vector<char> order;
  bob.RegisterEventCallback(0.4f, [&] { order.push_back('v'); }, CurveControlledBobCallbackType::Vertical);
  bob.RegisterEventCallback(0.3f, [&] { order.push_back('h'); }, CurveControlledBobCallbackType::Horizontal);
  bob.RegisterEventCallback(0.1f, [&] { order.push_back('w'); }, CurveControlledBobCallbackType::Vertical);
  ASSERT_EQ(bob.events().size(), 3u);
  EXPECT_FLOAT_EQ(bob.events()[0].Time, 0.1f);
  EXPECT_FLOAT_EQ(bob.events()[2].Time, 0.4f);
  advanceVertical(0.5f);  // y head 0 → 0.5, x head 0 → 0.25: the sway event at 0.3 is not yet passed
  EXPECT_EQ(order, (std::vector<char>{'w', 'v'}));
  advanceVertical(0.2f);  // x head 0.25 → 0.35
  EXPECT_EQ(order, (std::vector<char>{'w', 'v', 'h'}));
}

TEST_F(Bob, AFootstepSoundsOncePerBobCycleAtWalkingPace) {
  int steps = 0;
  bob.RegisterEventCallback(1.5f, [&] { ++steps; }, CurveControlledBobCallbackType::Vertical);
  world.time().deltaTime = 0.02f;
  // 4 m/s for 10 s: the bob head covers 4 × 2 × 10 = 80 curve seconds, 40 cycles.
  for (int i = 0; i < 500; ++i) bob.GetVectorOffset(4.0f);
  EXPECT_EQ(steps, 40);
}

TEST(BobSettings, ReadBackWhatTheyWriteAndRefuseACurveWithoutKeysOrStoppedPlayHeads) {
  IdentityContext ctx;
  expectRecordRoundTrip<CurveControlledBob>(
      {{"_bobcurve", Json::parse("[[0, 0, 0, 0], [0.5, 1, 0, 0], [1, 0, 0, 0]]")}, {"_horizontalMultiplier", 0.5},
       {"_verticalMultiplier", 0.25}, {"_verticaltoHorizontalSpeedRatio", 3}, {"_baseInterval", 2}},
      ctx);
  struct Case {
    const char* json;
    const char* expected;
  };
  const Case cases[] = {
      {R"({"_bobcurve": []})", "needs at least one key"},
      {R"({"_verticaltoHorizontalSpeedRatio": 0})", "\"_verticaltoHorizontalSpeedRatio\" must be above 0"},
      {R"({"_baseInterval": -1})", "\"_baseInterval\" must be above 0"},
  };
  for (const Case& c : cases) {
    CurveControlledBob bob;
    std::string err = FieldCodec<CurveControlledBob>::decode(Json::parse(c.json), bob, ctx);
    EXPECT_NE(err.find(c.expected), std::string::npos) << c.json << " gave: " << err;
    EXPECT_FLOAT_EQ(bob._baseInterval, 1) << "a refused head bob keeps its settings";
  }
}

}  // namespace
}  // namespace gs::test
