// EnterInTunnel: a tunnel's trigger keeps the keyboard player crouched
// while it is inside: a "Player" entering sets PlayerSitDown's tunnel flag,
// leaving clears it.
//
// Scene data: {"type": "EnterInTunnel", "playerSitDown": "<PlayerSitDown>"} beside a trigger.
//
// Depends on: core, player/keyboard_player.h.
#pragma once

#include "engine/core/description.h"

namespace gs {

class PlayerSitDown;

class EnterInTunnel : public Component {
  GS_COMPONENT(EnterInTunnel, Component)

 public:
  static void describe(Describe<EnterInTunnel>& d);

  Ref<PlayerSitDown> playerSitDown;

  void triggerEnter(Collider& other) override;
  void triggerLeave(Collider& other) override;
};

}  // namespace gs
