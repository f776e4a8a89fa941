// AnimatorEventHandler and AITemporaryObject.
#include "game/ai/animator_event_handler.h"

#include "engine/core/world.h"

namespace gs {

// Two small components: one looks up the PlayerDamageReceiver through its object's parents at
// start and keeps a Ref to it, the other asks the world at start to destroy its object after
// _lifetime seconds.
GS_REGISTER_COMPONENT(AnimatorEventHandler)
GS_REGISTER_COMPONENT(AITemporaryObject)

void AnimatorEventHandler::describe(Describe<AnimatorEventHandler>& d) {
  d.op("FireWeaponEvent", &AnimatorEventHandler::FireWeaponEvent);
}

void AnimatorEventHandler::onStart() { _characterManager.reset(gameObject().getComponentInParent<PlayerDamageReceiver>()); }

void AITemporaryObject::describe(Describe<AITemporaryObject>& d) {
  d.field("_lifetime", &AITemporaryObject::_lifetime, Range::atLeast(0));
}

void AITemporaryObject::onStart() { world().destroy(&gameObject(), _lifetime); }

}  // namespace gs
