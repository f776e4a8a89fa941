// A trigger volume on a zombie's limb that hurts the player while the
// attack animation's curve parameter is above 0.9 (the moment the blow
// lands): damage and pain each physics step, the hit sound once per blow.
//
// Depends on: core/component.h, anim/animator.h, ai/game_scene_manager.h.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/description.h"

namespace gs {

class AIStateMachine;
class Animator;
class GameSceneManager;

class AIDamageTrigger : public Component {
  GS_COMPONENT(AIDamageTrigger, Component)

 public:
  static void describe(Describe<AIDamageTrigger>& d);

  void onStart() override;
  void triggerEnter(Collider& other) override;
  void triggerStay(Collider& other) override;

  std::string _parameter;              // animation float curve that peaks when the blow lands
  int _bloodParticlesBurstAmount = 10; // particles per step of contact [>= 0]
  float _damageAmount = 15.0f;         // damage per second [>= 0]
  bool _doDamageSound = true;
  bool _doPainSound = true;

 private:
  bool blowLands(Collider& other) const;

  Ref<AIStateMachine> _stateMachine;
  Ref<Animator> _animator;
  int _parameterHash = -1;
  Ref<GameSceneManager> _gameSceneManager;
  bool _firstContact = false;
};

// A trigger volume around the player: tells each agent whether it is within
// striking distance (its main collider or a body part entering counts; its
// sensor sphere, which reaches as far as it sees, does not).
class MeleeZoneTrigger : public Component {
  GS_COMPONENT(MeleeZoneTrigger, Component)

 public:
  void triggerEnter(Collider& other) override;
  void triggerLeave(Collider& other) override;
};

}  // namespace gs
