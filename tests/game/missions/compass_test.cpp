// [Missions][Compass] The heading strip's label and the objective pointer:
// headings snapped to 5 degrees and named at all eight points, and the
// pointer's angle on the ground, so a target above or below the player
// reads as ahead and one behind puts the marker at an end of the strip.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/scene_loader.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/missions/compass.h"
#include "mission_fixture.h"

namespace gs::test {
namespace {

// Halves go to the even multiple of five: 2.5 / 5 = 0.5 rounds to 0, but 7.5 / 5 = 1.5 rounds to 2
// and gives 10. The top end is not wrapped: 358 snaps to 360, not to 0, so headingLabel has to
// answer "N" for 360 as well as for 0.
TEST(CompassHeading, SnapsToFiveDegreesAndNamesTheEightPoints) {
  const struct {
    float heading;
    int snapped;
    const char* label;
  } cases[] = {{0, 0, "N"},      {2.5f, 0, "N"},    {7.5f, 10, "10"},  {44, 45, "NE"},   {90, 90, "E"},
               {128, 130, "130"}, {133, 135, "SE"}, {180, 180, "S"},   {226, 225, "SW"}, {270, 270, "W"},
               {313, 315, "NW"},  {357, 355, "355"}, {358, 360, "N"}};
  for (const auto& c : cases) {
    EXPECT_EQ(snapHeading(c.heading), c.snapped) << c.heading;
    EXPECT_EQ(headingLabel(snapHeading(c.heading)), c.label) << c.heading;
  }
}

// Zero is +z and the angle grows towards +x. The result stays in 0 to 360, so -x reads 270 and not
// -90. The last case keeps only x and z: (1, -3, 1) counts as (1, 1), which is 45.
TEST(CompassHeading, ReadsTheYawOfADirectionOnTheGround) {
  EXPECT_NEAR(groundHeading({0, 0, 1}), 0.0f, 1e-4f);
  EXPECT_NEAR(groundHeading({1, 0, 0}), 90.0f, 1e-4f);
  EXPECT_NEAR(groundHeading({0, 0, -1}), 180.0f, 1e-4f);
  EXPECT_NEAR(groundHeading({-1, 0, 0}), 270.0f, 1e-4f);
  EXPECT_NEAR(groundHeading({1, -3, 1}), 45.0f, 1e-4f) << "looking down changes no heading";
}

// Unlike groundHeading, this angle is signed: right of the view is positive, left is negative. A
// target straight overhead has no part on the ground, so there is no angle to measure and the
// expected answer is 0.
TEST(CompassPointer, MeasuresTheAngleToTheTargetOnTheGround) {
  const Vec3 forward{0, 0, 1};
  const struct {
    const char* name;
    Vec3 toTarget;
    float angle;
  } cases[] = {{"ahead", {0, 0, 10}, 0},           {"above, ahead", {0, 40, 10}, 0},
               {"right", {10, 0, 0}, 90},          {"left", {-10, 0, 0}, -90},
               {"above, to the left", {-5, 30, 5}, -45}, {"behind", {0, 0, -10}, 180},
               {"straight up", {0, 10, 0}, 0}};
  for (const auto& c : cases) {
    float a = groundAngleTo(forward, c.toTarget);
    // Straight behind is as far left as it is right.
    EXPECT_NEAR(c.angle == 180 ? std::fabs(a) : a, c.angle, 1e-3f) << c.name;
  }
  // Nearly the whole vector points down, leaving 0.001 along z. That remainder must still count as
  // facing +z, so a cut-off for vectors without a heading has to lie below it. The tolerance is
  // wider than in the table above.
  EXPECT_NEAR(groundAngleTo({0, -1, 0.001f}, {10, 0, 0}), 90.0f, 1e-2f) << "a view looking down still has a heading";
}

// The offset is width * angle / 180, held within half the width: 420 * 45 / 180 = 105, and 180
// degrees would give 420 but stops at 210. On a very wide strip kMarkerLimit takes over, as 3000 *
// 90 / 180 would be 1500.
TEST(CompassPointer, PutsTheMarkerAlongTheStripAndAtAnEndForAnythingBehind) {
  EXPECT_FLOAT_EQ(CompassController::markerOffset(420, 0), 0);
  EXPECT_FLOAT_EQ(CompassController::markerOffset(420, 45), 105);
  EXPECT_FLOAT_EQ(CompassController::markerOffset(420, -90), -210);
  EXPECT_FLOAT_EQ(CompassController::markerOffset(420, 180), 210);
  EXPECT_FLOAT_EQ(CompassController::markerOffset(420, -179), -210);
  EXPECT_FLOAT_EQ(CompassController::markerOffset(3000, 90), CompassController::kMarkerLimit);
}

constexpr const char* kCompassScene = R"({"objects": [
  {"id": "player", "name": "Player", "rotation": [0, 90, 0]},
  {"id": "objective", "name": "Objective", "position": [0, 25, 10]},
  {"id": "hud", "name": "HUD", "components": [{"type": "Canvas"}], "children": [
    {"id": "strip", "name": "Strip", "components": [
      {"type": "RectTransform", "id": "stripRect", "sizeDelta": [400, 30]},
      {"type": "RawImage", "id": "stripImage"},
      {"type": "CompassController", "pointer": "marker", "target": "objective", "player": "player", "compassLine": "stripRect"}],
     "children": [{"id": "marker", "name": "Marker", "components": [{"type": "RectTransform", "anchoredPosition": [0, -12]}]}]},
    {"id": "heading", "name": "Heading", "components": [{"type": "RectTransform"}, {"type": "Text"},
      {"type": "CompassY", "compassImage": "stripImage", "Player": "player"}]}]}
]})";

TEST_F(MissionTest, TheHudCompassesFollowThePlayer) {
  ASSERT_EQ(SceneLoader::loadSceneJson(world, Json::parse(kCompassScene), "compass_scene.json"), "");
  step();
  EXPECT_EQ(text("Heading"), "E");
  // Facing +x with the objective towards +z is an angle of -90, and 400 * -90 / 180 = -200, the
  // left end of the strip.
  RectTransform* marker = object("Marker").getComponent<RectTransform>();
  // The player faces east; the objective lies north, high above: to the left.
  EXPECT_FLOAT_EQ(marker->anchoredPosition.x, -200);
  EXPECT_FLOAT_EQ(marker->anchoredPosition.y, -12) << "the marker keeps its height";
  // From a yaw of 315 the objective at heading 0 is 45 degrees to the right: 400 * 45 / 180 = 100.
  object("Player").transform().setEulerAngles({0, 315, 0});
  step();
  EXPECT_EQ(text("Heading"), "NW");
  EXPECT_NEAR(marker->anchoredPosition.x, 100, 0.01f);
  // Only the fraction of the texture offset matters, since whole turns look the same: -0.125 and
  // 0.875 both pass for 315 / 360.
  float u = object("Strip").getComponent<RawImage>()->uvRect[0];
  EXPECT_NEAR(u - std::floor(u), 315.0f / 360.0f, 1e-3f) << "the strip turns with the player";
}

}  // namespace
}  // namespace gs::test
