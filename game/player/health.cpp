// Health: damage, the blood tint and the HUD text.
#include "game/player/health.h"

#include <cstdio>

#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace gs {

// Subtracts damage from a health value and rewrites the HUD text at every physics step, so
// SetDamage itself touches only the number and the blood overlay.
GS_REGISTER_COMPONENT(Health)

void Health::describe(Describe<Health>& d) {
  d.field("health", &Health::health)
      .field("textHealth", &Health::textHealth)
      .field("Blood", &Health::Blood)
      .op("SetDamage", &Health::SetDamage);
}

void Health::onStart() { ShowHealth(); }

void Health::physicsStep() { ShowHealth(); }

void Health::ShowHealth() {
  Text* text = textHealth.get();
  if (!text) return;
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.7g%%", health);
  text->setText(buffer);
}

void Health::SetDamage(float damage) {
  health -= damage;
  RawImage* blood = Blood.get();
  if (!blood) return;
  if (health == 50.0f) blood->color = Color{1, 1, 1, 0.2f};
  // Alpha climbs from 0.2 at health 20 to 1 at 0; health 10 gives 10 * 0.04 + 0.2 = 0.6.
  if (health < 20.0f) blood->color = Color{1, 1, 1, (20.0f - health) * 0.04f + 0.2f};
}

}  // namespace gs
