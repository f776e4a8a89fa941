// [Autoplay][Arena] End to end: the bot plays the Arena headless through the
// touch controls and kills zombies, each kill arriving through the zombie's
// OnDeath, with no error in the log; it walks its paths without rubbing
// along walls; it fetches ammunition boxes near it between fights when it
// runs low, leaving those it cannot reach; and when
// the player dies it taps the end screen's button and goes on scoring in
// the fresh Arena.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

#include "app/game_setup.h"
#include "engine/core/application.h"
#include "engine/core/scene_loader.h"
#include "engine/core/log.h"
#include "engine/core/paths.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/rigidbody.h"
#include "game/ai/ai_zombie_state_machine.h"
#include "game/arena/arena_game_over.h"
#include "game/arena/arena_horde.h"
#include "game/autoplay/autoplay_bot.h"
#include "game/player/character_manager.h"
#include "game/weapons/changing_gun.h"
#include "game/weapons/weapon_ammo.h"
#include "tests/support/shipped_settings.h"

namespace gs::test {
namespace {

bool isErrorLine(std::string_view line) {
  std::string l(line);
  std::transform(l.begin(), l.end(), l.begin(), [](unsigned char c) { return std::tolower(c); });
  for (const char* word : {"error", "failed", "cannot", "couldn't", "damaged", "unknown"})
    if (l.find(word) != std::string::npos) return true;
  return false;
}

TEST(ArenaBot, ShouldKillFiveZombiesWithin180SecondsOfGameTime) {
  Random::seed(7);
  World world(shippedProjectSettings());
  std::vector<std::string> errors;
  int token = addLogListener([&](std::string_view line) {
    if (isErrorLine(line)) errors.emplace_back(line);
  });
  ASSERT_EQ(world.loadSceneNow("Arena"), "");

  std::vector<AIZombieStateMachine*> zombies = world.findObjectsOfType<AIZombieStateMachine>(true);
  ASSERT_GE(zombies.size(), 15u);
  int deaths = 0;
  for (AIZombieStateMachine* z : zombies) z->OnDeath.addListener([&](AIZombieStateMachine*) { ++deaths; });
  AutoplayBot& bot = world.create("Autoplay Bot").addComponent<AutoplayBot>();

  const int frames = 180 * 60;
  int frame = 0;
  for (; frame < frames && deaths < 5; ++frame) world.step(1.0f / 60.0f);
  removeLogListener(token);

  EXPECT_GE(deaths, 5) << "after " << frame / 60.0f << " s the bot had tapped fire " << bot.shotsTapped()
                       << " times";
  int dead = 0;
  for (AIZombieStateMachine* z : world.findObjectsOfType<AIZombieStateMachine>(true))
    if (z->health() <= 0 && !z->enabled()) ++dead;
  EXPECT_EQ(dead, deaths) << "every kill is announced by OnDeath, once";
  EXPECT_TRUE(errors.empty()) << errors.size() << " error lines, the first: " << errors.front();
}

// A lull in the Arena: the horde is down and sends no newcomers, and the
// pistol in hand has one spare magazine left.
class ArenaBotLull : public ::testing::Test {
 protected:
  ArenaBotLull() : world(shippedProjectSettings()) { Random::seed(7); }
  void SetUp() override {
    ASSERT_EQ(world.loadSceneNow("Arena"), "");
    world.step(1.0f / 60.0f);
    world.findObjectOfType<ArenaHorde>()->variants.clear();
    for (AIZombieStateMachine* z : world.findObjectsOfType<AIZombieStateMachine>())
      for (Rigidbody* body : z->transform().root().gameObject().getComponentsInChildren<Rigidbody>(true))
        if (body->gameObject().tag() == "Head") {
          z->TakeDamage(body->position(), {0, 0, -1}, 1000, body, 0);
          break;
        }
    CharacterManager* player = world.findObjectOfType<CharacterManager>();
    ASSERT_TRUE(player);
    start = player->transform().position();
    pistol = world.find("HandsGun") ? world.find("HandsGun")->getComponent<WeaponAmmo>() : nullptr;
    ASSERT_TRUE(pistol);
    pistol->Magazine = 1;
  }
  Ref<SceneObject> drop(Vec3 at) { return Ref<SceneObject>(SceneLoader::instantiate(world, "ammo_box", at, Quat::identity())); }
  bool playUntilGone(const Ref<SceneObject>& box, int seconds) {
    for (int frame = 0; frame < seconds * 60 && box.get(); ++frame) world.step(1.0f / 60.0f);
    return !box.get();
  }
  World world;
  Vec3 start;
  WeaponAmmo* pistol = nullptr;
};

// A dropped box waits only a minute: a bot that fetched boxes only once
// every weapon was dry let them all go and then had nothing to fight with.
TEST_F(ArenaBotLull, TheBotFetchesABoxNearItWhenItsGunRunsLow) {
  Ref<SceneObject> box = drop({start.x + 6, 0, start.z + 8});
  for (ArmoredBox* b : world.findObjectsOfType<ArmoredBox>())
    if (&b->gameObject() != box.get()) world.destroy(&b->gameObject());  // only the drop lies near
  world.create("Autoplay Bot").addComponent<AutoplayBot>();
  EXPECT_TRUE(playUntilGone(box, 30)) << "the bot leaves a box lying with its last magazine in hand";
  EXPECT_GT(pistol->Magazine, 1);
}

// A box it cannot reach (here hanging in the air over the yard) must not
// hold it: after a while it leaves that one and fetches another.
TEST_F(ArenaBotLull, TheBotLeavesABoxItCannotReachForOneItCan) {
  for (ArmoredBox* b : world.findObjectsOfType<ArmoredBox>()) world.destroy(&b->gameObject());
  Ref<SceneObject> outOfReach = drop({start.x, 5, start.z + 4});
  Ref<SceneObject> farther = drop({start.x - 4, 0, start.z + 12});
  world.create("Autoplay Bot").addComponent<AutoplayBot>();
  EXPECT_TRUE(playUntilGone(farther, 45)) << "held under the box it cannot reach";
  EXPECT_TRUE(outOfReach.get());
}

// The end screen's panel covers the screen and takes every touch, so a tap
// on fire never reaches the game there: the bot must press the screen's own
// button, as a touch player does, and play on.
TEST(ArenaBot, ShouldPressPlayAgainOnTheEndScreenAndGoOnScoring) {
  Random::seed(7);
  World world(shippedProjectSettings());
  keepInterfaceTouchesFromThePad(world);  // the game's own wiring of touches and interface
  ASSERT_EQ(world.loadSceneNow("Arena"), "");
  AutoplayBot& bot = world.create("Autoplay Bot").addComponent<AutoplayBot>();
  bot.gameObject().keepAcrossScenes();
  auto step = [&] { world.step(1.0f / 60.0f); };
  auto stepUntil = [&](auto done, int frames) {
    for (int i = 0; i < frames && !done(); ++i) step();
    return done();
  };
  ASSERT_TRUE(stepUntil([&] { return bot.kills() >= 2; }, 60 * 60)) << "it scores before it dies";

  CharacterManager* player = world.findObjectOfType<CharacterManager>();
  ASSERT_TRUE(player);
  Ref<SceneObject> firstPlayer(&player->gameObject());
  player->TakeDamage(1e7f, false, false);  // damage per second, over one frame
  ASSERT_TRUE(stepUntil([&] { return world.time().timeScale == 0; }, 10 * 60)) << "a death stops the game";
  auto endScreenShown = [&] {
    ArenaGameOver* end = world.findObjectOfType<ArenaGameOver>();
    return end && end->shown();
  };
  ASSERT_TRUE(stepUntil(endScreenShown, 60));
  const int killsBefore = bot.kills();

  EXPECT_TRUE(stepUntil([&] { return !firstPlayer.get() && world.time().timeScale > 0; }, 15 * 60))
      << "still on the end screen after 15 s; the bot tapped its button " << bot.playAgainTaps() << " times";
  EXPECT_EQ(bot.deaths(), 1);
  EXPECT_GE(bot.playAgainTaps(), 1);
  EXPECT_TRUE(stepUntil([&] { return bot.kills() >= killsBefore + 3; }, 90 * 60))
      << "a fresh Arena, and the bot goes on: " << bot.kills() - killsBefore << " kills since";
}

// Level geometry the player's capsule pushes against sideways: walls, door
// jambs, crates, cars; not the floor or a ramp, and not a zombie's body.
int wallContacts(const CharacterController& player) {
  int n = 0;
  for (const ControllerColliderHit& hit : player.lastHits()) {
    if (!hit.collider || std::fabs(hit.normal.y) > 0.5f) continue;
    if (hit.collider->transform().root().gameObject().getComponentInChildren<AIZombieStateMachine>(true)) continue;
    ++n;
  }
  return n;
}

TEST(ArenaBot, ShouldWalkThePathsWithoutRubbingAlongWalls) {
  Random::seed(7);
  World world(shippedProjectSettings());
  ASSERT_EQ(world.loadSceneNow("Arena"), "");
  auto* player = world.findObjectOfType<CharacterController>();
  ASSERT_NE(player, nullptr);
  AutoplayBot& bot = world.create("Autoplay Bot").addComponent<AutoplayBot>();

  // The bot walks from zombie to zombie, in and out of the buildings'
  // doorways, until the Arena is clear.
  int framesAgainstWalls = 0;
  int frame = 0;
  for (; frame < 60 * 60 && bot.kills() < 15; ++frame) {
    world.step(1.0f / 60.0f);
    if (wallContacts(*player) > 0) ++framesAgainstWalls;
  }
  EXPECT_EQ(bot.kills(), 15) << "after " << frame / 60.0f << " s";
  // Rounding a corner on the mesh's side may graze a jamb for a frame or
  // two; cutting corners or walking on with the view turned away drags the
  // capsule along walls for dozens of frames.
  EXPECT_LE(framesAgainstWalls, 10) << "of " << frame << " frames";
  EXPECT_EQ(bot.sidesteps(), 0) << "the bot never had to sidestep out of a corner";
}

}  // namespace
}  // namespace gs::test
