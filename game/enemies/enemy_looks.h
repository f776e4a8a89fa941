// What a scripted enemy shows:
//   EnemyVisible — its health bar, shown while the main camera ("Main
//     Camera") is closer than 15 m, hidden from 15 m on;
//   EnemyDeath — its fall: switched off until the enemy dies, then it plays
//     "Die forward" or "Die backwards" at random; stopanimation (for the
//     scene's events) freezes the body where it lies;
//   ShowParazite — the parasite of a spear trap: once the trap sets show,
//     objParazite rises at stepY metres a second until it reaches the
//     height of EndPosition.
//
// Scene data:
//   {"type": "EnemyVisible", "HealthBar": "bar"}
//   {"type": "EnemyDeath", "enabled": false}
//   {"type": "ShowParazite", "objParazite": "body", "stepY": 3, "EndPosition": "top"}
//
// Depends on: core, anim/animator.h, render/camera.h.
#pragma once

#include "engine/core/description.h"

namespace gs {

class Animator;
class Camera;

class EnemyVisible : public Component {
  GS_COMPONENT(EnemyVisible, Component)

 public:
  static void describe(Describe<EnemyVisible>& d);
  static constexpr float kShowWithin = 15.0f;  // metres

  Ref<Transform> Target;  // this enemy
  Ref<SceneObject> HealthBar;
  Ref<Camera> mainCamera;
  bool isEnemyVisible = true;
  float playerDistance = 0.0f;

  void onStart() override;
  void frameUpdate() override;
};

class EnemyDeath : public Component {
  GS_COMPONENT(EnemyDeath, Component)

 public:
  static void describe(Describe<EnemyDeath>& d);

  Ref<Animator> anim;

  void stopanimation();

  void onStart() override;
};

class ShowParazite : public Component {
  GS_COMPONENT(ShowParazite, Component)

 public:
  static void describe(Describe<ShowParazite>& d);

  Ref<Transform> objParazite;
  float stepY = 3.0f;  // metres a second [>= 0]
  Ref<Transform> EndPosition;
  bool show = false;

  void physicsStep() override;
};

}  // namespace gs
