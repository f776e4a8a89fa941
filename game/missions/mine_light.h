// MineLight: a mine whose glow pulses (0.25 to 1 and back, 0.35 s each
// way, for ever) and which raises the mine warning (PlayerPref::
// isMinesTextShow) once the player comes within 9 m.
//
// Scene data: {"type": "MineLight"} on the mine's renderer; the player is
// the object "FPS Player".
//
// Depends on: core (tweens), render (mesh renderer), progress/player_pref.h.
#pragma once

#include "engine/core/description.h"

namespace gs {

class MeshRenderer;

class MineLight : public Component {
  GS_COMPONENT(MineLight, Component)

 public:
  static void describe(Describe<MineLight>& d);
  static constexpr float kWarnDistance = 9.0f;  // metres
  static constexpr float kPulseSeconds = 0.35f;

  Ref<MeshRenderer> rend;
  Ref<Transform> Target;         // the player
  Ref<SceneObject> Ob_GPmanaer;  // the gameplay manager's object (its extra-item panel)
  float playerDistance = 0;

  void Glow(float power);
  void PulseUp();
  void PulseDown();

  void onStart() override;
  void frameUpdate() override;
};

}  // namespace gs
