// Window mouse and touch events into the current world's interface.
#include "engine/ui/sdl_interface_input.h"

#include "engine/core/world.h"
#include "engine/render/screen.h"
#include "engine/ui/ui_system.h"

namespace gs {

// Translates one SDL event into a call on the current world's UiSystem and returns that call's
// answer. It returns false when there is no world or no UiSystem, and for events it does not
// handle. The mouse is pointer -1 and a touch goes by its SDL finger id, with positions converted
// to screen pixels first.
bool routeWindowEventToInterface(const SDL_Event& e) {
  World* w = World::currentOrNull();
  if (!w) return false;
  UiSystem* ui = w->findSystem<UiSystem>();
  if (!ui) return false;
  // Flips y to count from the bottom: ny 0.25 on a 720-pixel-high screen becomes 540.
  auto touchPoint = [](float nx, float ny) {
    // Touch positions arrive normalised, from the top-left corner.
    return Vec2{nx * Screen::width(), (1.0f - ny) * Screen::height()};
  };
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
      // Without the touch test one tap would press twice, as the mouse and as a finger.
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return false;
      return ui->pointerDown(-1, Screen::toScreenPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
    case SDL_MOUSEBUTTONUP:
      // Same filter as for the press, so a release is passed on for the same button.
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return false;
      return ui->pointerUp(-1, Screen::toScreenPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) return false;
      return ui->pointerMove(-1, Screen::toScreenPixels(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
    case SDL_MOUSEWHEEL: {
      int x = 0, y = 0;
      // The wheel position is taken from SDL's current mouse state, and only the vertical step is
      // used.
      SDL_GetMouseState(&x, &y);
      return ui->scroll(Screen::toScreenPixels(static_cast<float>(x), static_cast<float>(y)), static_cast<float>(e.wheel.y));
    }
    case SDL_FINGERDOWN:
      return ui->pointerDown(static_cast<int>(e.tfinger.fingerId), touchPoint(e.tfinger.x, e.tfinger.y));
    case SDL_FINGERMOTION:
      return ui->pointerMove(static_cast<int>(e.tfinger.fingerId), touchPoint(e.tfinger.x, e.tfinger.y));
    case SDL_FINGERUP:
      return ui->pointerUp(static_cast<int>(e.tfinger.fingerId), touchPoint(e.tfinger.x, e.tfinger.y));
    default:
      return false;
  }
}

}  // namespace gs
