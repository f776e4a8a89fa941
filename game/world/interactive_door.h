// InteractiveDoor: an interactive item of one or more door leaves that turn
// and slide between their closed and open poses over 1.5 seconds, opening
// away from whoever opens them. It can open by itself when something walks
// into its trigger and close again after a random delay, widens its own box
// collider while open (so it covers the swung leaves), and switches the
// colliders of a contents mount (the inside of a cupboard) on only while
// open.
//
// A door runs at most one motion at a time. A new request stops the running
// one and carries on from where it was: the new motion eases from the pose
// the leaves were left in onto its usual path, and every motion ends with
// the leaves exactly at their full pose. The door counts as closed from the
// moment it starts closing, so walking into its trigger then reopens it.
// Only bodies open a door: triggers (a zombie's senses, a sound) and the
// door's own leaves do not.
//
// Scene data (on the object with the door's box collider, a trigger):
//   {"type": "InteractiveDoor", "_autoOpen": true, "_autoClose": true,
//    "_autoCloseDelay": [4, 7], "_colliderLengthOpenScale": 2, "_localForwardAxis": 2,
//    "_contentsMount": "<Transform>", "_doors": [{"Transform": "<leaf>",
//    "Rotation": [0, 100, 0], "Movement": [0, 0, 0]}]}
//
// Depends on: core (routines, random), physics/collider.h, world/interactive_item.h.
#pragma once

#include <string>
#include <vector>

#include "engine/core/record_fields.h"
#include "game/world/interactive_item.h"

namespace gs {

class BoxCollider;

// The door's local axis that points through the doorway.
enum class InteractiveDoorAxisAlignment : int { XAxis = 0, YAxis = 1, ZAxis = 2 };

// One door leaf: what it does when fully open, relative to its closed pose.
struct InteractiveDoorInfo {
  Ref<gs::Transform> Transform;  // the leaf
  Vec3 Rotation;                 // degrees of turn when fully open
  Vec3 Movement;                 // local offset when fully open

  // Worked out when the door starts.
  Quat ClosedRotation;  // local
  Quat OpenRotation;    // local, where the last close began
  Vec3 OpenPosition;    // world
  Vec3 ClosedPosition;  // world

  static void describe(DescribeRecord<InteractiveDoorInfo>& d);
};
template <>
struct FieldCodec<InteractiveDoorInfo> : RecordCodec<InteractiveDoorInfo> {};

class InteractiveDoor : public InteractiveItem {
  GS_COMPONENT(InteractiveDoor, InteractiveItem)

 public:
  static void describe(Describe<InteractiveDoor>& d);
  static constexpr float kMotionSeconds = 1.5f;

  bool _isClosed = true;
  bool _isTwoWay = true;   // swings away from the opener on either side; one-way always swings forward
  bool _autoOpen = false;  // opens when a body walks into its trigger
  bool _autoClose = false;
  Vec2 _autoCloseDelay{5, 5};            // seconds before an automatic close, least and most [0 <= x <= y]
  float _colliderLengthOpenScale = 3.0f; // how much longer the box is through the doorway while open [> 0]
  bool _offsetCollider = true;           // the open box also moves to the far side of the doorway
  Ref<gs::Transform> _contentsMount;     // colliders below it work only while open; may be empty
  InteractiveDoorAxisAlignment _localForwardAxis = InteractiveDoorAxisAlignment::ZAxis;
  std::vector<std::string> _requiredItems;
  std::string _openedHintText = "Door: Press 'Use' to close";
  std::string _closedHintText = "Door: Press 'Use' to open";
  std::string _cantActivateHintText = "Door: It's Locked";
  std::vector<InteractiveDoorInfo> _doors;

  // Nothing the player carries is checked, so no door is ever locked.
  bool HaveRequiredInvItems() const { return true; }
  std::string GetText() override { return _isClosed ? _closedHintText : _openedHintText; }
  // The use action: opens away from the character, or closes.
  void Activate(CharacterManager* characterManager) override;
  // The door's motion: after `delay` seconds, opens when closed (away from
  // the front side when frontSide) or closes when open. autoClosing is not used.
  Routine Activate(bool frontSide, bool autoClosing, float delay);

  // Fraction of the running motion done; 0 when none runs.
  float normalizedTime() const { return _normalizedTime; }
  bool moving() const { return static_cast<bool>(_coroutine); }
  // The side of the doorway a point is on: true on the side the axis points to.
  bool frontSideOf(Vec3 point) const;

  void onStart() override;
  void triggerEnter(Collider& other) override;

 private:
  struct LeafPose {
    Quat rotation;
    Vec3 position;
  };
  void startMotion(bool frontSide, float delay);
  void setContentsEnabled(bool enabled);
  int axisIndex() const { return static_cast<int>(_localForwardAxis); }
  // Where a leaf stands at a fraction of the motion: on the usual path,
  // eased in from `start` when the motion took over at `from` > 0.
  void placeLeaf(InteractiveDoorInfo& leaf, const LeafPose& start, const LeafPose& onPath, float from) const;

  RoutineHandle _coroutine;
  Vec3 _closedColliderSize, _closedColliderCenter, _openColliderSize, _openColliderCenter;
  Ref<BoxCollider> _boxCollider;
  Vec3 _planeNormal;
  float _planeDistance = 0.0f;
  float _normalizedTime = 0.0f;
};

}  // namespace gs
