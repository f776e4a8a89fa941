// [Nav][Agent] Agents finding their way around obstacles and each other,
// path states, moving targets, root-motion velocity, stopping, and the
// nearest point on the mesh.
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/navigation_system.h"
#include "nav_level.h"

namespace gs::test {
namespace {

class Agents : public ::testing::Test {
 protected:
  void build() { ASSERT_EQ(world.system<NavigationSystem>().build(NavMeshBuildSettings{}), ""); }

  NavMeshAgent& agent(const char* name, Vec3 at) {
    SceneObject& o = world.create(name);
    o.transform().setPosition(at);
    auto& a = o.addComponent<NavMeshAgent>();
    return a;
  }

  // Frames of 1/30 s until `done` holds or the time runs out; returns the seconds taken.
  template <class Done>
  float runUntil(Done done, float limit) {
    float t = 0;
    while (t < limit && !done()) {
      world.step(1.0f / 30);
      t += 1.0f / 30;
    }
    return t;
  }

  World world{ProjectSettings::project()};
};

TEST_F(Agents, ShouldWalkAroundAWallToItsDestination) {
  addFloor(world);
  // A wall across the straight line, open at both ends.
  addBox(world, "Wall", {0, 1, 0}, {1, 2, 16});
  build();
  NavMeshAgent& a = agent("Zombie", {-8, 0, 0});
  ASSERT_TRUE(a.isOnNavMesh());
  ASSERT_TRUE(a.setDestination({8, 0, 0}));
  EXPECT_TRUE(a.pathPending() || a.hasPath());

  float furthestAside = 0;
  bool crossedWall = false;
  float t = runUntil(
      [&] {
        Vec3 p = a.transform().position();
        furthestAside = std::max(furthestAside, std::fabs(p.z));
        if (std::fabs(p.x) < 0.5f && std::fabs(p.z) < 8) crossedWall = true;
        return distance(p, Vec3{8, 0, 0}) < 0.3f;
      },
      30);
  EXPECT_LT(t, 30.0f);
  EXPECT_FALSE(crossedWall);
  EXPECT_GT(furthestAside, 8.0f);
  EXPECT_FALSE(a.pathPending());
  EXPECT_TRUE(a.hasPath());
  EXPECT_EQ(a.pathStatus(), NavMeshPathStatus::PathComplete);
  EXPECT_LT(a.remainingDistance(), 0.5f);
}

TEST_F(Agents, ShouldReportReachedPathsAndTheWayThereWhileWalking) {
  addFloor(world);
  build();
  NavMeshAgent& a = agent("Walker", {0, 0, 0});
  a.setSpeed(2);
  ASSERT_TRUE(a.setDestination({0, 0, 10}));
  world.step(1.0f / 30);
  world.step(1.0f / 30);
  EXPECT_FALSE(a.pathPending());
  EXPECT_NEAR(a.remainingDistance(), 10.0f, 0.3f);
  EXPECT_NEAR(a.steeringTarget().z, 10.0f, 0.2f);
  EXPECT_GT(a.desiredVelocity().z, 1.5f);
  runUntil([] { return false; }, 2);
  // Accelerated to its top speed, heading along +z, turned to face its way.
  EXPECT_NEAR(a.velocity().magnitude(), 2.0f, 0.1f);
  EXPECT_GT(a.transform().forward().z, 0.95f);
  EXPECT_NEAR(a.remainingDistance(), 10.0f - a.transform().position().z, 0.2f);
}

TEST_F(Agents, ShouldReportAPartialPathToAnUnreachablePlatform) {
  addFloor(world);
  // A platform 3 m up with no way onto it.
  addBox(world, "Platform", {10, 2.5f, 10}, {6, 1, 6});
  build();
  NavMeshHit onTop;
  ASSERT_TRUE(NavMesh::samplePosition({10, 3.2f, 10}, onTop, 1.0f));
  NavMeshAgent& a = agent("Zombie", {-10, 0, -10});
  ASSERT_TRUE(a.setDestination(onTop.position));
  runUntil([&] { return !a.pathPending(); }, 5);
  EXPECT_TRUE(a.hasPath());
  EXPECT_EQ(a.pathStatus(), NavMeshPathStatus::PathPartial);

  NavMeshPath path;
  ASSERT_TRUE(NavMesh::calculatePath({-10, 0, -10}, onTop.position, NavMesh::kAllAreas, path));
  EXPECT_EQ(path.status, NavMeshPathStatus::PathPartial);
  ASSERT_TRUE(NavMesh::calculatePath({-10, 0, -10}, {10, 0, -10}, NavMesh::kAllAreas, path));
  EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
  EXPECT_NEAR(path.corners.back().x, 10.0f, 0.2f);

  // A destination nowhere near the mesh is refused outright.
  EXPECT_FALSE(a.setDestination({100, 0, 100}));
}

TEST_F(Agents, ShouldFollowADestinationThatKeepsMoving) {
  addFloor(world);
  addBox(world, "Wall", {0, 1, 4}, {10, 2, 1});
  build();
  NavMeshAgent& a = agent("Pursuer", {0, 0, -5});
  a.setSpeed(5);
  // The target walks in a circle; the agent re-plans to it every frame.
  float angle = 0;
  Vec3 target;
  runUntil(
      [&] {
        angle += 0.01f;
        target = Vec3{std::cos(angle) * 12, 0, 8 + std::sin(angle) * 6};
        a.setDestination(target);
        return false;
      },
      12);
  EXPECT_LT(distance(a.transform().position(), target), 2.0f);
  EXPECT_EQ(a.pathStatus(), NavMeshPathStatus::PathComplete);
}

TEST_F(Agents, ShouldMoveByTheVelocityTheGameSetsForRootMotion) {
  addFloor(world);
  build();
  NavMeshAgent& a = agent("Zombie", {0, 0, 0});
  a.setUpdateRotation(false);
  ASSERT_TRUE(a.setDestination({0, 0, 15}));
  world.step(1.0f / 30);
  Vec3 before = a.transform().position();
  // The animation walks it sideways at 1.5 m/s, whatever the agent's own speed.
  for (int i = 0; i < 30; ++i) {
    a.setVelocity({1.5f, 0, 0});
    world.step(1.0f / 30);
  }
  Vec3 moved = a.transform().position() - before;
  EXPECT_NEAR(moved.x, 1.5f, 0.05f);
  EXPECT_NEAR(moved.z, 0.0f, 0.05f);
  EXPECT_NEAR(a.velocity().x, 1.5f, 1e-3f);
  // Root motion cannot carry it off the mesh.
  for (int i = 0; i < 600; ++i) {
    a.setVelocity({6, 0, 0});
    world.step(1.0f / 30);
  }
  EXPECT_LT(a.transform().position().x, 20.0f);
  EXPECT_TRUE(a.isOnNavMesh());
}

TEST_F(Agents, ShouldStopResumeAndHaltWithinTheStoppingDistance) {
  addFloor(world);
  build();
  NavMeshAgent& a = agent("Zombie", {0, 0, -10});
  a.setDestination({0, 0, 10});
  runUntil([] { return false; }, 1);
  a.stop();
  runUntil([] { return false; }, 1.5f);
  Vec3 held = a.transform().position();
  runUntil([] { return false; }, 1);
  EXPECT_LT(distance(a.transform().position(), held), 0.01f);
  EXPECT_TRUE(a.hasPath());

  a.resume();
  a.setStoppingDistance(3.5f);
  runUntil([] { return false; }, 15);
  // It stands still a little inside its stopping distance of the target.
  float gap = 10 - a.transform().position().z;
  EXPECT_GT(gap, 2.5f);
  EXPECT_LE(gap, 3.6f);
  EXPECT_LT(a.velocity().magnitude(), 0.05f);
}

TEST_F(Agents, ShouldSteerAroundEachOtherHeadOn) {
  addFloor(world);
  build();
  NavMeshAgent& a = agent("A", {-8, 0, 0});
  NavMeshAgent& b = agent("B", {8, 0, 0});
  a.setDestination({8, 0, 0});
  b.setDestination({-8, 0, 0});
  float closest = kInfinity;
  runUntil(
      [&] {
        closest = std::min(closest, distance(a.transform().position(), b.transform().position()));
        return false;
      },
      10);
  // Two radii of 0.5 m: they never walk through each other, and both arrive.
  EXPECT_GT(closest, 0.8f);
  EXPECT_LT(distance(a.transform().position(), Vec3{8, 0, 0}), 0.5f);
  EXPECT_LT(distance(b.transform().position(), Vec3{-8, 0, 0}), 0.5f);
}

TEST_F(Agents, ShouldFollowItsTransformWhenCodeMovesIt) {
  addFloor(world);
  build();
  NavMeshAgent& a = agent("Zombie", {0, 0, 0});
  a.setBaseOffset(0.5f);
  world.step(1.0f / 30);
  // The mesh lies within a voxel (0.1 m) of the floor.
  EXPECT_NEAR(a.transform().position().y, 0.5f, 0.15f);
  // Placed by code (a zombie standing up from its ragdoll): the agent takes it up.
  a.transform().setPosition({5, 0.5f, 5});
  world.step(1.0f / 30);
  EXPECT_NEAR(a.nextPosition().x, 5.0f, 0.05f);
  EXPECT_NEAR(a.nextPosition().z, 5.0f, 0.05f);
  ASSERT_TRUE(a.warp({-6, 0, 3}));
  EXPECT_NEAR(a.transform().position().x, -6.0f, 0.05f);
  EXPECT_FALSE(a.hasPath());
}

TEST_F(Agents, ShouldSampleTheNearestMeshPointWithinTheDistance) {
  addFloor(world, 20);
  build();
  struct Case {
    Vec3 from;
    float range;
    bool found;
  };
  const Case cases[] = {
      {{0, 1, 0}, 2.0f, true},     // above the floor
      {{0, 3, 0}, 2.0f, false},    // too high for the range
      {{12, 0, 0}, 3.0f, true},    // beside the floor's edge (10 m, less the agent radius)
      {{30, 0, 0}, 3.0f, false},   // far off the edge
  };
  for (const Case& c : cases) {
    NavMeshHit hit;
    EXPECT_EQ(NavMesh::samplePosition(c.from, hit, c.range), c.found) << c.from.x << "," << c.from.y;
    EXPECT_EQ(hit.hit, c.found);
    if (c.found) {
      EXPECT_LE(hit.distance, c.range);
      EXPECT_NEAR(hit.position.y, 0.0f, 0.25f);
    }
  }
  // A mask without the walkable area finds nothing.
  NavMeshHit hit;
  EXPECT_FALSE(NavMesh::samplePosition({0, 1, 0}, hit, 2.0f, 0));
}

}  // namespace
}  // namespace gs::test
