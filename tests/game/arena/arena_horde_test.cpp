// [Arena] The horde keeps the Arena's fight going: a body lies for its
// seconds and is then replaced by a newcomer far from the player; kills grow
// the horde up to its cap; a size above the scene's count fills up at once;
// drops share one mesh and go, blinking first, when nobody takes them.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/core/application.h"
#include "engine/core/paths.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh_renderer.h"
#include "game/ai/ai_zombie_state_machine.h"
#include "game/ai/game_scene_manager.h"
#include "game/arena/arena_horde.h"
#include "game/player/character_manager.h"
#include "game/weapons/changing_gun.h"
#include "tests/support/shipped_settings.h"

namespace gs::test {
namespace {

// These tests load the shipped Arena scene, change the horde's public settings, kill zombies by
// head shots and step the world at 60 frames a second, so a time in seconds times 60 gives the
// frames to run. Kills act on the zombies directly, and the horde's kills() and alive() are read
// only after a further step. The results are compared with the zombies actually present in the
// world. Later tests shorten or switch off corpse time and growth to isolate one rule.
class ArenaHordeTest : public ::testing::Test {
 protected:
  // Seeding happens before SetUp loads the scene, so random draws made from loading onwards repeat
  // from run to run.
  ArenaHordeTest() : world(shippedProjectSettings()) { Random::seed(3); }
  void SetUp() override {
    ASSERT_EQ(world.loadSceneNow("Arena"), "");
    step(1);
    horde = world.findObjectOfType<ArenaHorde>();
    ASSERT_TRUE(horde);
    player = world.findObjectOfType<CharacterManager>();
    ASSERT_TRUE(player);
  }
  void step(int frames) {
    for (int i = 0; i < frames; ++i) world.step(1.0f / 60.0f);
  }
  // The list includes bodies that still lie on the ground, so its size can exceed alive(). Callers
  // looking for a target must check health() themselves.
  std::vector<AIZombieStateMachine*> zombies() { return world.findObjectsOfType<AIZombieStateMachine>(true); }
  // A head shot that kills at once.
  static void kill(AIZombieStateMachine& z) {
    for (Rigidbody* body : z.transform().root().gameObject().getComponentsInChildren<Rigidbody>(true))
      if (body->gameObject().tag() == "Head") {
        z.TakeDamage(body->position(), {0, 0, -1}, 1000, body, 0);
        return;
      }
    // FAIL returns from this helper only; the calling test carries on, so callers that depend on
    // the death check health or the kill count.
    FAIL() << "the zombie has no head";
  }

