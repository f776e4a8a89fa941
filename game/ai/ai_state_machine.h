// The generic AI agent: what the agent knows (its target and the visual and
// audio threats of the current physics step), which behaviour state is
// active, whether animation or navigation moves the body (root-motion
// reference counts), its ragdoll body parts, which animation layers are
// active and its patrol route. The zombie (ai_zombie_state_machine.h) is the
// game's one concrete agent.
//
// One frame of an agent:
//   physics steps   threats cleared, target distance refreshed, then the
//                   sensor's and target trigger's contacts refill them
//   frame update    the state switching protocol (only once the mission has
//                   started: GP_manager::isGameStarted)
//   animation       the animation-state links; then root motion into the
//                   navigation agent and the IK pass (look-at)
//
// Depends on: core, physics (colliders, rigid bodies), nav (NavMeshAgent),
// anim (Animator), game/audio (layered sources), ai/ai_state.h,
// ai/game_scene_manager.h, missions/gp_flags.h.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/description.h"
#include "engine/core/event.h"
#include "engine/core/transform.h"
#include "game/ai/ai_state.h"
#include "game/ai/ai_types.h"

namespace gs {

class Animator;
class NavMeshAgent;
class Rigidbody;
class SphereCollider;
class SoundPlayer;
class AudioCollection;
class ILayeredAudioSource;
class AIWaypointNetwork;
using AudioCollectionPtr = std::shared_ptr<AudioCollection>;

using OnAnimatotMoveEvent = Event<AIStateMachine*, Animator*>;
using OnAnimatotIKEvent = Event<AIStateMachine*, int, Animator*>;

class AIStateMachine : public Component {
  GS_COMPONENT(AIStateMachine, Component)

 public:
  static void describe(Describe<AIStateMachine>& d);

  // What the agent sensed in the current physics step.
  AITarget VisualThreat;
  AITarget AudioThreat;

  // Read-only views.
  bool isTargetReached() const { return _isTargetReached; }
  Animator* animator() const { return _animator.get(); }
  NavMeshAgent* navAgent() const { return _navAgent.get(); }
  AITargetType targetType() const { return _target.type(); }
  Vec3 targetPosition() const { return _target.position(); }
  const AITarget& target() const { return _target; }
  // Identity of the target's collider, -1 when it has none.
  int targetColliderID() const;
  bool useRootPosition() const { return _rootPositionRefCount > 0; }
  bool useRootRotation() const { return _rootRotationRefCount > 0; }
  int rootPositionRefCount() const { return _rootPositionRefCount; }
  int rootRotationRefCount() const { return _rootRotationRefCount; }
  // The navigation path is stale, missing or not complete.
  bool invalidPath() const;
  // The sensor sphere in world space; (0,0,0) and 0 without a sensor.
  Vec3 sensorPosition() const;
  float sensorRadius() const;
  bool inMeleeRange() const { return _inMeleeRange; }
  void setInMeleeRange(bool inRange) { _inMeleeRange = inRange; }
  AIState* currentState() const { return _currentState; }
  AIStateType currentStateType() const { return _currentStateType; }
  int currentWaypoint() const { return _currentWaypoint; }
  const std::vector<Ref<Rigidbody>>& bodyParts() const { return _bodyParts; }
  ILayeredAudioSource* layeredAudioSource() const { return _layeredAudioSource.get(); }
  SphereCollider* sensorTrigger() const { return _sensorTrigger.get(); }
  SphereCollider* targetTrigger() const { return _targetTrigger.get(); }
  AIWaypointNetwork* waypointNetwork() const { return _waypointNetwork.get(); }
  Transform* rootBone() const { return _rootBone.get(); }

  // Targets. The three forms place the target trigger on the target.
  void SetTarget(AITargetType t, Collider* c, Vec3 p, float d);
  void SetTarget(AITargetType t, Collider* c, Vec3 p, float d, float s);
  // Adopts a whole record, its time stamp included.
  void SetTarget(const AITarget& t);
  void ClearTarget();

  // Waypoints: the current (or first chosen) waypoint, optionally advancing
  // first; it becomes the target. Without a network, with an empty one or
  // at a removed waypoint the target stays as it was and (0,0,0) returns;
  // `found` tells which happened.
  Vec3 GetWaypointPosition(bool increment, bool* found = nullptr);
  void NextWaypoint();
  // Sets the navigation destination to the waypoint when there is one;
  // false (the agent stays where it is) when there is none.
  bool SetDestinationToWaypoint(bool increment);

  void SetStateOverride(AIStateType state);
  void NavAgentControl(bool positionUpdate, bool rotationUpdate);
  void AddRootMotionRequest(int rootPosition, int rootRotation);
  void SetLayerActive(const std::string& layerName, bool active);
  bool IsLayerActive(std::string_view layerName) const;

  bool PlayAudio(AudioCollectionPtr collection, int bank, int layer, bool looping = true);
  void StopAudio(int layer);
  void MuteAudio(bool mute);

  // Sensor reports, forwarded to the current state.
  virtual void OnTriggerEvent(AITriggerEventType type, Collider& other);
  // The damage entry of all weapons; the zombie gives it its meaning.
  virtual void TakeDamage(Vec3 position, Vec3 force, int damage, Rigidbody* bodyPart, int hitDirection) {}

  // Engine hooks.
  void onCreated() override;
  void onStart() override;
  void physicsStep() override;
  void frameUpdate() override;
  void triggerEnter(Collider& other) override;
  void triggerStay(Collider& other) override;
  void triggerLeave(Collider& other) override;
  void afterAnimationMove() override;
  void ikPass(int layerIndex) override;
  void onDestroyed() override;

  // Scene data.
  AIStateType _currentStateType = AIStateType::Idle;
  Ref<Transform> _rootBone;
  AIBoneAlignmentType _rootBoneAlignment = AIBoneAlignmentType::ZAxis;
  Ref<SphereCollider> _targetTrigger;
  Ref<SphereCollider> _sensorTrigger;
  Ref<AIWaypointNetwork> _waypointNetwork;
  bool _randomPatrol = false;
  int _currentWaypoint = -1;
  float _stoppingDistance = 1.0f;  // metres [> 0], radius of the target trigger
  OnAnimatotMoveEvent AnimatorMoveEvent;
  OnAnimatotIKEvent AnimatorIKEvent;

 protected:
  // The state switching protocol of one frame.
  void runStateSwitching();
  void placeTargetTrigger(Vec3 position, float radius);

  AIState* _currentState = nullptr;
  std::map<AIStateType, AIState*> _states;
  AITarget _target;
  int _rootPositionRefCount = 0;
  int _rootRotationRefCount = 0;
  bool _isTargetReached = false;
  std::vector<Ref<Rigidbody>> _bodyParts;
  int _aiBodyPartLayer = -1;
  // Layer name -> active. A zombie has a handful of layers and asks about
  // one several times a frame: a short list read in place costs less than a
  // hash map's buckets and nodes scattered over the heap.
  std::vector<std::pair<std::string, bool>> _animLayersActive;
  std::shared_ptr<ILayeredAudioSource> _layeredAudioSource;
  Ref<SoundPlayer> _audioSource;
  Ref<Animator> _animator;
  Ref<NavMeshAgent> _navAgent;
  Ref<Collider> _collider;
  Transform* _transform = nullptr;
  bool _inMeleeRange = false;
  bool _reportedNoWaypoints = false;
};

}  // namespace gs
