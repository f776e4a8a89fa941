// Level markers: named positions only.
#include "game/missions/level_markers.h"

namespace gs {

GS_REGISTER_COMPONENT(MovePoint)
GS_REGISTER_COMPONENT(LookPoint)
GS_REGISTER_COMPONENT(LookTarget)

}  // namespace gs
