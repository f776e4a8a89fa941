// Arena start-up.
#include "game/arena/arena_start.h"

#include "game/missions/gp_flags.h"

namespace gs {

GS_REGISTER_COMPONENT(ArenaStart)

void ArenaStart::onStart() {
  GP_manager::isGameStarted = true;
  GP_manager::playerDied = false;
}

// Leaving the Arena leaves the next scene to start its own game.
void ArenaStart::onDestroyed() { GP_manager::isGameStarted = false; }

}  // namespace gs
