// ArenaDrop: a drop's wait, its blinking and its going.
#include "game/arena/arena_drop.h"

#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/render/mesh_renderer.h"

namespace gs {

GS_REGISTER_COMPONENT(ArenaDrop)

void ArenaDrop::describe(Describe<ArenaDrop>& d) {
  d.field("lifetime", &ArenaDrop::lifetime).field("blinkSeconds", &ArenaDrop::blinkSeconds);
}

void ArenaDrop::onStart() { droppedAt_ = world().time().time; }

float ArenaDrop::secondsLeft() const {
  return lifetime - static_cast<float>(world().time().time - droppedAt_);
}

void ArenaDrop::frameUpdate() {
  float left = secondsLeft();
  if (left <= 0) {
    world().destroy(&gameObject());
    return;
  }
  // Each blink starts shown and hides for its second half.
  bool shown = !blinking() || std::fmod((blinkSeconds - left) * kBlinksPerSecond, 1.0f) < 0.5f;
  if (shown != shown_) show(shown);
}

void ArenaDrop::show(bool shown) {
  shown_ = shown;
  for (Renderer* r : gameObject().getComponentsInChildren<Renderer>(true)) r->setEnabled(shown);
}

}  // namespace gs
