// A crowd for a screenshot: zombies from the scene's own template placed on
// the ground in a loose cluster ahead of the player, facing it, before the
// first frame. They are the game's zombies: they see the player and come.
// Depends on engine/core (World, templates) and engine/physics (the ground).
#pragma once

#include <string>

namespace gs {

class World;

// "" or why there can be no crowd (no player, no zombie template).
// `count` zombies [Limit: 1..40], centred `distance` metres ahead [Limit: 2..40].
std::string gatherCrowd(World& world, int count, float distance);

}  // namespace gs
