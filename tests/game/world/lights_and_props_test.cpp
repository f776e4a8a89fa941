// [World][LightCurves][RotateGameobject][TimedDestruct][BushTimeLife]
// Lights along their curves, with and without looping and with a curve of
// no length; a prop turning about the vertical; objects that go after
// their time, a shell casing after the same seconds at any frame rate.
#include <gtest/gtest.h>

#include <string>

#include "engine/render/light.h"
#include "game/world/light_curves.h"
#include "game/world/rotate_gameobject.h"
#include "game/world/timed_removal.h"
#include "tests/game/world/world_fixture.h"

namespace gs::test {
namespace {

class LightsAndProps : public WorldTest {
 protected:
  Light& lamp(const std::string& curveFields) {
    load(R"({"objects": [{"name": "Lamp", "components": [
      {"type": "Light", "intensity": 7},
      {"type": "LightCurves", "LightCurve": {"keys": [[0, 0.25, 0, 0], [0.5, 1, 0, 0], [1, 0.5, 0, 0]]},
       "GraphIntensityMultiplier": 2, )" + curveFields + "}]}]}");
    return component<Light>("Lamp");
  }
};

TEST_F(LightsAndProps, ALightFollowsItsCurveAndWithoutLoopKeepsTheLastValue) {
  struct Row {
    const char* fields;
    float at;         // seconds after start
    float intensity;  // curve value × 2
  };
  const Row rows[] = {
      {R"("GraphTimeMultiplier": 2)", 1.0f, 2.0f},           // the curve's middle key
      {R"("GraphTimeMultiplier": 2)", 3.0f, 1.0f},           // held at its last value
      {R"("GraphTimeMultiplier": 2, "IsLoop": true)", 3.0f, 2.0f},  // round again, at its middle
      {R"("GraphTimeMultiplier": 0)", 0.5f, 1.0f},           // no length: its last value at once
      {R"("GraphTimeMultiplier": 0, "IsLoop": true)", 0.5f, 1.0f},
  };
  int n = 0;
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.fields) + " at " + std::to_string(row.at) + " s");
    Light& light = lamp(row.fields);
    light.gameObject().setName("Lamp " + std::to_string(n++));
    EXPECT_FLOAT_EQ(light.intensity, 0.25f) << "the curve's start at creation";
    seconds(row.at);
    EXPECT_NEAR(light.intensity, row.intensity, 0.02f);
    world.destroy(&light.gameObject());
    frames(1);
  }
}

TEST_F(LightsAndProps, APropTurnsAboutTheVerticalAtItsSpeedAndStopsWhenPaused) {
  struct Row {
    int speed;
    float yaw;
  };
  for (const Row row : {Row{10, 30}, Row{-20, 300}}) {
    SceneObject& fan = world.create("Fan " + std::to_string(row.speed));
    fan.transform().setLocalEulerAngles({20, 0, 0});
    fan.addComponent<RotateGameobject>().speed = row.speed;
    seconds(3);
    EXPECT_NEAR(fan.transform().eulerAngles().y, row.yaw, 0.1f) << row.speed;
    EXPECT_NEAR(fan.transform().eulerAngles().x, 20, 0.01f) << "only about the world's vertical";
    world.setTimeScale(0);
    seconds(1);
    EXPECT_NEAR(fan.transform().eulerAngles().y, row.yaw, 0.1f);
    world.setTimeScale(1);
    world.destroy(&fan);
  }
}

TEST_F(LightsAndProps, AnObjectGoesAfterItsTime) {
  load(R"({"objects": [{"name": "Flare", "components": [{"type": "TimedDestruct", "_time": 2}]}]})");
  Ref<SceneObject> flare(&named("Flare"));
  seconds(1.95f);
  EXPECT_TRUE(flare);
  seconds(0.1f);
  EXPECT_FALSE(flare);
}

TEST_F(LightsAndProps, AShellCasingLiesAsLongAtThirtyFramesASecondAsAtSixty) {
  for (float fps : {30.0f, 60.0f}) {
    SCOPED_TRACE(std::to_string(fps) + " frames a second");
    SceneObject& shell = world.create("Casing");
    shell.addComponent<BushTimeLife>();
    Ref<SceneObject> alive(&shell);
    seconds(8.2f, 1.0f / fps);
    EXPECT_TRUE(alive);
    seconds(0.25f, 1.0f / fps);
    EXPECT_FALSE(alive) << "gone after about 8.3 s";
  }
}

}  // namespace
}  // namespace gs::test
