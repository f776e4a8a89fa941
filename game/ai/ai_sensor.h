// The sensor sphere of an agent: every collider the sphere reports at each
// physics step goes to its agent (and from there to the agent's current
// state, which classifies it into threats). Nothing happens without a parent.
//
// Depends on: core/component.h, ai/ai_state_machine.h.
#pragma once

#include "engine/core/component.h"
#include "engine/core/description.h"

namespace gs {

class AIStateMachine;

class AISensor : public Component {
  GS_COMPONENT(AISensor, Component)

 public:
  AIStateMachine* parentStateMachine() const { return _parentStateMachine.get(); }
  void setParentStateMachine(AIStateMachine* sm);

  void triggerEnter(Collider& other) override;
  void triggerStay(Collider& other) override;
  void triggerLeave(Collider& other) override;

 private:
  Ref<AIStateMachine> _parentStateMachine;
};

}  // namespace gs
