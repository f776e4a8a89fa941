// GunControlSystem: the shot rays, the dispersion fan and the muzzle light.
#include "game/weapons/gun_control_system.h"

#include <cmath>

#include "engine/core/random.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "game/enemies/enemy_damage_api.h"
#include "game/player/character_manager.h"

namespace gs {

void GunControlSystem::describe(Describe<GunControlSystem>& d) {
  using G = GunControlSystem;
  d.field("cmm", &G::cmm)
      .field("force", &G::force)
      .field("gunDamage", &G::gunDamage)
      .field("transfObj", &G::transfObj)
      .field("range", &G::range, Range::atLeast(0))
      .field("rangeshot", &G::rangeshot, Range::atLeast(0))
      .field("_weaponRayLayerMask", &G::_weaponRayLayerMask)
      .field("minRadius", &G::minRadius, Range::atLeast(0))
      .field("radius", &G::radius)
      .field("random", &G::random)
      .field("timer", &G::timer)
      .field("timeBettwen", &G::timeBettwen, Range::above(0))
      .field("Shot", &G::Shot)
      .field("ligth", &G::ligth)
      .field("timerLight", &G::timerLight)
      .field("timeFlash", &G::timeFlash, Range::atLeast(0))
      .field("ParticleHited", &G::ParticleHited)
      .field("debug", &G::debug)
      .op("GunShot", &G::GunShot);
}

Camera* GunControlSystem::playerView() const {
  const CharacterManager* player = cmm.get();
  return player ? player->_sceneCamera.get() : nullptr;
}

Transform& GunControlSystem::aimTransform() const {
  if (transfObj) return *transfObj;
  // No aim of its own: the player's view, where the crosshair points. The
  // rig's own transform sways and kicks with the hands' motions, and sent
  // the rays metres over a target the crosshair was on.
  if (Camera* view = playerView()) return view->transform();
  return transform();
}

Vec3 GunControlSystem::aimOrigin() const {
  // Aimed by the player's view, the rays leave from the eye as the zombie
  // ray does: from the gun, a hand's breadth below and beside the crosshair,
  // they passed under a head the crosshair was on.
  if (!transfObj)
    if (Camera* view = playerView()) return view->transform().position();
  return transform().position();
}

void GunControlSystem::aim() {
  startPosition = aimOrigin();
  endPosition = startCenter = aimTransform().forward() * range;
}

void GunControlSystem::onStart() {
  if (!cmm) cmm.reset(gameObject().getComponentInParent<CharacterManager>());
  force = Random::range(20, 100);
  aim();
  for (Bullet& b : listBullet) {
    b.vBullet = b.vBullet + startPosition;
    b.Center = b.Center + endPosition;
  }
}

// Spreads the rays evenly by angle, 360 / 16 = 22.5 degrees apart, on a circle turned to lie
// across the aim direction. Ray 4 stands at 90 degrees, so before the turn its offset is about (0,
// r, 0).
void GunControlSystem::reroll() {
  timer = 0;
  ++rerolls_;
  auto wrap = [](float deg) {
    // fmod keeps the sign of its input, so -30 stays -30 and needs the added 360 to become 330.
    float w = std::fmod(deg, 360.0f);
    return w < 0 ? w + 360.0f : w;
  };
  Vec3 e = aimTransform().rotation().eulerAngles();
  angelx = wrap(e.x);
  angely = wrap(e.y);
  angelz = wrap(e.z);
  Quat across = Quat::euler(angelx, angely, angelz);
  for (int i = 0; i < numBullet; ++i) {
    float theta = static_cast<float>(i) * 2.0f * kPi / numBullet;
    float r = random ? Random::range(minRadius, radius) : radius;
    listBullet[i].Center = startPosition;
    listBullet[i].vBullet = across * Vec3{std::cos(theta) * r, std::sin(theta) * r, 0};
  }
  // The upper bound is exclusive, which keeps the index within 0..15.
  for (Bullet& chosen : seletedRay) chosen = listBullet[Random::range(0, numBullet)];
}

void GunControlSystem::GunShot() {
  Vec3 ahead = aimTransform().forward() * rangeshot;
  for (const Bullet& ray : seletedRay) {
    RaycastHit hit;
    // From where the gun is now: the fan's centre was taken at its last
    // re-roll, up to timeBettwen ago, and a player on the move would shoot
    // from a place left behind (through the wall beside them).
    if (!Physics::raycast(startPosition, ray.vBullet + ahead, hit, rangeshot, _weaponRayLayerMask.value,
                          QueryTriggerInteraction::Ignore))
      continue;
    SceneObject* struck = hit.collider ? &hit.collider->gameObject() : nullptr;
    if (!struck || !struck->compareTag("HitedEnemy")) continue;
    if (ParticleHited) ParticleHited.instantiate(hit.point, struck->transform().rotation());
    if (auto* enemy = struck->getComponent<EnemyDamageReceiver>()) enemy->SetDamage(gunDamage);
  }
  Shot = false;
}

void GunControlSystem::frameUpdate() {
  aim();
  timer += Time::deltaTime();
  if (timer >= timeBettwen) reroll();
  if (Shot) {
    // One shot: the zombie ray, then the scripted-enemy rays. A weapon
    // without ray damage (the grenade launcher, whose round does the harm)
    // only flashes: a ray of no damage would still shove the zombie it hits.
    if (gunDamage > 0) {
      if (CharacterManager* player = cmm.get()) player->DoDamage(force, gunDamage, 0);
      GunShot();
    }
    Shot = false;
    // The current frame already counts towards the flash: with timeFlash 0.1 and frames of 0.04 s
    // the timer reads 0.04, 0.08, 0.12, and the light goes out in the third frame.
    timerLight = 0;
    if (ligth) ligth->setEnabled(true);
  }
  timerLight += Time::deltaTime();
  if (timerLight >= timeFlash && ligth) ligth->setEnabled(false);
}

GS_REGISTER_COMPONENT(GunControlSystem)

}  // namespace gs
