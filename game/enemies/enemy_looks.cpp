// Health bar, fall and parasite.
#include "game/enemies/enemy_looks.h"

#include <algorithm>

#include "engine/anim/animator.h"
#include "engine/core/random.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"

namespace gs {

// Three separate components that share no state. One switches a health bar by camera distance in
// every frame, one picks and plays a fall clip when it starts, and one lifts an object in physics
// steps while its flag is set. Each looks its references up again on every call and skips the work
// that needs an empty one.
GS_REGISTER_COMPONENT(EnemyVisible)
GS_REGISTER_COMPONENT(EnemyDeath)
GS_REGISTER_COMPONENT(ShowParazite)

void EnemyVisible::describe(Describe<EnemyVisible>& d) {
  d.field("Target", &EnemyVisible::Target)
      .field("HealthBar", &EnemyVisible::HealthBar)
      .field("mainCamera", &EnemyVisible::mainCamera)
      .field("isEnemyVisible", &EnemyVisible::isEnemyVisible)
      .field("playerDistance", &EnemyVisible::playerDistance);
}

void EnemyVisible::onStart() {
  // A camera set in the scene is kept, and the search by name runs only without one. If that finds
  // nothing, frameUpdate returns early and the bar stays as it was.
  if (!mainCamera)
    if (SceneObject* cam = world().find("Main Camera")) mainCamera.reset(cam->getComponent<Camera>());
  Target.reset(&transform());
}

void EnemyVisible::frameUpdate() {
  Camera* cam = mainCamera.get();
  SceneObject* bar = HealthBar.get();
  if (!cam || !bar) return;
  playerDistance = distance(cam->transform().position(), transform().position());
  bool near = playerDistance < kShowWithin;
  // setActive is called only when the wanted state differs from the present one, not in every
  // frame.
  if (bar->activeSelf() != near) bar->setActive(near);
}

void EnemyDeath::describe(Describe<EnemyDeath>& d) {
  d.field("anim", &EnemyDeath::anim).op("stopanimation", &EnemyDeath::stopanimation);
}

void EnemyDeath::onStart() {
  if (!anim) anim.reset(gameObject().getComponent<Animator>());
  // An odd roll falls forward and an even one backwards: 7 plays "Die forward", 8 "Die backwards".
  int roll = Random::range(0, 1000);
  if (Animator* a = anim.get()) a->Play(roll % 2 == 1 ? "Die forward" : "Die backwards", 0, 0.0f);
}

void EnemyDeath::stopanimation() {
  if (Animator* a = anim.get()) a->setEnabled(false);
}

void ShowParazite::describe(Describe<ShowParazite>& d) {
  d.field("objParazite", &ShowParazite::objParazite)
      .field("stepY", &ShowParazite::stepY)
      .field("EndPosition", &ShowParazite::EndPosition)
      .field("show", &ShowParazite::show);
}

void ShowParazite::physicsStep() {
  Transform* body = objParazite.get();
  Transform* end = EndPosition.get();
  if (!show || !body || !end) return;
  Vec3 at = body->position();
  float top = end->position().y;
  // A body already at or above the end height is left alone; without this return the min below
  // would pull a higher one down. With stepY 3 and a step of 0.02 s the rise is 0.06 m, so from
  // 1.97 under a top of 2.0 it lands on 2.0, not 2.03.
  if (at.y >= top) return;
  // The step's own time: the parasite rises as fast at any frame rate.
  at.y = std::min(top, at.y + stepY * Time::fixedDeltaTime());
  body->setPosition(at);
}

}  // namespace gs
