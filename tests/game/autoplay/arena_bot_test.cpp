// [Autoplay][Arena] End to end: the bot plays the Arena headless through the
// touch controls and kills zombies, each kill arriving through the zombie's
// OnDeath, with no error in the log; and it walks its paths without
// rubbing along walls.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/paths.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/physics/character_controller.h"
#include "game/ai/ai_zombie_state_machine.h"
#include "game/autoplay/autoplay_bot.h"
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
