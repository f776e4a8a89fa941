// snowman: a hiding enemy. It keeps turning to face its target (about the
// vertical axis only) and hides ("hidden": its animation flag "hidden" is
// set, it sits sunk in the ground) until it is on screen and its target is
// within seeDistance; then it rises ("idle") and stays up until it is both
// off screen and beyond seeDistance again. Touched while up by a collider
// named "colSuspension" (or by an object tagged PlayerTag), it blows up:
// its exploderObj appears where it stood and the snowman is gone. Shot to
// death (health) it blows up as well.
//
// "On screen" is what the renderer below it reports after drawing, or, in
// a run that draws nothing, its bounds inside the main camera's view.
//
// Scene data:
//   {"type": "snowman", "seeDistance": 60, "exploderObj": "enemy_snowman_blast",
//    "anim": "animator", "PlayerTag": "Player", "health": "health"}
// targetObj defaults to the object tagged "Player".
//
// Depends on: core, anim/animator.h, render (camera, mesh renderer),
// physics/collider.h, enemies/enemy_health.h.
#pragma once

#include <string>

#include "engine/core/description.h"
#include "engine/core/scene_loader.h"

namespace gs {

class Animator;
class EnemyHealth;

class snowman : public Component {
  GS_COMPONENT(snowman, Component)

 public:
  static void describe(Describe<snowman>& d);
  static constexpr float kTurnRate = 5.0f;  // of the way to the target per second

  Ref<Transform> targetObj;
  float seeDistance = 60.0f;  // metres [>= 0]
  Template exploderObj;
  Ref<Animator> anim;
  std::string behaviour = "hidden";
  float n = 0.0f;  // metres to the target
  bool isVisible = false;
  std::string PlayerTag;        // objects with this tag set it off too; "" for none
  Ref<EnemyHealth> health;

  void onStart() override;
  void frameUpdate() override;
  void triggerEnter(Collider& other) override;

 private:
  bool onScreen() const;
  void explode();
  bool exploded_ = false;
};

}  // namespace gs
