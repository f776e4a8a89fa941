// Finding an interface button the way a player does, by what it says: the
// label on it (or, for a button without a label, its object's name). The
// bot taps what this finds with a finger through the input layer, so the
// press takes the path a player's does and reaches whatever the button is
// bound to in scene data.
//
// Depends on engine/core (the world) and engine/ui (buttons, texts, the
// interface's hit test).
#pragma once

#include <string_view>

#include "engine/core/math.h"

namespace gs {

class World;

namespace autoplay {

// The middle of a shown, pressable button labelled `label` (letter case
// aside) that a touch there would reach, in screen pixels; false when the
// screen shows none (hidden, not interactable, or covered by something else).
bool findScreenButton(World& world, std::string_view label, Vec2& centre);

}  // namespace autoplay
}  // namespace gs
