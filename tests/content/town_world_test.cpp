// [Content][Town][World] The doors and traps of the town: each one is on a
// walk from its district's centre and works when the player comes to it
// (interactive doors open, locked doors show their text until the doors are
// unlocked and then open, spear traps rise and hurt); and the bot, sent for
// the ammunition in a shop's cupboard, walks in through the shop's double
// doors and takes it without getting stuck.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/prefs.h"
#include "engine/core/random.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/nav/nav_mesh.h"
#include "game/ai/ai_zombie_state_machine.h"
#include "game/autoplay/autoplay_bot.h"
#include "game/player/character_manager.h"
#include "game/progress/preference_keys.h"
#include "game/weapons/changing_gun.h"
#include "game/world/door.h"
#include "game/world/door_trigger.h"
#include "game/world/interactive_door.h"
#include "game/world/raise_spears.h"
#include "tests/support/log_capture.h"
#include "tests/support/shipped_settings.h"

namespace gs::test {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kStartHeight = 0.95f;  // the player's root above the ground
const Vec3 kAway{0, kStartHeight, -148};  // a spot near the town wall, clear of every door and trap

class TownWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    world = std::make_unique<World>(shippedProjectSettings());
    ASSERT_EQ(world->loadSceneNow("Environment"), "");
    player = world->findWithTag("Player");
    ASSERT_TRUE(player);
    health = player->getComponent<CharacterManager>();
    ASSERT_TRUE(health);
    frames(2);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) world->step(kFrame);
  }
  // Stands the player at a spot on the ground, after a frame away from every trigger.
  void standAt(Vec3 ground) {
    player->transform().setPosition(kAway);
    frames(2);
    player->transform().setPosition(ground + Vec3{0, kStartHeight, 0});
    frames(3);
  }
  // Whether a walk leads from the district's centre to within `reach` metres of a spot.
  static bool walkable(const std::string& district, Vec3 spot, float reach) {
    SceneObject* centre = World::current().find("Centre_" + district);
    if (!centre) return false;
    NavMeshPath path;
    if (!NavMesh::calculatePath(centre->transform().position(), spot, NavMesh::kAllAreas, path) ||
        path.status != NavMeshPathStatus::PathComplete || path.corners.empty())
      return false;
    return distance(path.corners.back(), spot) < reach;
  }
  // The district a spot lies in (the town's plan: districts either side of the avenues and Main Street).
  static std::string districtOf(Vec3 p) {
    const char* south[] = {"Residential", "Shops", "Industrial"};
    const char* north[] = {"Park", "Hospital", "Checkpoint"};
    int column = p.x < -50 ? 0 : (p.x < 50 ? 1 : 2);
    return p.z < 0 ? south[column] : north[column];
  }

  std::unique_ptr<World> world;
  SceneObject* player = nullptr;
  CharacterManager* health = nullptr;
};

