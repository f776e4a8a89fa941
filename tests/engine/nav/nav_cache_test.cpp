// [Nav][Cache] The mesh is built when a scene loads and taken from the disk
// cache on the next load of the same geometry; changed geometry, changed
// settings and damaged files rebuild it.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/log.h"
#include "engine/core/paths.h"
#include "engine/core/world.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/nav_mesh_surface.h"
#include "engine/nav/navigation_system.h"
#include "nav_level.h"

namespace gs::test {
namespace {

// Builds meshes through NavigationSystem::build or sceneLoaded and reads lastSource() to learn
// whether the result was computed or came from disk. Both work from the colliders in the fixture's
// world, the settings and a level name, and lastCachePath() tells which file was involved. The
// NavMesh queries are static and answer from the mesh built last. Most tests build once to fill
// the cache, change one thing or nothing, and build again, so the order of the builds is what they
// test.
class Cache : public ::testing::Test {
 protected:
  NavigationSystem& nav() { return world.system<NavigationSystem>(); }
  // GoogleTest makes a new fixture for each test, so colliders added by one test are not part of
  // the next one's geometry.
  World world{ProjectSettings::project()};
};

TEST_F(Cache, ShouldSkipTheBuildWhenTheSameGeometryLoadsAgain) {
  addFloor(world);
  // The crate stands on the floor's top at y = 0 and covers 2 to 4 in x and z. That is on the
  // diagonal walked below, so the path has to bend and there are corners worth comparing.
  addBox(world, "Crate", {3, 0.5f, 3}, {2, 1, 2});
  ASSERT_EQ(nav().build({}, "CacheLevel"), "");
  EXPECT_EQ(nav().lastSource(), NavMeshSource::Built);
  ASSERT_TRUE(fileExists(nav().lastCachePath()));
  NavMeshPath built;
  // The mask -1 has every bit set and so admits all areas.
  ASSERT_TRUE(NavMesh::calculatePath({-10, 0, -10}, {10, 0, 10}, -1, built));

  ASSERT_EQ(nav().build({}, "CacheLevel"), "");
  EXPECT_EQ(nav().lastSource(), NavMeshSource::Cache);
  // The cached mesh answers exactly as the built one.
  NavMeshPath cached;
  ASSERT_TRUE(NavMesh::calculatePath({-10, 0, -10}, {10, 0, 10}, -1, cached));
  // Must stop the test on a mismatch, since the loop indexes both lists by the built one's size.
  ASSERT_EQ(cached.corners.size(), built.corners.size());
  for (std::size_t i = 0; i < built.corners.size(); ++i) EXPECT_EQ(cached.corners[i], built.corners[i]);
}

TEST_F(Cache, ShouldRebuildWhenGeometryOrSettingsChange) {
  addFloor(world);
  ASSERT_EQ(nav().build({}, "Changing"), "");
  // Copied now because the next build changes what lastCachePath() returns.
  std::string first = nav().lastCachePath();
  BoxCollider& crate = addBox(world, "Crate", {3, 0.5f, 3}, {2, 1, 2});
  ASSERT_EQ(nav().build({}, "Changing"), "");
  EXPECT_EQ(nav().lastSource(), NavMeshSource::Built);
  // Different geometry gets a different file name, so the earlier mesh is not simply overwritten.
  EXPECT_NE(nav().lastCachePath(), first);
  // The same box moved by 1 m in x: position counts, not just the number and size of the
  // colliders.
  crate.transform().setPosition({4, 0.5f, 3});
  ASSERT_EQ(nav().build({}, "Changing"), "");
  EXPECT_EQ(nav().lastSource(), NavMeshSource::Built);
  NavMeshBuildSettings wider;
  wider.agentRadius = 0.8f;
  ASSERT_EQ(nav().build(wider, "Changing"), "");
  EXPECT_EQ(nav().lastSource(), NavMeshSource::Built);
  // Triggers and moving bodies are not level geometry: the mesh stays cached.
  SceneObject& zone = world.create("Zone");
  zone.addComponent<BoxCollider>().setIsTrigger(true);
  // The wider settings have to be passed again, as they are part of what the cache is matched on.
  ASSERT_EQ(nav().build(wider, "Changing"), "");
  EXPECT_EQ(nav().lastSource(), NavMeshSource::Cache);
}

TEST_F(Cache, ShouldRebuildOverADamagedCacheFileAndSayWhy) {
  addFloor(world);
  ASSERT_EQ(nav().build({}, "Damaged"), "");
  std::string path = nav().lastCachePath();
  std::string bytes = *readFile(path);
  // Three kinds of damage: a file cut in half, one that was never a mesh, and one of the right
  // length whose first 40 bytes are intact while the rest is overwritten.
  for (std::string damaged : {bytes.substr(0, bytes.size() / 2), std::string("not a mesh"),
                              bytes.substr(0, 40) + std::string(bytes.size() - 40, '\x7f')}) {
    { std::ofstream(path, std::ios::binary) << damaged; }
    std::vector<std::string> lines;
    // The listener writes to a local vector by reference, so it must be removed before that vector
    // goes out of scope at the end of the pass.
    int token = addLogListener([&](std::string_view l) { lines.emplace_back(l); });
    ASSERT_EQ(nav().build({}, "Damaged"), "");
    removeLogListener(token);
    EXPECT_EQ(nav().lastSource(), NavMeshSource::Built);
    // Exactly one line per rebuild; stopping here on failure also guards the lines[0] below.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("NAV: cache"), std::string::npos);
    // The rebuilt mesh replaced the damaged file.
    EXPECT_EQ(*readFile(path), bytes);
  }
}

TEST_F(Cache, ShouldBuildOnSceneLoadWithTheScenesSettingsAndPlaceWaitingAgents) {
  addFloor(world);
  SceneObject& settings = world.create("Navigation");
  auto& surface = settings.addComponent<NavMeshSurface>();
  // Set on the component only; sceneLoaded has to find the surface in the scene and use its value.
  surface.agentRadius = 0.3f;
  // An agent enabled before the mesh exists waits, then stands on it.
  SceneObject& z = world.create("Zombie");
  auto& agent = z.addComponent<NavMeshAgent>();
  EXPECT_FALSE(agent.isOnNavMesh());
  nav().sceneLoaded(world.activeScene());
  EXPECT_TRUE(nav().hasMesh());
  EXPECT_FLOAT_EQ(nav().settings().agentRadius, 0.3f);
  EXPECT_NE(nav().lastCachePath().find(world.activeScene().name()), std::string::npos);
  EXPECT_TRUE(agent.isOnNavMesh());
  // Nothing in the scene has changed since the first load, so the mesh comes from disk.
  nav().sceneLoaded(world.activeScene());
  EXPECT_EQ(nav().lastSource(), NavMeshSource::Cache);

  // Settings out of range are reported and replaced by the defaults.
  surface.cellSize = -1;
  std::vector<std::string> lines;
  int token = addLogListener([&](std::string_view l) { lines.emplace_back(l); });
  nav().sceneLoaded(world.activeScene());
  removeLogListener(token);
  ASSERT_FALSE(lines.empty());
  EXPECT_NE(lines[0].find("cellSize"), std::string::npos);
  EXPECT_FLOAT_EQ(nav().settings().cellSize, NavMeshBuildSettings{}.cellSize);
}

TEST_F(Cache, ShouldSayWhenThereIsNothingToWalkOn) {
  // The world holds no colliders at all here, so build must return a message and leave no mesh
  // behind.
  std::string err = nav().build({}, "");
  EXPECT_NE(err, "");
  EXPECT_FALSE(nav().hasMesh());
  NavMeshHit hit;
  // Without a mesh the query reports that nothing was found.
  EXPECT_FALSE(NavMesh::samplePosition({0, 0, 0}, hit, 5));
}

}  // namespace
}  // namespace gs::test
