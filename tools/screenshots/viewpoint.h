// Where a screenshot is taken from: the player standing at a named place of
// the scene (its position on the ground under it, its yaw), before the
// first frame, so the player starts there instead of at its spawn point.
// Depends on engine/core (World), engine/physics (the ground below) and
// game/player (the player's spawn points).
#pragma once

#include <string>

namespace gs {

class World;

// "" or why the player cannot stand there (no such place, no player).
std::string standPlayerAt(World& world, const std::string& place);

}  // namespace gs
