// GunControlSystem: the aiming part of a weapon. When the firing sequence
// flags a shot (Shot), its next frame update fires the zombie ray through
// the player's CharacterManager (DoDamage: from the screen centre onto the
// "AI Body Part" layer) with this weapon's damage, hits scripted enemies
// with the ray fan around the aim line (GunShot), and flashes the muzzle
// light for timeFlash seconds. Every shot of the sequence runs both rays
// once; a weapon of gunDamage 0 casts no ray and only flashes. The fan of
// 16 rays lies on a circle across the aim line; one of them is chosen for
// the shot and the fan is re-rolled every timeBettwen seconds, independent
// of firing.
//
// Scene data: {"type": "GunControlSystem", "cmm": "<CharacterManager>", "gunDamage": 34,
//   "transfObj": "<camera transform>", "range": 2, "rangeshot": 60,
//   "_weaponRayLayerMask": ["Default"], "minRadius": 0.005, "radius": 0.02,
//   "random": true, "timeBettwen": 1, "ligth": "<Light>", "timeFlash": 0.1,
//   "ParticleHited": "hit_spark"}
// Without cmm, the CharacterManager of the nearest parent is used; without
// transfObj, the aim is the player's camera (the CharacterManager's), and
// only without either this object's own transform. The rays leave at the
// shot from this object's position, or from the camera when it aims.
//
// Depends on: core, physics queries, render/light.h, player/character_manager.h,
// enemies/enemy_damage_api.h.
#pragma once

#include <array>

#include "engine/core/description.h"
#include "engine/core/scene_loader.h"

namespace gs {

class Camera;
class CharacterManager;
class Light;

struct Bullet {
  Vec3 vBullet;  // offset of the ray on the dispersion circle
  Vec3 Center;   // the ray's origin
};

class GunControlSystem : public Component {
  GS_COMPONENT(GunControlSystem, Component)

 public:
  static void describe(Describe<GunControlSystem>& d);
  static constexpr int numBullet = 16;
  static constexpr int numberOfBullets = 1;

  Ref<CharacterManager> cmm;
  int force = 0;        // rolled at start, 20..99: the zombie ray's push
  int gunDamage = 0;    // damage per shot
  Ref<Transform> transfObj;  // gives the aim direction
  float range = 2.0f;        // length of the aim line, metres [>= 0]
  float rangeshot = 2.0f;    // reach of each scripted-enemy ray, metres [>= 0]
  LayerMask _weaponRayLayerMask{-1};
  float minRadius = 0.005f;  // smallest dispersion radius when random [>= 0]
  float radius = 1.0f;       // dispersion radius [>= minRadius]
  bool random = false;       // each ray's radius rolled in [minRadius, radius]
  float timer = 0.0f;
  float timeBettwen = 1.0f;  // seconds between re-rolls [> 0]
  std::array<Bullet, numBullet> listBullet{};
  std::array<Bullet, numberOfBullets> seletedRay{};
  Vec3 startPosition, endPosition, startCenter;
  float angelx = 0, angely = 0, angelz = 0;  // degrees, each in [0, 360)
  bool Shot = false;  // a shot is pending
  Ref<Light> ligth;   // the muzzle light
  float timerLight = 0.0f;
  float timeFlash = 0.1f;  // seconds of muzzle light per shot [>= 0]
  Template ParticleHited;  // the impact on scripted enemies
  bool debug = false;      // kept for scene data; the engine draws no debug lines

  void GunShot();
  // How many times the fan has been re-rolled (for diagnostics and tests).
  int rerollCount() const { return rerolls_; }

  void onStart() override;
  void frameUpdate() override;

 private:
  void aim();
  void reroll();
  Camera* playerView() const;  // the CharacterManager's camera, if any
  Transform& aimTransform() const;
  Vec3 aimOrigin() const;
  int rerolls_ = 0;
};

}  // namespace gs
