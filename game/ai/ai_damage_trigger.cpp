// AIDamageTrigger and MeleeZoneTrigger: a zombie's blows and the player's
// striking zone.
#include "game/ai/ai_damage_trigger.h"

#include "engine/anim/animator.h"
#include "engine/core/hash.h"
#include "engine/core/scene_object.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "game/ai/ai_state_machine.h"
#include "game/ai/game_scene_manager.h"

namespace gs {

GS_REGISTER_COMPONENT(AIDamageTrigger)
GS_REGISTER_COMPONENT(MeleeZoneTrigger)

void AIDamageTrigger::describe(Describe<AIDamageTrigger>& d) {
  d.field("_parameter", &AIDamageTrigger::_parameter)
      .field("_bloodParticlesBurstAmount", &AIDamageTrigger::_bloodParticlesBurstAmount, Range::atLeast(0))
      .field("_damageAmount", &AIDamageTrigger::_damageAmount, Range::atLeast(0))
      .field("_doDamageSound", &AIDamageTrigger::_doDamageSound)
      .field("_doPainSound", &AIDamageTrigger::_doPainSound);
}

void AIDamageTrigger::onStart() {
  _stateMachine.reset(transform().root().gameObject().getComponentInChildren<AIStateMachine>(true));
  if (AIStateMachine* sm = _stateMachine.get()) _animator.reset(sm->animator());
  _parameterHash = stringToHash(_parameter);
  _gameSceneManager.reset(GameSceneManager::instance());
  // Blows land on the player only: the limb's trigger reports nothing else
  // (in a crowd, other zombies' limbs and spheres are all around it).
  if (Collider* limb = gameObject().getComponent<Collider>()) limb->setTriggerReportTags({"Player"});
}

bool AIDamageTrigger::blowLands(Collider& other) const {
  Animator* anim = _animator.get();
  return anim && other.gameObject().compareTag("Player") && anim->GetFloat(_parameterHash) > 0.9f;
}

void AIDamageTrigger::triggerEnter(Collider& other) {
  if (blowLands(other)) _firstContact = true;
}

void AIDamageTrigger::triggerStay(Collider& other) {
  if (!blowLands(other)) return;
  GameSceneManager* registry = _gameSceneManager.get();
  if (registry) {
    if (ParticleSystem* blood = registry->bloodParticles()) {
      blood->transform().setPosition(transform().position());
      if (Camera* cam = Camera::main()) blood->transform().setRotation(cam->transform().rotation());
      blood->simulationSpace = SimulationSpace::World;
      blood->Emit(_bloodParticlesBurstAmount);
    }
    if (PlayerInfo* info = registry->GetPlayerInfo(other.id()))
      if (PlayerDamageReceiver* player = info->characterManager.get())
        player->TakeDamage(_damageAmount, _doDamageSound && _firstContact, _doPainSound);
  }
  _firstContact = false;
}

namespace {
// The agent whose body (main collider or body part) the collider is. Its
// sensor sphere reaches as far as it sees, which is no striking distance.
AIStateMachine* strikingAgent(Collider& other) {
  GameSceneManager* registry = GameSceneManager::instance();
  AIStateMachine* sm = registry ? registry->GetAIStateMachine(other.id()) : nullptr;
  if (sm && sm->sensorTrigger() == &other) return nullptr;
  return sm;
}
}  // namespace

void MeleeZoneTrigger::triggerEnter(Collider& other) {
  if (AIStateMachine* sm = strikingAgent(other)) sm->setInMeleeRange(true);
}

void MeleeZoneTrigger::triggerLeave(Collider& other) {
  if (AIStateMachine* sm = strikingAgent(other)) sm->setInMeleeRange(false);
}

}  // namespace gs
