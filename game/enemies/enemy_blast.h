// EnemyBlast: the blast of a blown-up enemy (the snowman, the bomber). As
// it appears it hurts the player once if the player stands within radius
// (full damage at the centre, falling to a third at the edge) and pushes
// the loose bodies around it; its particles, light and sound are its own
// object's, and EffectLifetime takes it away.
//
// Scene data: {"type": "EnemyBlast", "radius": 5, "damage": 60, "force": 400}
//
// Depends on: core, physics (overlap, rigid bodies), enemies/player_hurt.h.
#pragma once

#include "engine/core/description.h"

namespace gs {

class EnemyBlast : public Component {
  GS_COMPONENT(EnemyBlast, Component)

 public:
  static void describe(Describe<EnemyBlast>& d);

  float radius = 5.0f;   // metres [> 0]
  float damage = 60.0f;  // health points at the centre [>= 0]
  float force = 400.0f;  // explosion impulse on loose bodies [>= 0]

  void onStart() override;
};

}  // namespace gs
