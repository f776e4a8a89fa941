// SpearDamage: the spears of a trap hurt the player they rise into. While
// its trap's spears are rising, a player ("Player" tag) touching the
// spears' trigger loses `damage` health a second: the touch player through
// its damage entry (the hit sound on the first touch of a rise), the
// keyboard set-up through its Health. Spears standing still hurt nobody.
//
// Scene data: {"type": "SpearDamage", "trap": "<RaiseSpears>", "damage": 60}
// on the spears, beside a trigger collider.
//
// Depends on: core, physics/collider.h, ai/player_damage.h, player/health.h,
// world/raise_spears.h.
#pragma once

#include "engine/core/description.h"

namespace gs {

class RaiseSpears;

class SpearDamage : public Component {
  GS_COMPONENT(SpearDamage, Component)

 public:
  static void describe(Describe<SpearDamage>& d);

  Ref<RaiseSpears> trap;
  float damage = 60.0f;  // health a second while the spears rise into the player [>= 0]

  void triggerEnter(Collider& other) override { hurt(other); }
  void triggerStay(Collider& other) override { hurt(other); }

 private:
  void hurt(Collider& other);
  bool struck_ = false;  // the hit sound has played for this rise
};

}  // namespace gs