TEST_F(TownWorld, EveryDoorAndTrapIsReachedOnFootAndWorksForThePlayer) {
  LogCapture log;
  auto doors = world->findObjectsOfType<InteractiveDoor>();
  auto lockedDoors = world->findObjectsOfType<DoorTrigger>();
  auto traps = world->findObjectsOfType<RaiseSpears>();
  ASSERT_FALSE(doors.empty());
  ASSERT_FALSE(lockedDoors.empty());
  ASSERT_FALSE(traps.empty());

  for (InteractiveDoor* door : doors) {
    Transform& t = door->transform();
    SCOPED_TRACE(t.root().gameObject().name() + " / " + door->gameObject().name() + " at " +
                 std::to_string(t.position().x) + ", " + std::to_string(t.position().z));
    // Its outside (forward) a step away, on the floor it stands on.
    Vec3 outside = t.position() + t.forward() * 1.2f;
    EXPECT_TRUE(walkable(districtOf(outside), outside, 2.5f));
    ASSERT_TRUE(door->_isClosed);
    standAt(outside);
    EXPECT_FALSE(door->_isClosed) << "the player walking up opens it";
  }

  for (DoorTrigger* trigger : lockedDoors) {
    Transform& t = trigger->transform();
    SCOPED_TRACE(t.root().gameObject().name() + " / " + trigger->gameObject().name() + " at " +
                 std::to_string(t.position().x) + ", " + std::to_string(t.position().z));
    ASSERT_TRUE(trigger->Door && trigger->DoorLockedText && trigger->DoorOpenText);
    Vec3 outside = t.position() + t.forward() * 1.2f;
    EXPECT_TRUE(walkable(districtOf(outside), outside, 2.5f));
    PlayerPrefs::SetInt(prefkey::kDoor, 0);
    standAt(outside);
    EXPECT_TRUE(trigger->DoorLockedText->activeSelf());
    EXPECT_FALSE(trigger->Door->IsOpen);
    PlayerPrefs::SetInt(prefkey::kDoor, 1);
    frames(2);
    EXPECT_FALSE(trigger->DoorLockedText->activeSelf());
    EXPECT_TRUE(trigger->DoorOpenText->activeSelf());
    EXPECT_TRUE(trigger->Door->IsOpen);
    standAt(kAway - Vec3{0, kStartHeight, 0});
    EXPECT_FALSE(trigger->DoorOpenText->activeSelf());
  }

  for (RaiseSpears* trap : traps) {
    Vec3 at = trap->transform().position();
    SCOPED_TRACE("spear trap at " + std::to_string(at.x) + ", " + std::to_string(at.z));
    EXPECT_TRUE(walkable(districtOf(at), at, 0.6f));
    health->_health = 100;
    standAt(at);
    EXPECT_TRUE(trap->raiseSpears);
    frames(60);
    EXPECT_FALSE(trap->rising()) << "up within a second";
    EXPECT_LT(health->_health, 90.0f) << "the spears hurt the player standing over them";
    health->_health = 100;
  }

  for (const std::string& line : log.lines())
    for (const char* failure : {"error", "Error", "cannot", "missing", "failed", "unknown", "NaN"})
      EXPECT_EQ(line.find(failure), std::string::npos) << line;
}

TEST_F(TownWorld, TheBotWalksInThroughAShopsDoubleDoorsForTheAmmunitionInItsCupboard) {
  Random::seed(7);
  // A quiet town: nothing to fight, so the bot goes for the nearest ammunition.
  for (AIZombieStateMachine* z : world->findObjectsOfType<AIZombieStateMachine>(true))
    world->destroy(&z->transform().root().gameObject());
  frames(1);
  InteractiveDoor* cupboard = nullptr;
  for (InteractiveDoor* d : world->findObjectsOfType<InteractiveDoor>())
    if (d->_contentsMount) cupboard = d;
  ASSERT_TRUE(cupboard);
  Ref<SceneObject> ammo(cupboard->_contentsMount->child(0) ? &cupboard->_contentsMount->child(0)->gameObject() : nullptr);
  ASSERT_TRUE(ammo);
  // Out on Market Street, 8 m in front of the shop.
  Transform& shop = cupboard->transform().root();
  Vec3 street = shop.position() + shop.forward() * 14.0f;
  player->transform().setPositionAndRotation(street + Vec3{0, kStartHeight, 0}, Quat::lookRotation(-shop.forward()));
  frames(2);
  AutoplayBot& bot = world->create("Autoplay Bot").addComponent<AutoplayBot>();
  // The bot fetches between fights once its spare magazines run low: here it
  // counts any number as low, so the box is worth the walk.
  bot.lowSpare = 1000;
  // How far the player is through the doorway: below 0 outside, above 0 inside.
  const Vec3 doorway = shop.position() + shop.forward() * 6.0f;
  auto inside = [&] { return dot(doorway - player->transform().position(), shop.forward()); };
  int frame = 0, sidestepsAtTheDoor = -1;
  for (; frame < 60 * 60 && ammo; ++frame) {
    world->step(kFrame);
    if (sidestepsAtTheDoor < 0 && inside() > 0.5f) sidestepsAtTheDoor = bot.sidesteps();
  }
  EXPECT_EQ(sidestepsAtTheDoor, 0) << "through the double doors without getting stuck";
  EXPECT_FALSE(ammo) << "after " << frame / 60.0f << " s the player stood at " << player->transform().position().x
                     << ", " << player->transform().position().z;
}

}  // namespace
}  // namespace gs::test
