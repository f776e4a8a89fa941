// Small companions of the weapon hands that react to the current animation
// state of the hands' controller (layer 0):
//   PlayerPlaySound        the reload sound, the refill at the reload's start,
//                          and the cartridge shown during the reload;
//   ShowHideMesh           objects hidden and shown again during an animation
//                          (PlayerHideGranade: the grenade in the hand, checked
//                          every physics step);
//   AimingShowHide         the aiming overlay while the listener aims;
//   PlayAnimationIdleOther an idle variation after 5 seconds of idling;
//   StartAnimaiotn, StartAnimaton  a one-off intro animation at start.
// Normalised time t counts cycles in its whole part (k = t truncated), so
// the fractions below are fractions of the current cycle.
//
// Depends on: core, anim/animator.h, sound/sound_player.h,
// hands/player_behavior_control.h, hands/player_behavior_listener.h,
// weapons/weapon_ammo.h.
#pragma once

#include <string>
#include <vector>

#include "engine/core/description.h"
#include "game/weapons/hands/player_behavior.h"

namespace gs {

class Animator;
class PlayerBehaviorControl;
class PlayerBehaviorListener;
class SoundPlayer;
class WeaponAmmo;

struct BehaviorSound {
  Ref<SoundPlayer> SoundFromBehavior;
  PlBehavior Behavior;

  static void describe(DescribeRecord<BehaviorSound>& d);
};
template <>
struct FieldCodec<BehaviorSound> : RecordCodec<BehaviorSound> {};

struct BehaviorAnimator {
  std::string AnimationName;

  static void describe(DescribeRecord<BehaviorAnimator>& d);
};
template <>
struct FieldCodec<BehaviorAnimator> : RecordCodec<BehaviorAnimator> {};

// Scene data: {"type": "PlayerPlaySound", "BhSound": [{"SoundFromBehavior": "reloadSound",
//   "Behavior": {"Behavior": 5, "AnimationName": "BaseLayer.Recharge"}}],
//   "PartSysContr": true, "percentAnimation": 0.9, "timeWait": 0.1,
//   "showMesh": true, "PatronMesh": "cartridge"}
class PlayerPlaySound : public Component {
  GS_COMPONENT(PlayerPlaySound, Component)

 public:
  static void describe(Describe<PlayerPlaySound>& d);

  Ref<PlayerBehaviorControl> plBehaviorContr;  // taken from this object at start
  std::vector<BehaviorSound> BhSound = std::vector<BehaviorSound>(1);
  bool PartSysContr = true;       // the sound's start also reloads the gun
  bool soundPlaed = false;
  bool timerStart = false;
  float timer = 0.0f;
  float percentAnimation = 0.9f;  // cycle fraction that re-arms the sound [0..1]
  float timeWait = 0.1f;          // seconds after that point before re-arming [>= 0]
  bool showMesh = false;
  Ref<SceneObject> PatronMesh;    // the cartridge model
  bool setVisual = false;

  void onStart() override;
  void physicsStep() override;
};

// Scene data: {"type": "ShowHideMesh", "objectForHide": ["grenadeInHand"],
//   "percentHide": 0.5, "percentShow": 0.05,
//   "BhAnimator": [{"AnimationName": "BaseLayer.Shot"}]}
class ShowHideMesh : public Component {
  GS_COMPONENT(ShowHideMesh, Component)

 public:
  static void describe(Describe<ShowHideMesh>& d);

  Ref<PlayerBehaviorControl> plBehaviorContr;  // this object's when left empty
  std::vector<Ref<SceneObject>> objectForHide = std::vector<Ref<SceneObject>>(1);
  float percentHide = 0.0f;  // cycle fraction after which the objects hide [0..1]
  float percentShow = 0.0f;  // cycle fraction after which they may show again [0..1]
  bool Hide = false;
  Ref<Animator> animator;    // from plBehaviorContr when created
  Ref<WeaponAmmo> Ammo;      // from plBehaviorContr when created
  std::vector<BehaviorAnimator> BhAnimator = std::vector<BehaviorAnimator>(1);

  void ShowHideObject();

  void onCreated() override;

 private:
  void setShown(bool shown);
};

// The hand grenade's own ShowHideMesh: runs the check every physics step.
class PlayerHideGranade : public ShowHideMesh {
  GS_COMPONENT(PlayerHideGranade, ShowHideMesh)

 public:
  void physicsStep() override { ShowHideObject(); }
};

// Scene data: {"type": "AimingShowHide", "plBehaviorListnr": "<listener>", "Aiming": "overlay"}
// Without plBehaviorListnr, the listener of the nearest parent is used.
class AimingShowHide : public Component {
  GS_COMPONENT(AimingShowHide, Component)

 public:
  static void describe(Describe<AimingShowHide>& d);

  Ref<PlayerBehaviorListener> plBehaviorListnr;
  Ref<SceneObject> Aiming;  // the overlay object
  bool Actived = false;

  void onStart() override;
  void physicsStep() override;
};

// Scene data: {"type": "PlayAnimationIdleOther", "timerBettwen": 5}
class PlayAnimationIdleOther : public Component {
  GS_COMPONENT(PlayAnimationIdleOther, Component)

 public:
  static void describe(Describe<PlayAnimationIdleOther>& d);

  Ref<Animator> curAnimator;  // taken from this object at start
  float timer = 0.0f;
  float timerBettwen = 5.0f;  // seconds of idling before the variation [>= 0]

  void onStart() override;
  void physicsStep() override;
};

// Scene data: {"type": "StartAnimaiotn", "anim": "<Animator>", "anim_name": "Intro", "Gun": "gun"}
class StartAnimaiotn : public Component {
  GS_COMPONENT(StartAnimaiotn, Component)

 public:
  static void describe(Describe<StartAnimaiotn>& d);

  Ref<Animator> anim;
  std::string anim_name;
  Ref<SceneObject> Gun;  // may be empty; hidden for the intro's 32 seconds

  void gunshow();

  void onStart() override;
};

// Scene data: {"type": "StartAnimaton", "AnimationNamme": "Intro"}
class StartAnimaton : public Component {
  GS_COMPONENT(StartAnimaton, Component)

 public:
  static void describe(Describe<StartAnimaton>& d);

  Ref<Animator> anim;  // this object's when left empty
  std::string AnimationNamme;

  void onStart() override;
};

}  // namespace gs
