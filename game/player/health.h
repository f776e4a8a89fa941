// Health: the health of the keyboard-driven player set-up, which the
// scripted enemies damage (SetDamage) and first-aid kits refill. The HUD
// shows "<health>%"; a raw-image blood overlay darkens as health falls
// below 20 and is opaque at 0. Not clamped: the player is dead while
// health <= 0.
//
// Depends on: core/component.h, ui (text, raw image).
#pragma once

#include "engine/core/description.h"

namespace gs {

class RawImage;
class Text;

class Health : public Component {
  GS_COMPONENT(Health, Component)

 public:
  static void describe(Describe<Health>& d);

  float health = 100.0f;  // 100 is full
  Ref<Text> textHealth;
  Ref<RawImage> Blood;    // tinted white, its alpha showing the damage

  void SetDamage(float damage);

  void onStart() override;
  void physicsStep() override;

 private:
  void ShowHealth();
};

}  // namespace gs
