// AISensor: forwards the sensor sphere's contacts to its agent.
#include "game/ai/ai_sensor.h"

#include "game/ai/ai_state_machine.h"

namespace gs {

// Passes the trigger contacts of its object to the owning agent as Enter, Stay or Exit events; the
// agent sets itself as parent in its onStart, and contacts that come earlier are dropped.
GS_REGISTER_COMPONENT(AISensor)

void AISensor::setParentStateMachine(AIStateMachine* sm) { _parentStateMachine.reset(sm); }

void AISensor::triggerEnter(Collider& other) {
  if (AIStateMachine* sm = _parentStateMachine.get()) sm->OnTriggerEvent(AITriggerEventType::Enter, other);
}

void AISensor::triggerStay(Collider& other) {
  if (AIStateMachine* sm = _parentStateMachine.get()) sm->OnTriggerEvent(AITriggerEventType::Stay, other);
}

void AISensor::triggerLeave(Collider& other) {
  if (AIStateMachine* sm = _parentStateMachine.get()) sm->OnTriggerEvent(AITriggerEventType::Exit, other);
}

}  // namespace gs
