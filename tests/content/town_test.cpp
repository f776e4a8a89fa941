// [Content][Town] The mission town "Environment": it loads and plays with no
// failure in the log, every place the missions name is there and on the
// navigation mesh, every district reaches every other, the ground has no
// holes, and the player cannot get out over the wall.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/navigation_system.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/physics.h"
#include "game/ai/ai_waypoint_network.h"
#include "game/ai/ai_zombie_state_machine.h"
#include "game/missions/mission_start_control.h"
#include "tests/support/log_capture.h"
#include "tests/support/shipped_settings.h"

namespace gs::test {
namespace {

constexpr float kHalf = 150.0f;  // the inner face of the town wall, metres from the centre
constexpr float kStartHeight = 0.95f;

const std::vector<std::string> kDistricts = {"Residential", "Shops", "Industrial", "Checkpoint", "Hospital", "Park"};

// The town is loaded once: it is large, and these tests only read it (the
// boundary walk moves the player, and puts it back).
class Town : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    log_ = std::make_unique<LogCapture>();
    world_ = std::make_unique<World>(shippedProjectSettings());
    loadError_ = world_->loadSceneNow("Environment");
  }
  static void TearDownTestSuite() {
    world_.reset();
    log_.reset();
  }
  void SetUp() override { ASSERT_EQ(loadError_, ""); }

  // Where a named place is; a missing one fails the test and reads as a
  // point far outside the town, which no mesh query finds.
  static Vec3 at(const std::string& name) {
    SceneObject* o = world_->find(name);
    if (!o) {
      ADD_FAILURE() << "the town has no place named " << name;
      return {1e4f, 0, 1e4f};
    }
    return o->transform().position();
  }
  static bool has(const std::string& name) { return world_->find(name) != nullptr; }

  // The mesh point under a spot, searched within `reach` metres.
  static bool onMesh(Vec3 p, float reach, Vec3* at = nullptr) {
    NavMeshHit hit;
    if (!NavMesh::samplePosition(p, hit, reach)) return false;
    if (at) *at = hit.position;
    return std::fabs(hit.position.x - p.x) < 0.6f && std::fabs(hit.position.z - p.z) < 0.6f;
  }

  static std::unique_ptr<World> world_;
  static std::unique_ptr<LogCapture> log_;
  static std::string loadError_;
};

std::unique_ptr<World> Town::world_;
std::unique_ptr<LogCapture> Town::log_;
std::string Town::loadError_;

TEST_F(Town, ShouldLoadWithItsNavigationMeshAndPlayWithoutAFailureInTheLog) {
  ASSERT_TRUE(world_->system<NavigationSystem>().hasMesh());
  // The mission run puts out the first mission's zombies as the scene
  // starts; the player skips the briefing, and they walk their routes.
  world_->step(1.0f / 60.0f);
  auto starts = world_->findObjectsOfType<MissionStartControl>();
  ASSERT_EQ(starts.size(), 1u);
  starts.front()->StartNow();
  std::vector<std::pair<AIZombieStateMachine*, Vec3>> zombies;
  for (auto* z : world_->findObjectsOfType<AIZombieStateMachine>()) zombies.emplace_back(z, z->transform().position());
  ASSERT_FALSE(zombies.empty());
  // They stand idle for up to 12 s first; one that hears or sees the player
  // may stop to turn, so most, not all, are expected to be on their way.
  for (int i = 0; i < 20 * 60; ++i) world_->step(1.0f / 60.0f);
  std::size_t walked = 0;
  for (auto& [z, from] : zombies) {
    EXPECT_NE(z->currentStateType(), AIStateType::None) << z->gameObject().name();
    if (distance(from, z->transform().position()) > 2.0f) ++walked;
  }
  EXPECT_GE(walked * 4, zombies.size() * 3) << walked << " of " << zombies.size() << " zombies walked 2 m";
  for (const std::string& line : log_->lines()) {
    SCOPED_TRACE(line);
    for (const char* failure : {"error", "Error", "cannot", "not on the navigation mesh", "no navigation mesh",
                                "missing", "failed", "unknown", "NaN"})
      EXPECT_EQ(line.find(failure), std::string::npos) << failure;
  }
}

