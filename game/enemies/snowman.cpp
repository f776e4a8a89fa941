// The snowman.
#include "game/enemies/snowman.h"

#include "engine/anim/animator.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "game/enemies/enemy_health.h"
#include "game/missions/gp_flags.h"

namespace gs {

// Runs a two-state machine held in behaviour, "hidden" and "idle", which frameUpdate drives by
// visibility and distance and mirrors in an animator flag. Two paths lead to explode: health at 0
// or below, seen in frameUpdate, and a touch in triggerEnter while the snowman is up. exploded_
// closes both paths after the first blast. The frame work waits until GP_manager::isGameStarted is
// set.
GS_REGISTER_COMPONENT(snowman)

namespace {
constexpr const char* kHidden = "hidden";
constexpr const char* kIdle = "idle";
constexpr const char* kTriggerName = "colSuspension";
}  // namespace

void snowman::describe(Describe<snowman>& d) {
  d.field("targetObj", &snowman::targetObj)
      .field("seeDistance", &snowman::seeDistance)
      .field("exploderObj", &snowman::exploderObj)
      .field("anim", &snowman::anim)
      .field("behaviour", &snowman::behaviour)
      .field("n", &snowman::n)
      .field("isVisible", &snowman::isVisible)
      .field("PlayerTag", &snowman::PlayerTag)
      .field("health", &snowman::health);
}

void snowman::onStart() {
  if (!targetObj)
    if (SceneObject* player = world().findWithTag("Player")) targetObj.reset(&player->transform());
  if (!anim) anim.reset(gameObject().getComponent<Animator>());
  if (!health) health.reset(gameObject().getComponent<EnemyHealth>());
  // The flag is written from behaviour here because frameUpdate writes it only on a change; a
  // snowman set to "idle" in the scene would otherwise not pass that on to its animator.
  if (Animator* a = anim.get()) a->SetBool(kHidden, behaviour == kHidden);
}

bool snowman::onScreen() const {
  const Renderer* body = gameObject().getComponentInChildren<Renderer>();
  if (!body) return false;
  if (body->isVisible()) return true;
  const Camera* cam = Camera::main();
  if (!cam) return false;
  // Only the centre of the bounds is tested: at x = 0.9 it counts as on screen, at 1.1 it does
  // not, even if an edge of the body still shows.
  Vec3 v = cam->worldToViewportPoint(body->worldBounds().center);
  return v.z > 0 && v.z < cam->farClipPlane && v.x >= 0 && v.x <= 1 && v.y >= 0 && v.y <= 1;
}

void snowman::frameUpdate() {
  if (exploded_ || !GP_manager::isGameStarted) return;
  // Stands before the target check, so a snowman shot dead blows up even when it has no target.
  if (const EnemyHealth* h = health.get(); h && h->health <= 0) {
    explode();
    return;
  }
  Transform* target = targetObj.get();
  if (!target) return;
  isVisible = onScreen();
  n = distance(target->position(), transform().position());

  // Face the target, turning smoothly, upright.
  Quat before = transform().rotation();
  // lookAt serves only to obtain the goal rotation; the line after next replaces it with a part of
  // the turn, reduced to the vertical axis. In a frame of 0.02 s that part is 0.1 of the remaining
  // way.
  transform().lookAt(target->position());
  Quat turned = slerp(before, transform().rotation(), Time::deltaTime() * kTurnRate);
  transform().setRotation(Quat::euler(0, turned.eulerAngles().y, 0));

  Animator* a = anim.get();
  // Rising needs both conditions and hiding needs both opposites, so mixed cases keep the present
  // state. With seeDistance 60, a risen snowman 70 m away but on screen stays up, and so does one
  // off screen at 50 m.
  if (behaviour == kHidden && isVisible && n <= seeDistance) {
    behaviour = kIdle;
    if (a) a->SetBool(kHidden, false);
  } else if (behaviour == kIdle && !isVisible && n > seeDistance) {
    behaviour = kHidden;
    if (a) a->SetBool(kHidden, true);
  }
}

void snowman::triggerEnter(Collider& other) {
  if (exploded_ || behaviour == kHidden) return;
  SceneObject& who = other.gameObject();
  // An empty PlayerTag skips the tag comparison, which leaves only the collider's name to set it
  // off.
  if (who.name() == kTriggerName || (!PlayerTag.empty() && who.compareTag(PlayerTag))) explode();
}

// The blast takes its place from this transform before the destroy call. That call goes to the
// root, so whatever else hangs under the same root goes too.
void snowman::explode() {
  exploded_ = true;
  gameObject().setActive(false);
  if (exploderObj) exploderObj.instantiate(transform().position(), transform().rotation());
  world().destroy(&transform().root().gameObject());
}

}  // namespace gs
