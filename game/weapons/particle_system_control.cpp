// Muzzle particles, shell ejection and grenade launch.
#include "game/weapons/particle_system_control.h"

#include "engine/core/scene_object.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/particle_system.h"

namespace gs {

// Plays a weapon's muzzle particles and carries out its second action: a shell thrown out, a
// cartridge model shown or hidden, or a grenade launched. Both kinds of ParticleSystemAction work
// alike: they instantiate a template at a spawn transform, keep a reference to the new object in a
// field, and push its rigid body with one impulse. An empty template or spawn reference makes the
// action do nothing.
void ParticleSystemControlBase::describe(Describe<ParticleSystemControlBase>& d) {
  d.field("EnableParticleSystem", &ParticleSystemControlBase::EnableParticleSystem)
      .field("PartSystem", &ParticleSystemControlBase::PartSystem)
      .op("PlayParticleSystem", &ParticleSystemControlBase::PlayParticleSystem)
      .op("ParticleSystemAction", &ParticleSystemControlBase::ParticleSystemAction);
}

void ParticleSystemControlBase::PlayParticleSystem() {
  // Needs both the flag and the reference; EnableParticleSystem starts false, so scene data has to
  // turn the effect on.
  if (EnableParticleSystem && PartSystem) PartSystem->Play();
}

void ParticleSystemGun::describe(Describe<ParticleSystemGun>& d) {
  d.field("newBush", &ParticleSystemGun::newBush)
      .field("newPositionBuh", &ParticleSystemGun::newPositionBuh)
      .field("movePositionBuh", &ParticleSystemGun::movePositionBuh)
      .field("deltaForce", &ParticleSystemGun::deltaForce, Range::atLeast(0))
      .field("bushClone", &ParticleSystemGun::bushClone);
}

void ParticleSystemGun::ParticleSystemAction() {
  Transform* from = newPositionBuh.get();
  if (!newBush || !from) return;
  SceneObject* shell = newBush.instantiate(from->position(), from->rotation());
  // Stored before the null check, so bushClone follows the latest attempt, even one that produced
  // no shell.
  bushClone.reset(shell);
  if (!shell) return;
  Rigidbody* body = shell->getComponent<Rigidbody>();
  // The offset is not normalized, so a farther target pushes harder: at deltaForce 0.01, a target
  // 0.5 m away gives an impulse of 0.005.
  if (body && movePositionBuh)
    body->addForce((movePositionBuh->position() - from->position()) * deltaForce, ForceMode::Impulse);
}

void ParticleSystemShootGun::describe(Describe<ParticleSystemShootGun>& d) {
  d.field("PatronMesh", &ParticleSystemShootGun::PatronMesh)
      .field("SecondAction", &ParticleSystemShootGun::SecondAction)
      .op("ShowPatron", &ParticleSystemShootGun::ShowPatron);
}

void ParticleSystemShootGun::ShowPatron() {
  // SecondAction is read at the moment of the call; changing it later has no effect on the model
  // until ShowPatron runs again.
  if (PatronMesh) PatronMesh->setActive(SecondAction);
}

void ParticleSystemGrenade::describe(Describe<ParticleSystemGrenade>& d) {
  d.field("Grenade", &ParticleSystemGrenade::Grenade)
      .field("newPositionEndGun", &ParticleSystemGrenade::newPositionEndGun)
      .field("deltaForce", &ParticleSystemGrenade::deltaForce, Range::atLeast(0))
      .field("newGrenade", &ParticleSystemGrenade::newGrenade)
      .field("rbNewGrenade", &ParticleSystemGrenade::rbNewGrenade)
      .field("createdGrenade", &ParticleSystemGrenade::createdGrenade);
}

void ParticleSystemGrenade::ParticleSystemAction() {
  // The flag is up only while this call runs, so it stops a nested call, not a later shot.
  if (createdGrenade) return;
  Transform* muzzle = newPositionEndGun.get();
  if (!Grenade || !muzzle) return;
  createdGrenade = true;
  SceneObject* grenade = Grenade.instantiate(muzzle->position(), muzzle->rotation());
  newGrenade.reset(grenade);
  // Replaced on each launch, so the body never belongs to an earlier grenade than newGrenade.
  rbNewGrenade.reset(grenade ? grenade->getComponent<Rigidbody>() : nullptr);
  if (Rigidbody* body = rbNewGrenade.get()) body->addForce(muzzle->forward() * deltaForce, ForceMode::Impulse);
  createdGrenade = false;
}

GS_REGISTER_COMPONENT(ParticleSystemControlBase)
GS_REGISTER_COMPONENT(ParticleSystemGun)
GS_REGISTER_COMPONENT(ParticleSystemShootGun)
GS_REGISTER_COMPONENT(ParticleSystemGrenade)
GS_REGISTER_COMPONENT(ParticleSystemGrenadeHand)

}  // namespace gs
