// MovePointout: a marker bobbing 5 m down and up again, 0.25 s each way,
// for ever once uptodown is called; only its height changes.
//
// Scene data: {"type": "MovePointout"}; the scene calls uptodown.
//
// Depends on: core (tweens).
#pragma once

#include "engine/core/description.h"

namespace gs {

class MovePointout : public Component {
  GS_COMPONENT(MovePointout, Component)

 public:
  static void describe(Describe<MovePointout>& d);
  static constexpr float kDrop = 5.0f;      // metres
  static constexpr float kSeconds = 0.25f;  // each way

  float from_value = 0;
  float to_value = 0;

  void uptodown();
  void downtoup();
  void SetHeight(float y);
};

}  // namespace gs
