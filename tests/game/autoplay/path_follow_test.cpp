// [Autoplay][PathFollow] How the bot walks a path: which corner it heads
// for, when a corner is reached, when the path is stale, and the stick that
// walks a body along a world direction.
#include <gtest/gtest.h>

#include "game/autoplay/path_follow.h"

namespace gs::autoplay {
namespace {

// A doorway in a wall along z = 0 from x = -10 to 10, open between x = -1
// and 1: straight lines that cross the wall elsewhere are blocked.
bool throughDoorway(Vec3 a, Vec3 b) {
  if ((a.z < 0) == (b.z < 0)) return true;
  float t = a.z / (a.z - b.z);
  float x = a.x + (b.x - a.x) * t;
  return std::fabs(x) < 1.0f || std::fabs(x) > 10.0f;
}

// The way through the doorway and then to the right, inside.
std::vector<Vec3> doorwayPath() { return {{0, 0, -1}, {0, 0, 1}, {6, 0, 1}, {6, 0, 8}}; }

TEST(PathFollow, ShouldHeadForTheFarthestCornerInStraightReach) {
  struct Case {
    const char* what;
    Vec3 position;
    Vec3 expected;
    std::size_t cornersLeft;
  } cases[] = {
      {"outside, off to the side: the doorway first, not through the wall", {-5, 0, -4}, {0, 0, -1}, 4},
      {"in front of the doorway: through it to the corner inside", {0, 0, -2}, {0, 0, 1}, 3},
      {"at the doorway: through it straight to the end", {0, 0, -0.5f}, {6, 0, 8}, 1},
  };
  for (const Case& c : cases) {
    PathFollower f;
    f.setPath(doorwayPath());
    PathFollower::Steer s = f.steer(c.position, throughDoorway);
    EXPECT_TRUE(s.onLine) << c.what;
    EXPECT_EQ(s.point, c.expected) << c.what;
    EXPECT_EQ(f.corners().size(), c.cornersLeft) << c.what;
  }
}

TEST(PathFollow, ShouldKeepTheNextCornerUntilReachedWhenNothingBeyondIsInReach) {
  PathFollower f;
  f.lookAhead = 0;
  f.setPath(doorwayPath());
  // Near the first corner but not at it: still that corner.
  EXPECT_EQ(f.steer({0.2f, 0, -1.5f}, throughDoorway).point, (Vec3{0, 0, -1}));
  // Standing on it: the next one.
  EXPECT_EQ(f.steer({0.1f, 0, -1.1f}, throughDoorway).point, (Vec3{0, 0, 1}));
  // The last corner is never dropped, however near.
  f.setPath({{3, 0, 3}});
  EXPECT_EQ(f.steer({3, 0, 3}, throughDoorway).point, (Vec3{3, 0, 3}));
  EXPECT_FALSE(f.empty());
}

TEST(PathFollow, ShouldCallThePathStaleWhenTheNextCornerIsBehindAWall) {
  PathFollower f;
  f.setPath(doorwayPath());
  // Pushed along the wall's far side: the doorway corner outside is now
  // on the other side of the wall.
  PathFollower::Steer s = f.steer({-4, 0, 0.5f}, throughDoorway);
  EXPECT_FALSE(s.onLine);
  EXPECT_EQ(f.corners().size(), 4u) << "a stale path is left for the caller to plan again";
}

TEST(PathFollow, ShouldMeasureTheWayLeftAlongThePathLevel) {
  PathFollower f;
  EXPECT_EQ(f.remaining({1, 2, 3}), 0.0f);
  f.setPath({{0, 0, 1}, {6, 5, 1}, {6, 0, 8}});
  // 1 to the first corner, 6 and 7 for the legs; heights do not count.
  EXPECT_FLOAT_EQ(f.remaining({0, 3, 0}), 14.0f);
}

TEST(PathFollow, ShouldPointTheStickAlongTheWayWhateverTheBodyFaces) {
  struct Case {
    const char* what;
    Vec3 move, facing;
    Vec2 stick;
  } cases[] = {
      {"ahead", {0, 0, 1}, {0, 0, 1}, {0, 0.5f}},
      {"to the right of a body facing forward", {3, 0, 0}, {0, 0, 1}, {0.5f, 0}},
      {"forward for a body facing right is to its left", {0, 0, 1}, {1, 0, 0}, {-0.5f, 0}},
      {"behind", {0, 0, -2}, {0, 0, 1}, {0, -0.5f}},
      {"heights do not count", {0, 5, 1}, {0, -3, 1}, {0, 0.5f}},
      {"no way, no push", {0, 0, 0}, {0, 0, 1}, {0, 0}},
  };
  for (const Case& c : cases) {
    Vec2 s = stickTowards(c.move, c.facing, 0.5f);
    EXPECT_NEAR(s.x, c.stick.x, 1e-5f) << c.what;
    EXPECT_NEAR(s.y, c.stick.y, 1e-5f) << c.what;
  }
}

}  // namespace
}  // namespace gs::autoplay
