// Component basics: enabling, routines and scheduled calls.
#include "engine/core/component.h"

#include "engine/core/description.h"
#include "engine/core/world.h"

namespace gs {

// Keeps a component's enabled flag in step with the world's hook lists, and forwards routines and
// scheduled calls to the world with this component as their owner. The world is reached through
// owner_, so those calls need a component already attached to an object.
bool Component::hasType(const ComponentType& type) const { return componentType().isA(type); }

std::uint64_t Component::ownBitOf(const ComponentType& type) { return type.ownBit(); }

const ComponentType& Component::staticType() {
  static ComponentType type("Component", nullptr, nullptr, 0);
  return type;
}

const ComponentType& Component::componentType() const { return staticType(); }

Component::~Component() = default;

Transform& Component::transform() const { return owner_->transform(); }

World& Component::world() const { return owner_->world(); }

bool Component::isActiveAndEnabled() const {
  return enabled_ && created_ && owner_ && owner_->activeInHierarchy() && !destroying_;
}

void Component::setEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // Before creation or on an inactive object only the flag changes and no hook runs.
  if (!created_ || destroying_ || !owner_->activeInHierarchy()) return;
  World& w = world();
  if (enabled) {
    live_ = true;
    onEnabled();
    // onEnabled may itself disable or destroy the component, so both are checked again; otherwise
    // a disabled component would be linked.
    if (enabled_ && !destroying_) {
      w.linkHooks(*this);
      if (!started_) w.noteStart(*this);
    }
  } else if (live_) {
    // Cleared and unlinked before onDisabled, so code run from that hook sees a component that is
    // already off.
    live_ = false;
    w.unlinkHooks(*this);
    onDisabled();
  }
}

RoutineHandle Component::startRoutine(Routine routine) {
  return world().startRoutine(*this, std::move(routine));
}

void Component::stopRoutine(RoutineHandle handle) { world().stopRoutine(handle); }

void Component::stopAllRoutines() { world().stopRoutinesOf(*this); }

void Component::invoke(std::string_view operation, float delay) {
  // The negative rate stands where invokeRepeating passes its interval.
  world().schedule(*this, operation, delay, -1.0f);
}

void Component::invokeRepeating(std::string_view operation, float delay, float rate) {
  world().schedule(*this, operation, delay, rate);
}

void Component::cancelInvoke(std::string_view operation) { world().cancelScheduled(*this, operation); }

void Component::cancelInvoke() { world().cancelScheduled(*this, {}); }

bool Component::isInvoking(std::string_view operation) const {
  return world().isScheduled(*this, operation);
}

}  // namespace gs
