// [Arena] The end screen: it comes up once the player's death has stopped
// the game, tells how many zombies went down, ignores presses for its first
// seconds, says what to press (the button, to a touch player), then a press
// of fire plays the Arena again from the start.
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/core/application.h"
#include "engine/core/paths.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/physics/rigidbody.h"
#include "engine/ui/text.h"
#include "game/ai/ai_zombie_state_machine.h"
#include "game/arena/arena_game_over.h"
#include "game/missions/gp_flags.h"
#include "game/player/character_manager.h"
#include "tests/support/shipped_settings.h"

namespace gs::test {
namespace {

TEST(ArenaGameOver, ComesUpWhenTheGameStopsAndAPressPlaysAgain) {
  Random::seed(5);
  World world(shippedProjectSettings());
  ASSERT_EQ(world.loadSceneNow("Arena"), "");
  auto step = [&](int frames = 1) {
    for (int i = 0; i < frames; ++i) world.step(1.0f / 60.0f);
  };
  auto press = [&](const char* control) {
    Input::current().pressAction(control);
    step();
    Input::current().releaseAction(control);
    step();
  };
  step();
  ArenaGameOver* end = world.findObjectOfType<ArenaGameOver>();
  ASSERT_TRUE(end);
  ASSERT_TRUE(end->panel);
  EXPECT_FALSE(end->panel->activeInHierarchy());

  // Two zombies down, then the player falls.
  int killed = 0;
  for (AIZombieStateMachine* z : world.findObjectsOfType<AIZombieStateMachine>()) {
    for (Rigidbody* body : z->transform().root().gameObject().getComponentsInChildren<Rigidbody>(true))
      if (body->gameObject().tag() == "Head") {
        z->TakeDamage(body->position(), {0, 0, -1}, 1000, body, 0);
        ++killed;
        break;
      }
    if (killed == 2) break;
  }
  ASSERT_EQ(killed, 2);
  CharacterManager* player = world.findObjectOfType<CharacterManager>();
  ASSERT_TRUE(player);
  SceneObject* oldPlayer = &player->gameObject();
  player->TakeDamage(1e7f, false, false);  // damage per second, over one frame
  ASSERT_LE(player->_health, 0.0f);
  step();
  EXPECT_FALSE(end->shown()) << "the fall plays before the screen";

  int frames = 0;
  while (world.time().timeScale > 0 && frames < 6 * 60) {
    step();
    ++frames;
  }
  ASSERT_EQ(world.time().timeScale, 0.0f) << "a death stops the game";
  step();
  ASSERT_TRUE(end->shown());
  EXPECT_TRUE(end->panel->activeInHierarchy());
  EXPECT_EQ(end->summary->getText(), "Zombies put down: 2");

  // Too soon: a press made while the player may still be firing is ignored.
  press("fire");
  EXPECT_TRUE(end->shown());
  EXPECT_EQ(world.time().timeScale, 0.0f);

  step(static_cast<int>(end->restartDelay * 60));
  // The screen says what to press: the fire press above was a finger's, and
  // a touch player's fire button lies under the panel.
  EXPECT_EQ(end->hint->getText(), "Tap PLAY AGAIN to play again");
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.scancode = SDL_SCANCODE_W;
  Input::current().handleEvent(key);
  step();
  EXPECT_EQ(end->hint->getText(), "Press FIRE or JUMP to play again") << "at the keyboard";
  key.type = SDL_KEYUP;
  Input::current().handleEvent(key);
  step();
  press("fire");
  step();

  // A fresh Arena: a new player at full health, the game running.
  EXPECT_EQ(world.time().timeScale, 1.0f);
  EXPECT_FALSE(GP_manager::playerDied);
  CharacterManager* fresh = world.findObjectOfType<CharacterManager>();
  ASSERT_TRUE(fresh);
  EXPECT_NE(&fresh->gameObject(), oldPlayer);
  EXPECT_GT(fresh->_health, 99.0f);
  ArenaGameOver* newEnd = world.findObjectOfType<ArenaGameOver>();
  ASSERT_TRUE(newEnd);
  EXPECT_FALSE(newEnd->shown());
  EXPECT_EQ(world.findObjectsOfType<AIZombieStateMachine>().size(), 15u);
}

}  // namespace
}  // namespace gs::test
