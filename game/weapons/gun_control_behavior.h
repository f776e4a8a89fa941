// GunControlBehavior: the firing sequence of one hands object, timed by its
// animation. Once per frame it watches layer 0 of the hands' controller;
// when a listed fire state reaches percentStart of its cycle, the weapon
// fires (sound, muzzle particles, a bullet counted, the aiming component
// flagged), and at percentStartSecond it runs the second action (a shell,
// or a launched grenade). A looping fire state fires once per cycle; a
// non-looping one once per playback.
//
// Scene data: {"type": "GunControlBehavior",
//   "animList": [{"animationName": "BaseLayer.Shot", "percentStart": 0.1,
//                 "percentStartSecond": 0.5, "audioForAnimation": "shotSound"}],
//   "partSysContr": "<ParticleSystemControlBase>", "gunContrlSys": "<GunControlSystem>",
//   "GunConrlSysEnable": true}
//
// Depends on: core, anim/animator.h, sound/sound_player.h, weapons
// (weapon_ammo.h, particle_system_control.h, gun_control_system.h).
#pragma once

#include <string>
#include <vector>

#include "engine/core/description.h"
#include "engine/core/record_fields.h"

namespace gs {

class Animator;
class GunControlSystem;
class ParticleSystemControlBase;
class SoundPlayer;
class WeaponAmmo;

struct AnimationList {
  std::string animationName;   // the state that fires
  float percentStart = 0;      // cycle fraction of the shot [0..1]
  float percentStartSecond = 0;  // cycle fraction of the second action [0..1]
  Ref<SoundPlayer> audioForAnimation;  // played with each shot

  static void describe(DescribeRecord<AnimationList>& d);
};
template <>
struct FieldCodec<AnimationList> : RecordCodec<AnimationList> {};

class GunControlBehavior : public Component {
  GS_COMPONENT(GunControlBehavior, Component)

 public:
  static void describe(Describe<GunControlBehavior>& d);
  static constexpr int numAnimation = 1;

  std::vector<AnimationList> animList = std::vector<AnimationList>(numAnimation);
  Ref<Animator> animator;  // taken from this object at start
  Ref<WeaponAmmo> Ammo;    // taken from this object at start
  Ref<ParticleSystemControlBase> partSysContr;
  Ref<GunControlSystem> gunContrlSys;
  bool GunConrlSysEnable = true;  // shots reach the aiming component

  int iteration = 0;        // the next cycle allowed to fire
  bool action = false;      // a listed state is playing
  bool secondAction = false;  // the current shot's second action is done
  std::string currentAnimation;

  void ExecuteAction();
  void ExecuteSecondAction();
  void PlaySound();

  void onStart() override;
  void frameUpdate() override { PlaySound(); }

 private:
  void fire(const AnimationList& entry);
  // A non-looping state that passed 90 % of its playback may fire again
  // only once it has started over.
  bool rearmOnRestart_ = false;
  float lastTime_ = 0.0f;
};

}  // namespace gs