TEST_F(Town, ShouldNameEveryPlaceTheMissionsUseAndPutItOnTheNavigationMesh) {
  for (const std::string& d : kDistricts) {
    SCOPED_TRACE(d);
    ASSERT_TRUE(has(d));
    EXPECT_TRUE(onMesh(at("Centre_" + d), 0.5f)) << "Centre_" << d;
    // The player's root stands at the start, the centre of its capsule above the ground.
    EXPECT_TRUE(onMesh(at("Start_" + d) - Vec3{0, kStartHeight, 0}, 0.5f)) << "Start_" << d;
    for (int n = 1; has("Start_" + d + "_" + std::to_string(n)); ++n)
      EXPECT_TRUE(onMesh(at("Start_" + d + "_" + std::to_string(n)) - Vec3{0, kStartHeight, 0}, 0.5f))
          << "Start_" << d << "_" << n;
    ASSERT_TRUE(has("Spawn_" + d + "_0"));
    for (int n = 0; has("Spawn_" + d + "_" + std::to_string(n)); ++n) {
      Transform& area = world_->find("Spawn_" + d + "_" + std::to_string(n))->transform();
      Vec3 c = area.position(), half = area.localScale();
      EXPECT_GT(half.x, 0);
      EXPECT_GT(half.z, 0);
      for (Vec3 corner : {Vec3{0, 0, 0}, Vec3{-1, 0, -1}, Vec3{1, 0, -1}, Vec3{-1, 0, 1}, Vec3{1, 0, 1}})
        EXPECT_TRUE(onMesh(c + Vec3{corner.x * half.x, 0, corner.z * half.z}, 0.5f))
            << "Spawn_" << d << "_" << n << " at offset " << corner.x << ", " << corner.z;
    }
    SceneObject* routeObject = world_->find("Patrol_" + d);
    ASSERT_TRUE(routeObject) << "Patrol_" << d;
    auto* route = routeObject->getComponent<AIWaypointNetwork>();
    ASSERT_TRUE(route) << "Patrol_" << d << " carries no waypoint network";
    ASSERT_GE(route->Waypoints.size(), 2u);
    for (std::size_t i = 0; i < route->Waypoints.size(); ++i) {
      Transform* wp = route->Waypoints[i].get();
      ASSERT_TRUE(wp);
      EXPECT_EQ(wp->parent(), &routeObject->transform()) << "waypoint " << i << " is not a child of its route";
      EXPECT_TRUE(onMesh(wp->position(), 0.5f)) << "Patrol_" << d << " waypoint " << i;
    }
  }
  for (const char* name : {"Helipad", "ComputerRoom", "SafeSpot", "BombSite_0"}) EXPECT_TRUE(onMesh(at(name), 0.5f)) << name;
  for (int n = 0; has("BombSite_" + std::to_string(n)); ++n)
    EXPECT_TRUE(onMesh(at("BombSite_" + std::to_string(n)), 0.5f)) << "BombSite_" << n;
  ASSERT_TRUE(has("MineField_0"));
  for (int n = 0; has("MineField_" + std::to_string(n)); ++n) {
    Transform& field = world_->find("MineField_" + std::to_string(n))->transform();
    EXPECT_TRUE(onMesh(field.position(), 0.5f)) << "MineField_" << n;
    EXPECT_GT(field.localScale().x, 1);
    EXPECT_GT(field.localScale().z, 1);
  }
  // The tank is solid: the mesh runs round it, close by.
  Vec3 tank = at("Tank");
  NavMeshHit beside;
  ASSERT_TRUE(NavMesh::samplePosition(tank, beside, 6.0f));
  EXPECT_LT(distance(Vec3{beside.position.x, 0, beside.position.z}, Vec3{tank.x, 0, tank.z}), 6.0f);
}

TEST_F(Town, ShouldJoinEveryDistrictCentreAndSpecialPlaceByAWalk) {
  std::vector<std::string> targets;
  for (const std::string& d : kDistricts) targets.push_back("Centre_" + d);
  for (std::size_t a = 0; a < targets.size(); ++a)
    for (std::size_t b = a + 1; b < targets.size(); ++b) {
      NavMeshPath path;
      ASSERT_TRUE(NavMesh::calculatePath(at(targets[a]), at(targets[b]), NavMesh::kAllAreas, path));
      EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete) << targets[a] << " to " << targets[b];
    }
  // Inside the office and onto the landing pad: their doorway and edge let people through.
  for (const char* name : {"ComputerRoom", "Helipad", "SafeSpot", "BombSite_1", "MineField_1"}) {
    NavMeshPath path;
    ASSERT_TRUE(NavMesh::calculatePath(at("Centre_Residential"), at(name), NavMesh::kAllAreas, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete) << name;
  }
}

TEST_F(Town, ShouldHaveGroundUnderEverySpotInsideTheWall) {
  for (float x = -kHalf + 1; x < kHalf; x += 4)
    for (float z = -kHalf + 1; z < kHalf; z += 4) {
      RaycastHit hit;
      ASSERT_TRUE(Physics::raycast({x, 40, z}, {0, -1, 0}, hit, 60, Physics::kAllLayers, Physics::Q::Ignore))
          << "a hole at " << x << ", " << z;
      EXPECT_GE(hit.point.y, -0.01f) << x << ", " << z;
    }
}

TEST_F(Town, ShouldKeepThePlayerInsideWhenItRunsAndJumpsAtTheWallAllTheWayRound) {
  SceneObject* player = world_->findWithTag("Player");
  ASSERT_TRUE(player);
  auto* body = player->getComponent<CharacterController>();
  ASSERT_TRUE(body);
  const Vec3 home = player->transform().position();
  const float step = 0.02f, gravity = 9.81f * 2.5f, jump = 7.5f, run = 6.5f;
  for (float t = -kHalf + 4; t <= kHalf - 4; t += 8)
    for (Vec3 out : {Vec3{1, 0, 0}, Vec3{-1, 0, 0}, Vec3{0, 0, 1}, Vec3{0, 0, -1}}) {
      // Start on the walkable ground nearest a spot 6 m in from the wall.
      Vec3 along{out.z, 0, out.x};
      Vec3 from = out * (kHalf - 6) + along * t;
      NavMeshHit floor;
      ASSERT_TRUE(NavMesh::samplePosition(from, floor, 8.0f)) << "no walkable ground near " << from.x << ", " << from.z;
      ASSERT_LT(floor.position.y, 0.5f) << "the ground near " << from.x << ", " << from.z << " is a roof";
      player->transform().setPosition(floor.position + Vec3{0, 1.0f, 0});
      float vy = 0;
      for (int i = 0; i < 150; ++i) {
        if (body->isGrounded()) vy = jump;
        vy -= gravity * step;
        body->move(out * (run * step) + Vec3{0, vy * step, 0});
        Vec3 p = player->transform().position();
        ASSERT_LT(std::fabs(p.x), kHalf) << "out over the wall near " << from.x << ", " << from.z;
        ASSERT_LT(std::fabs(p.z), kHalf) << "out over the wall near " << from.x << ", " << from.z;
        ASSERT_GT(p.y, -1.0f) << "fell through the ground near " << from.x << ", " << from.z;
      }
    }
  player->transform().setPosition(home);
}

}  // namespace
}  // namespace gs::test
