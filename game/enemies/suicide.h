// Suicide: the suicide bomber. It chases like any scripted enemy (EnemyAI
// on the same object); this part watches the distance to the player each
// frame. Within 30 m it leans into its run (animation layer 1 at weight
// 0.3) and, the first time, sounds its warning; within 3 m it blows up:
// the gameplay manager on "GP_Manager" is told (Timeover: the mission is
// lost a second later), its explosion appears and the bomber is gone. In a
// scene without a gameplay manager it only goes. A bomber shot dead
// (health at 0) does nothing any more: its body is harmless.
//
// Scene data:
//   {"type": "Suicide", "anim": "animator", "health": "health",
//    "warning": "beeper", "explosion": "enemy_bomber_blast"}
// Target defaults to the object tagged "Player", health to this object's.
//
// Depends on: core, anim/animator.h, sound/sound_player.h, missions/gp_flags.h,
// enemies/enemy_health.h.
#pragma once

#include <string>

#include "engine/core/description.h"
#include "engine/core/scene_loader.h"

namespace gs {

class Animator;
class EnemyHealth;
class SoundPlayer;

class Suicide : public Component {
  GS_COMPONENT(Suicide, Component)

 public:
  static void describe(Describe<Suicide>& d);
  static constexpr float kWarnWithin = 30.0f;   // metres
  static constexpr float kBlowWithin = 3.0f;    // metres
  static constexpr float kLeanWeight = 0.3f;

  std::string behavior = "default";
  Ref<Transform> Target;
  Ref<Animator> anim;
  bool is_suiciderNearbyShow = false;
  bool isDead = false;
  float playerDistance = 0.0f;
  Ref<EnemyHealth> health;      // shot dead, the bomber is harmless
  Ref<SoundPlayer> warning;     // sounds once, as the bomber first comes near
  Template explosion;           // what its blast looks like

  void onStart() override;
  void frameUpdate() override;

 private:
  void blowUp();
};

}  // namespace gs
