// FirstAidKit: spin, bob and the heal on touch.
#include "game/player/first_aid_kit.h"

#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "game/player/character_manager.h"
#include "game/player/health.h"

namespace gs {

// Each physics step turns the kit and moves it between startY and startY + posY; a touch by an
// object tagged Player refills the health component found through its parents and uses up the kit.
GS_REGISTER_COMPONENT(FirstAidKit)

namespace {
constexpr float kSpinDegreesPerSecond = 30.0f;
}

void FirstAidKit::describe(Describe<FirstAidKit>& d) {
  d.field("posY", &FirstAidKit::posY, Range::above(0))
      .field("startY", &FirstAidKit::startY)
      .field("Up", &FirstAidKit::Up)
      .field("Down", &FirstAidKit::Down);
}

void FirstAidKit::onStart() { startY = transform().position().y; }

void FirstAidKit::physicsStep() {
  float dt = Time::deltaTime();
  transform().rotate({0.0f, kSpinDegreesPerSecond * dt, 0.0f});
  Vec3 p = transform().position();
  if (Up) {
    p.y += posY * dt;
    // posY is both height and speed, so a rise takes about one second at any setting: 0.25 m at
    // 0.25 m/s. The kit turns round once it has reached or passed the limit.
    if (p.y >= startY + posY) {
      Up = false;
      Down = true;
    }
  } else if (Down) {
    p.y -= posY * dt;
    if (p.y <= startY) {
      Down = false;
      Up = true;
    }
  }
  transform().setPosition(p);
}

void FirstAidKit::triggerEnter(Collider& other) {
  if (!other.gameObject().compareTag("Player")) return;
  if (CharacterManager* player = other.gameObject().getComponentInParent<CharacterManager>()) {
    // A refused RestoreHealth leaves the kit in place, and the return skips the Health lookup
    // below.
    if (player->_health >= 100.0f || !player->RestoreHealth()) return;
    world().destroy(&gameObject());
    return;
  }
  Health* health = other.gameObject().getComponentInParent<Health>();
  if (!health || health->health >= 100.0f) return;
  health->health = 100.0f;
  world().destroy(&gameObject());
}

}  // namespace gs
