// Window events into the interface: mouse buttons, motion and wheel, and
// touches, converted to screen pixels and handed to the current world's
// UiSystem. Depends on SDL2.
#pragma once

#include <SDL.h>

namespace gs {

// True when the interface took the event. Mouse events SDL makes up from
// touches are ignored (the touches themselves arrive).
bool routeWindowEventToInterface(const SDL_Event& event);

}  // namespace gs