  World world;
  ArenaHorde* horde = nullptr;
  CharacterManager* player = nullptr;
};

TEST_F(ArenaHordeTest, ABodyLiesItsSecondsThenANewcomerEntersFarFromThePlayer) {
  std::vector<AIZombieStateMachine*> before = zombies();
  ASSERT_EQ(before.size(), 15u);
  EXPECT_EQ(horde->size, 15) << "the horde starts as large as the scene's";
  AIZombieStateMachine* victim = before.front();
  // The Ref reads as null once the object is destroyed, whereas the plain victim pointer must not
  // be followed after the body goes.
  Ref<SceneObject> victimRoot(&victim->transform().root().gameObject());
  kill(*victim);
  ASSERT_LE(victim->health(), 0);
  step(1);
  EXPECT_EQ(horde->kills(), 1);
  EXPECT_EQ(horde->alive(), 14);

  // One frame has already run since the kill, so this stops 9 frames short of the corpse time. The
  // 20 frames below then end 11 frames past it.
  step(static_cast<int>(horde->corpseSeconds * 60) - 10);
  EXPECT_TRUE(victimRoot.get()) << "the body still lies";
  EXPECT_EQ(zombies().size(), 15u);

  step(20);
  EXPECT_FALSE(victimRoot.get()) << "the body is gone";
  std::vector<AIZombieStateMachine*> after = zombies();
  ASSERT_EQ(after.size(), 15u);
  EXPECT_EQ(horde->alive(), 15);
  std::set<AIZombieStateMachine*> old(before.begin(), before.end());
  int newcomers = 0;
  for (AIZombieStateMachine* z : after) {
    if (old.count(z)) continue;
    ++newcomers;
    EXPECT_GE(distance(z->transform().position(), player->transform().position()), horde->spawnClearance);
    EXPECT_TRUE(z->waypointNetwork()) << "the newcomer patrols a route";
    EXPECT_GT(z->health(), 0);
  }
  EXPECT_EQ(newcomers, 1);
}

TEST_F(ArenaHordeTest, KillsGrowTheHordeUpToItsCap) {
  horde->maxSize = 16;
  // Twice growEvery kills would raise the size two times, from 15 to 17. The cap of 16 lets only
  // the first rise through.
  for (int k = 1; k <= 2 * horde->growEvery; ++k) {
    for (AIZombieStateMachine* z : zombies())
      if (z->health() > 0) {
        kill(*z);
        break;
      }
    // A frame after each kill lets the horde count it before the next one.
    step(1);
  }
  EXPECT_EQ(horde->kills(), 2 * horde->growEvery);
  EXPECT_EQ(horde->size, 16) << "one more after five kills, then the cap";
  // Counted from the last kill, this outlasts every body's corpse time, so the world then holds
  // only living zombies and both counts must be 16.
  step(static_cast<int>(horde->corpseSeconds * 60) + 5);
  EXPECT_EQ(horde->alive(), 16);
  EXPECT_EQ(zombies().size(), 16u);
}

TEST_F(ArenaHordeTest, ALargerSizeFillsUpAtOnce) {
  horde->size = 40;
  // The cap is raised together with the size, before any frame runs, so that it cannot hold the
  // horde below 40.
  horde->maxSize = 40;
  step(1);
  EXPECT_EQ(zombies().size(), 40u);
  EXPECT_EQ(horde->alive(), 40);
  step(120);  // the newcomers walk their routes without trouble
  for (AIZombieStateMachine* z : zombies()) EXPECT_GT(z->health(), 0);
}

TEST_F(ArenaHordeTest, EveryFewBodiesLeaveAnAmmunitionBoxWhereTheyLay) {
  ASSERT_EQ(horde->drop, "ammo_box");
  horde->dropEvery = 2;
  // The scene may already hold boxes, so the test compares against this count instead of expecting
  // exactly one.
  const std::size_t boxesBefore = world.findObjectsOfType<ArmoredBox>().size();
  std::vector<Vec3> bodies;
  for (int k = 0; k < 2; ++k)
    for (AIZombieStateMachine* z : zombies())
      if (z->health() > 0) {
        kill(*z);
        // The place is noted at the kill, while the zombie still exists. With dropEvery at 2,
        // bodies[1] is the one that should leave the box.
        bodies.push_back(z->transform().position());
        step(1);
        break;
      }
  step(static_cast<int>(horde->corpseSeconds * 60) + 5);
  std::vector<ArmoredBox*> boxes = world.findObjectsOfType<ArmoredBox>();
  ASSERT_EQ(boxes.size(), boxesBefore + 1) << "the second body of two leaves one";
  float nearest = 1e9f;
  for (ArmoredBox* b : boxes) nearest = std::min(nearest, distance(b->transform().position(), bodies[1]));
  EXPECT_LT(nearest, 1.5f) << "where the second body lay";
}

// A long fight drops a box every few kills; one nobody fetches must not stay
// for ever, each with a mesh of its own.
TEST_F(ArenaHordeTest, DropsNobodyTakesShareOneMeshAndGoAfterAMinuteBlinkingFirst) {
  horde->dropEvery = 1;
  horde->corpseSeconds = 0;
  horde->variants.clear();  // no newcomers: the player stays unhurt while the drops wait
  std::vector<ArmoredBox*> placed = world.findObjectsOfType<ArmoredBox>();
  for (AIZombieStateMachine* z : zombies()) kill(*z);
  step(2);
  std::vector<Ref<SceneObject>> drops;
  for (ArmoredBox* b : world.findObjectsOfType<ArmoredBox>())
    if (std::find(placed.begin(), placed.end(), b) == placed.end()) drops.emplace_back(&b->gameObject());
  ASSERT_EQ(drops.size(), 15u) << "one box per body";
  auto renderersOf = [](const Ref<SceneObject>& drop) { return drop->getComponentsInChildren<MeshRenderer>(true); };
  ASSERT_FALSE(renderersOf(drops[0]).empty());
  for (const Ref<SceneObject>& d : drops)
    for (MeshRenderer* r : renderersOf(d)) {
      EXPECT_EQ(r->mesh, renderersOf(drops[0]).front()->mesh) << "every box draws the same mesh";
      EXPECT_EQ(r->sharedMaterial(), renderersOf(drops[0]).front()->sharedMaterial());
    }

  // Shown all along until its last seconds, then blinking, then gone.
  const int wait = static_cast<int>(horde->dropSeconds * 60);
  const int blinkFrom = static_cast<int>((horde->dropSeconds - horde->dropBlinkSeconds) * 60);
  int hiddenEarly = 0, hiddenLate = 0, shownLate = 0;
  for (int frame = 2; frame < wait - 2; ++frame) {
    step(1);
    for (const Ref<SceneObject>& d : drops) {
      ASSERT_TRUE(d.get()) << "gone too soon, at " << frame / 60.0f << " s";
      bool shown = renderersOf(d).front()->enabled();
      if (frame < blinkFrom - 2) hiddenEarly += shown ? 0 : 1;
      else if (frame > blinkFrom + 2) (shown ? shownLate : hiddenLate) += 1;
    }
  }
  EXPECT_EQ(hiddenEarly, 0);
  EXPECT_GT(hiddenLate, 0) << "it blinks before it goes";
  EXPECT_GT(shownLate, 0);
  step(10);
  for (const Ref<SceneObject>& d : drops) EXPECT_FALSE(d.get()) << "an untaken drop goes after its wait";
  EXPECT_EQ(world.findObjectsOfType<ArmoredBox>().size(), placed.size()) << "the level's own box stays";
}

// A long fight spawns many zombies; the scene registry forgets the
// destroyed ones instead of growing with every newcomer.
TEST_F(ArenaHordeTest, TheSceneRegistryDoesNotGrowWithEveryNewcomer) {
  auto* registry = GameSceneManager::instance();
  ASSERT_TRUE(registry);
  const std::size_t atStart = registry->stateMachineCount();
  // With no corpse time, bodies are replaced within the two frames of each round. With growEvery
  // at 0 the horde stays at 15, so ten rounds give 10 * 15 = 150 kills.
  horde->corpseSeconds = 0;
  horde->growEvery = 0;
  for (int round = 0; round < 10; ++round) {
    for (AIZombieStateMachine* z : zombies())
      if (z->health() > 0) kill(*z);
    step(2);  // the bodies go and their replacements come in
  }
  EXPECT_GE(horde->kills(), 150);
  EXPECT_EQ(horde->alive(), 15);
  // Without forgetting, every newcomer's colliders would stay: 10 times the start.
  EXPECT_LT(registry->stateMachineCount(), 4 * atStart);
}

}  // namespace
}  // namespace gs::test
