// The saved sensitivity onto the look pad.
#include "game/periphery/testtouch.h"

#include "game/menus/saved_settings.h"
#include "game/progress/game_controller.h"

namespace gs {

GS_REGISTER_COMPONENT(testtouch)

void testtouch::onStart() {
  if (GameController* gc = GameController::instance.get())
    applyTouchSensitivity(static_cast<float>(gc->toucSensitivity));
}

}  // namespace gs
