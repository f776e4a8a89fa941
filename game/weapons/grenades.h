// Grenades and their blast: the hand grenade (GrenadeHand) explodes when its
// fuse of timeWait seconds has burnt, the launcher's grenade
// (GrenadeGunCollider) on its first contact. The blast hurts every zombie
// body part in the sphere (each part is a hit of 100: a zombie with head,
// torso and legs in range is hit three times), every scripted-enemy hit box
// ("HitedEnemy"), pushes every rigid body in it once, and leaves an
// explosion effect behind: ParticleSystemMultiplier scales and starts its
// particle systems and plays its sound, ExplosionFlash lights it for
// timeLife seconds.
//
// Scene data:
//   {"type": "GrenadeHand", "explosionForce": 4, "radius": 10, "timeWait": 4, "explosion": "explosion"}
//   {"type": "GrenadeGunCollider", "explosionForce": 4, "radius": 10, "explosion": "explosion"}
//   {"type": "ParticleSystemMultiplier", "multiplier": 1, "soundExplosion": "<SoundPlayer>"}
//   {"type": "ExplosionFlash", "timeLife": 1}
// explosionForce is an impulse in newton-seconds at the blast centre, falling
// to 0 at radius metres.
//
// Depends on: core, physics (queries, rigid bodies, colliders),
// render (particle systems, light), sound/sound_player.h,
// ai (registry, zombie damage entry), enemies/enemy_damage_api.h.
#pragma once

#include "engine/core/description.h"
#include "engine/core/scene_loader.h"

namespace gs {

class Light;
class SoundPlayer;

// The blast shared by both grenades. `logBodyParts` writes "in Grenade" for
// each zombie body part found (the launcher's grenade does).
void grenadeBlast(Transform& grenade, float explosionForce, float radius, bool logBodyParts);

class GrenadeHand : public Component {
  GS_COMPONENT(GrenadeHand, Component)

 public:
  static void describe(Describe<GrenadeHand>& d);

  float explosionForce = 4.0f;  // [>= 0]
  float radius = 10.0f;         // blast radius, metres [>= 0]
  float timeWait = 4.0f;        // fuse, seconds [>= 0]
  float timer = 0.0f;
  Template explosion;           // the explosion effect

  void ExecuteExplosion();
  void PlayPartSysExplosion();
  bool exploded() const { return exploded_; }

  void physicsStep() override;

 private:
  bool exploded_ = false;
};

class GrenadeGunCollider : public Component {
  GS_COMPONENT(GrenadeGunCollider, Component)

 public:
  static void describe(Describe<GrenadeGunCollider>& d);

  float explosionForce = 4.0f;  // [>= 0]
  float radius = 10.0f;         // blast radius, metres [>= 0]
  Template explosion;

  void ExecuteExplosion();
  void PlayPartSysExplosion();
  bool exploded() const { return exploded_; }

  void collisionEnter(const Collision& collision) override;

 private:
  bool exploded_ = false;
};

class ParticleSystemMultiplier : public Component {
  GS_COMPONENT(ParticleSystemMultiplier, Component)

 public:
  static void describe(Describe<ParticleSystemMultiplier>& d);

  float multiplier = 1.0f;  // size and speed factor of the effect [> 0]
  Ref<SoundPlayer> soundExplosion;

  void onStart() override;
};

class ExplosionFlash : public Component {
  GS_COMPONENT(ExplosionFlash, Component)

 public:
  static void describe(Describe<ExplosionFlash>& d);

  Ref<Light> ligth;       // its own light, taken at start
  float timer = 0.0f;
  float timeLife = 1.0f;  // seconds of light [>= 0]

  void onStart() override;
  void physicsStep() override;
};

}  // namespace gs
