// The muzzle effect and the second action of a weapon's shot cycle:
// ParticleSystemControlBase plays the muzzle particles with each shot and,
// at the cycle's second point, runs ParticleSystemAction — a shell casing
// thrown out (ParticleSystemGun, ParticleSystemShootGun) or a grenade
// launched (ParticleSystemGrenade for the launcher, ParticleSystemGrenadeHand
// for the hand grenade). Both launchers refuse a second grenade while one is
// being created (createdGrenade).
//
// Scene data, for example:
//   {"type": "ParticleSystemGun", "EnableParticleSystem": true, "PartSystem": "muzzle",
//    "newBush": "shell_pistol", "newPositionBuh": "ejector", "movePositionBuh": "ejectTo",
//    "deltaForce": 0.01}
//   {"type": "ParticleSystemGrenade", "PartSystem": "muzzle", "Grenade": "grenade_launched",
//    "newPositionEndGun": "muzzlePoint", "deltaForce": 0.01}
// deltaForce is an impulse in newton-seconds per metre of the spawn-to-target
// offset (shells) or along the muzzle's forward (grenades).
//
// Depends on: core (scene loader templates), physics/rigidbody.h,
// render/particle_system.h.
#pragma once

#include "engine/core/description.h"
#include "engine/core/scene_loader.h"

namespace gs {

class ParticleSystem;
class Rigidbody;

class ParticleSystemControlBase : public Component {
  GS_COMPONENT(ParticleSystemControlBase, Component)

 public:
  static void describe(Describe<ParticleSystemControlBase>& d);

  bool EnableParticleSystem = false;
  Ref<ParticleSystem> PartSystem;

  void PlayParticleSystem();
  // The second action of the shot cycle; each weapon kind has its own.
  virtual void ParticleSystemAction() = 0;
};

// Shell ejection.
class ParticleSystemGun : public ParticleSystemControlBase {
  GS_COMPONENT(ParticleSystemGun, ParticleSystemControlBase)

 public:
  static void describe(Describe<ParticleSystemGun>& d);

  Template newBush;               // the shell casing
  Ref<Transform> newPositionBuh;  // where it appears
  Ref<Transform> movePositionBuh; // where it flies toward
  float deltaForce = 0.01f;       // [>= 0]
  Ref<SceneObject> bushClone;     // the last shell

  void ParticleSystemAction() override;
};

// Shell ejection of the pump shotgun, with the cartridge shown while pumping.
class ParticleSystemShootGun : public ParticleSystemGun {
  GS_COMPONENT(ParticleSystemShootGun, ParticleSystemGun)

 public:
  static void describe(Describe<ParticleSystemShootGun>& d);

  Ref<SceneObject> PatronMesh;  // a cartridge model
  bool SecondAction = false;

  void ShowPatron();
};

// Grenade launch: the grenade launcher.
class ParticleSystemGrenade : public ParticleSystemControlBase {
  GS_COMPONENT(ParticleSystemGrenade, ParticleSystemControlBase)

 public:
  static void describe(Describe<ParticleSystemGrenade>& d);

  Template Grenade;                  // the grenade body, with a rigid body
  Ref<Transform> newPositionEndGun;  // muzzle or hand: position and direction
  float deltaForce = 0.01f;          // [>= 0]
  Ref<SceneObject> newGrenade;
  Ref<Rigidbody> rbNewGrenade;
  bool createdGrenade = false;

  void ParticleSystemAction() override;
};

// Grenade launch: the hand grenade (the same throw).
class ParticleSystemGrenadeHand : public ParticleSystemGrenade {
  GS_COMPONENT(ParticleSystemGrenadeHand, ParticleSystemGrenade)
};

}  // namespace gs
