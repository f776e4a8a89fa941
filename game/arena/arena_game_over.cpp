// ArenaGameOver: the Arena's end screen and its restart.
#include "game/arena/arena_game_over.h"

#include <string>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/ui/text.h"
#include "game/arena/arena_horde.h"
#include "game/missions/gp_flags.h"

namespace gs {

void ArenaGameOver::describe(Describe<ArenaGameOver>& d) {
  d.field("panel", &ArenaGameOver::panel)
      .field("summary", &ArenaGameOver::summary)
      .field("hint", &ArenaGameOver::hint)
      .field("horde", &ArenaGameOver::horde)
      .field("restartDelay", &ArenaGameOver::restartDelay, Range::atLeast(0))
      .op("PlayAgain", &ArenaGameOver::PlayAgain);
}

void ArenaGameOver::onStart() {
  if (panel) panel->setActive(false);
}

void ArenaGameOver::frameUpdate() {
  if (restarting_) return;
  if (!shown()) {
    // The player's death stops the game a few seconds after the fall.
    if (!GP_manager::playerDied || Time::timeScale() > 0) return;
    shownAt_ = Time::unscaledTime();
    if (panel) panel->setActive(true);
    if (summary) {
      int kills = horde ? horde->kills() : 0;
      summary->setText("Zombies put down: " + std::to_string(kills));
    }
    if (hint) hint->setText("");
    return;
  }
  if (Time::unscaledTime() - shownAt_ < restartDelay) return;
  Input& in = Input::current();
  // The panel takes every touch, so a touch player's fire button is out of
  // reach: the button is what a finger presses.
  if (hint) hint->setText(in.touchPlay() ? "Tap PLAY AGAIN to play again" : "Press FIRE or JUMP to play again");
  if (in.action("fire", ActionEvent::Down) || in.action("jump", ActionEvent::Down)) PlayAgain();
}

// The checks are repeated here because this is also exposed as an operation and can be called
// without frameUpdate. Once restarting_ is set, further calls do nothing.
void ArenaGameOver::PlayAgain() {
  if (!shown() || restarting_ || Time::unscaledTime() - shownAt_ < restartDelay) return;
  restarting_ = true;
  // The game is still stopped at this point, so time is set running again before the scene is
  // reloaded.
  world().setTimeScale(1.0f);
  world().loadScene(world().activeScene().name());
}

GS_REGISTER_COMPONENT(ArenaGameOver)

}  // namespace gs
