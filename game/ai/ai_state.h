// The base of every behaviour state of an AI agent: one component per state
// on the agent's object. The agent builds its table of states when first
// enabled, runs the current state's OnUpdate once per frame and switches to
// the state it returns (ai_state_machine.h).
//
// Depends on: core/component.h, ai/ai_types.h.
#pragma once

#include "engine/core/component.h"
#include "engine/core/description.h"
#include "game/ai/ai_types.h"

namespace gs {

class AIStateMachine;
class SphereCollider;

class AIState : public Component {
  GS_COMPONENT(AIState, Component)

 public:
  // Stores the owner (the zombie states accept only a zombie).
  virtual void SetStateMachine(AIStateMachine* stateMachine) { _stateMachine = stateMachine; }
  virtual void OnEnterState() {}
  virtual void OnExitState() {}
  virtual void OnAnimatorIKUpdated() {}
  virtual void OnTriggerEvent(AITriggerEventType eventType, Collider& other) {}
  virtual void OnDestinationReached(bool isReached) {}
  virtual AIStateType GetStateType() const = 0;
  // Runs once per frame while active; returns the state to be in next (its
  // own type to stay).
  virtual AIStateType OnUpdate() = 0;
  // Root motion into the navigation agent and the body, as the active
  // animation states ask for it.
  virtual void OnAnimatorUpdated();

  AIStateMachine* stateMachine() const { return _stateMachine; }

  // The sphere in world space: the object's position plus the local centre
  // scaled axis by axis by the world scale (the rotation is not applied to
  // the centre); the radius times the largest scale component. A null
  // sphere gives (0,0,0) and 0.
  static void ConvertSphereColliderToWorldSpace(const SphereCollider* sphere, Vec3& position, float& radius);
  // Signed angle in degrees from `from` to `to` about the vertical: positive
  // when turning clockwise seen from above.
  static float FindSignedAngle(Vec3 from, Vec3 to, bool ignoreY = true);

 protected:
  AIStateMachine* _stateMachine = nullptr;
};

}  // namespace gs
