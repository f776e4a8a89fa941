// [Missions][Target] Waves of enemies, area by area: only the first area is
// out at the start, each kill counts in the current area, a cleared area
// brings out the next, and kills after the last wave change nothing.
#include <gtest/gtest.h>

#include "engine/core/scene_loader.h"
#include "game/missions/target.h"
#include "mission_fixture.h"

namespace gs::test {
namespace {

constexpr const char* kWavesScene = R"({"objects": [
  {"id": "a1", "name": "A1"}, {"id": "a2", "name": "A2"}, {"id": "a3", "name": "A3"},
  {"id": "b1", "name": "B1"}, {"id": "b2", "name": "B2"},
  {"id": "gpObject", "name": "GP_Manager", "components": [{"type": "Target",
    "GPTargetArea": [{"Enemyies": ["a1", "a2", "a3"]}, {"Enemyies": ["b1", "b2"]}]}]}
]})";

TEST_F(MissionTest, WavesComeOutAreaByAreaAsTheirEnemiesFall) {
  ASSERT_EQ(SceneLoader::loadSceneJson(world, Json::parse(kWavesScene), "waves.json"), "");
  step();
  Target* waves = object("GP_Manager").getComponent<Target>();
  ASSERT_TRUE(waves);
  auto out = [&](const char* name) { return object(name).activeSelf(); };
  EXPECT_EQ(waves->TotalArea, 2);
  EXPECT_TRUE(out("A1") && out("A2") && out("A3"));
  EXPECT_FALSE(out("B1") || out("B2"));

  waves->checkClearArea();
  waves->checkClearArea();
  EXPECT_FALSE(out("B1")) << "two kills of three";
  waves->checkClearArea();
  EXPECT_EQ(waves->currentArea, 1);
  EXPECT_TRUE(out("B1") && out("B2"));
  EXPECT_TRUE(log().hasLine("currentArea  = 1"));
  EXPECT_TRUE(log().hasLine("kill enemy  = 3"));

  waves->checkClearArea();
  waves->checkClearArea();
  EXPECT_EQ(waves->currentArea, 2) << "the last wave is cleared";
  for (int i = 0; i < 4; ++i) waves->checkClearArea();
  EXPECT_EQ(waves->currentArea, 2) << "kills after the last wave count nowhere";
  EXPECT_EQ(waves->GPTargetArea[1].killEnemy, 2);
}

}  // namespace
}  // namespace gs::test
