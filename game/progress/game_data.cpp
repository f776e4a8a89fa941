// The one GameData accessor with a side effect.
#include "game/progress/game_data.h"

#include "engine/core/log.h"

namespace gs {

void GameData::setToucSensitivity(int value) {
  _toucSensitivity = value;
  logs("toucSensitivity saved ", value);
}

}  // namespace gs
