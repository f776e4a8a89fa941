// InteractiveDoor: leaves, collider and contents of a door that opens away
// from whoever opens it.
#include "game/world/interactive_door.h"

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "game/player/character_manager.h"

namespace gs {

namespace {

// Moves a door's leaves between closed and open poses, resizing its box collider and switching the
// colliders of its contents along the way. onStart records the poses, collider shapes and doorway
// plane that later motions rely on. Activation by a character or by the trigger goes through
// startMotion, which replaces the running routine with a new one; that routine opens or closes
// according to _isClosed. _normalizedTime carries the progress of an interrupted motion into the
// next.
void setAxis(Vec3& v, int axis, float value) {
  (axis == 0 ? v.x : axis == 1 ? v.y : v.z) = value;
}

Vec3 axisDirection(const gs::Transform& t, InteractiveDoorAxisAlignment axis) {
  switch (axis) {
    case InteractiveDoorAxisAlignment::XAxis: return t.right();
    case InteractiveDoorAxisAlignment::YAxis: return t.up();
    case InteractiveDoorAxisAlignment::ZAxis: break;
  }
  // The Z axis and any value outside the enum end up here.
  return t.forward();
}

}  // namespace

void InteractiveDoorInfo::describe(DescribeRecord<InteractiveDoorInfo>& d) {
  d.called("a door leaf")
      .field("Transform", &InteractiveDoorInfo::Transform)
      .field("Rotation", &InteractiveDoorInfo::Rotation)
      .field("Movement", &InteractiveDoorInfo::Movement);
}

void InteractiveDoor::describe(Describe<InteractiveDoor>& d) {
  using D = InteractiveDoor;
  d.field("_isClosed", &D::_isClosed)
      .field("_isTwoWay", &D::_isTwoWay)
      .field("_autoOpen", &D::_autoOpen)
      .field("_autoClose", &D::_autoClose)
      .field("_autoCloseDelay", &D::_autoCloseDelay, Range::atLeast(0))
      .field("_colliderLengthOpenScale", &D::_colliderLengthOpenScale, Range::above(0))
      .field("_offsetCollider", &D::_offsetCollider)
      .field("_contentsMount", &D::_contentsMount)
      .field("_localForwardAxis", &D::_localForwardAxis)
      .field("_requiredItems", &D::_requiredItems)
      .field("_openedHintText", &D::_openedHintText)
      .field("_closedHintText", &D::_closedHintText)
      .field("_cantActivateHintText", &D::_cantActivateHintText)
      .field("_doors", &D::_doors);
}

void InteractiveDoor::onStart() {
  InteractiveItem::onStart();
  if (_autoCloseDelay.x > _autoCloseDelay.y) {
    logs("InteractiveDoor ", gameObject().name(), ": _autoCloseDelay runs from the least delay to the most, not [",
         _autoCloseDelay.x, ", ", _autoCloseDelay.y, "]; it closes after ", _autoCloseDelay.y, " s");
    // Raising or lowering one end to match the other leaves a range of a single delay,
    // _autoCloseDelay.y.
    _autoCloseDelay.x = _autoCloseDelay.y;
  }
  const bool startsOpen = !_isClosed;
  const int axis = axisIndex();

  // The collider, and the doorway's plane through the door.
  _boxCollider.reset(dynamic_cast<BoxCollider*>(_collider.get()));
  if (BoxCollider* box = _boxCollider.get()) {
    _closedColliderSize = _openColliderSize = box->size();
    _closedColliderCenter = _openColliderCenter = box->center();
    setAxis(_openColliderSize, axis, _closedColliderSize[axis] * _colliderLengthOpenScale);
    // The centre for an opening from the front side; Activate recomputes it for the actual side. A
    // closed length of 2 with scale 1.5 opens to 3, shifting the centre by -1.5.
    setAxis(_openColliderCenter, axis, _closedColliderCenter[axis] - _openColliderSize[axis] * 0.5f);
    if (startsOpen) {
      box->setSize(_openColliderSize);
      if (_offsetCollider) box->setCenter(_openColliderCenter);
    }
  }
  _planeNormal = axisDirection(transform(), _localForwardAxis).normalized();
  // Chosen so that dot(normal, p) + distance is zero at the door's position, which makes
  // frontSideOf a signed distance test.
  _planeDistance = -dot(_planeNormal, transform().position());

  // The leaves' closed and open poses.
  for (InteractiveDoorInfo& leaf : _doors) {
    gs::Transform* t = leaf.Transform.get();
    if (!t) continue;
    leaf.ClosedRotation = t->localRotation();
    leaf.ClosedPosition = t->position();
    // Movement is given in the leaf's own directions and subtracted, so the leaf slides opposite
    // to it.
    leaf.OpenPosition = t->position() - t->transformDirection(leaf.Movement);
    if (startsOpen) {
      // The pose in the scene is taken as closed even for a door that starts open, so it is
      // recorded first and the leaf moved afterwards.
      t->setLocalRotation(leaf.ClosedRotation * Quat::euler(leaf.Rotation));
      t->setPosition(leaf.OpenPosition);
    }
  }
  setContentsEnabled(startsOpen);
  _coroutine = {};
}

// A point exactly on the plane counts as the back side.
bool InteractiveDoor::frontSideOf(Vec3 point) const { return dot(_planeNormal, point) + _planeDistance > 0; }

void InteractiveDoor::Activate(CharacterManager* characterManager) {
  if (!characterManager) return;
  startMotion(frontSideOf(characterManager->transform().position()), 0.0f);
}

void InteractiveDoor::triggerEnter(Collider& other) {
  // An open door is left alone here, so walking through the trigger cannot start it closing.
  if (!_autoOpen || !_isClosed || other.isTrigger()) return;
  // The door's own leaves sweep through its trigger as they move.
  if (other.transform().isChildOf(transform())) return;
  startMotion(frontSideOf(other.transform().position()), 0.0f);
}

void InteractiveDoor::startMotion(bool frontSide, float delay) {
  // This also cancels an auto-close still waiting out its delay, so the new request acts at once
  // instead.
  if (_coroutine) stopRoutine(_coroutine);
  _coroutine = startRoutine(Activate(frontSide, false, delay));
}

void InteractiveDoor::setContentsEnabled(bool enabled) {
  gs::Transform* mount = _contentsMount.get();
  if (!mount) return;
  for (Collider* c : mount->gameObject().getComponentsInChildren<Collider>(true)) c->setEnabled(enabled);
}

void InteractiveDoor::placeLeaf(InteractiveDoorInfo& leaf, const LeafPose& start, const LeafPose& onPath,
                                float from) const {
  gs::Transform* t = leaf.Transform.get();
  if (!t) return;
  // An uninterrupted motion follows its path directly; start is not used.
  if (from <= 0.0f) {
    t->setPosition(onPath.position);
    t->setLocalRotation(onPath.rotation);
    return;
  }
  // Blends from the pose at the cut to the path over the time left. An opening to 90 degrees cut
  // at 0.3 stands at 27; the closing path at 0.7 would be near 8, but ease is 0 there, so the leaf
  // does not jump. The test for 1 avoids dividing by zero.
  float ease = from < 1.0f ? clamp01((_normalizedTime - from) / (1.0f - from)) : 1.0f;
  t->setPosition(lerp(start.position, onPath.position, ease));
  t->setLocalRotation(slerp(start.rotation, onPath.rotation, ease));
}

Routine InteractiveDoor::Activate(bool frontSide, bool autoClosing, float delay) {
  // The wait comes before any state changes, so a routine stopped here leaves the door as it was.
  if (delay > 0) co_await wait_seconds(delay);

  const float duration = kMotionSeconds;
  // A motion cut short leaves its fraction; the new one starts where the old one stopped.
  if (_normalizedTime > 0) _normalizedTime = 1.0f - _normalizedTime;
  const float from = _normalizedTime;
  std::vector<LeafPose> start;
  for (const InteractiveDoorInfo& leaf : _doors)
    start.push_back(leaf.Transform ? LeafPose{leaf.Transform->localRotation(), leaf.Transform->position()} : LeafPose{});
  float time = duration * _normalizedTime;

  // Read after the wait and flipped at the start of the motion, so another activation midway
  // reverses the door.
  if (_isClosed) {
    // Open, the box collider reaching to the far side of the doorway.
    _isClosed = false;
    const int axis = axisIndex();
    const float halfOpen = _openColliderSize[axis] * 0.5f;
    // The box extends away from the side the opener stands on: with an open length of 3 the centre
    // shifts by -1.5 from the front and +1.5 from the back.
    setAxis(_openColliderCenter, axis, _closedColliderCenter[axis] + (frontSide ? -halfOpen : halfOpen));
    if (BoxCollider* box = _boxCollider.get()) {
      if (_offsetCollider) box->setCenter(_openColliderCenter);
      box->setSize(_openColliderSize);
    }
    // Only a two-way door swings the other way for someone at the back; the sliding part ignores
    // the side.
    const float side = frontSide || !_isTwoWay ? 1.0f : -1.0f;
    auto openPose = [&](const InteractiveDoorInfo& leaf, float fraction) {
      // The angles are scaled before becoming a rotation: 90 degrees at fraction 0.5 from the back
      // gives -45.
      return LeafPose{leaf.ClosedRotation * Quat::euler(leaf.Rotation * (fraction * side)),
                      lerp(leaf.ClosedPosition, leaf.OpenPosition, fraction)};
    };
    while (time <= duration) {
      _normalizedTime = time / duration;
      for (std::size_t i = 0; i < _doors.size(); ++i) placeLeaf(_doors[i], start[i], openPose(_doors[i], _normalizedTime), from);
      co_await next_frame();
      time += Time::deltaTime();
    }
    // The loop's last step usually falls short of 1, so the exact end pose is set here.
    for (InteractiveDoorInfo& leaf : _doors) placeLeaf(leaf, {}, openPose(leaf, 1.0f), 0.0f);
    setContentsEnabled(true);
    // Zero marks the motion as complete; any other value would make the next one start partway.
    _normalizedTime = 0;
    _coroutine = {};
    // With _isClosed now false, this routine takes the closing branch after its delay. Keeping its
    // handle lets startMotion cancel it.
    if (_autoClose) _coroutine = startRoutine(Activate(frontSide, false, Random::range(_autoCloseDelay.x, _autoCloseDelay.y)));
    co_return;
  }

  // Close, from wherever the leaves are.
  _isClosed = true;
  // The open rotation is read from the leaf because it depends on the side the door was opened
  // from.
  for (InteractiveDoorInfo& leaf : _doors)
    if (leaf.Transform) leaf.OpenRotation = leaf.Transform->localRotation();
  // Contents go off before the leaves move and come on only after a full opening, so they are
  // never enabled during a motion.
  setContentsEnabled(false);
  auto closePose = [](const InteractiveDoorInfo& leaf, float fraction) {
    return LeafPose{lerp(leaf.OpenRotation, leaf.ClosedRotation, fraction),
                    lerp(leaf.OpenPosition, leaf.ClosedPosition, fraction)};
  };
  while (time <= duration) {
    _normalizedTime = time / duration;
    for (std::size_t i = 0; i < _doors.size(); ++i) placeLeaf(_doors[i], start[i], closePose(_doors[i], _normalizedTime), from);
    co_await next_frame();
    time += Time::deltaTime();
  }
  for (InteractiveDoorInfo& leaf : _doors) placeLeaf(leaf, {}, {leaf.ClosedRotation, leaf.ClosedPosition}, 0.0f);
  // The box keeps its open shape until the leaves have fully closed.
  if (BoxCollider* box = _boxCollider.get()) {
    box->setSize(_closedColliderSize);
    box->setCenter(_closedColliderCenter);
  }
  _normalizedTime = 0;
  _coroutine = {};
}

GS_REGISTER_COMPONENT(InteractiveDoor)

}  // namespace gs
