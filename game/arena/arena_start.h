// Starts the Arena's fight: the Arena has no mission briefing or start
// control, so this lets the zombies' per-frame decisions run from the first
// frame. Depends on game/missions/gp_flags.h (the process-wide flags).
#pragma once

#include "engine/core/description.h"

namespace gs {

class ArenaStart final : public Component {
  GS_COMPONENT(ArenaStart, Component)

 public:
  void onStart() override;
  void onDestroyed() override;
};

}  // namespace gs
