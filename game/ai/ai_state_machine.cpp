// The generic AI agent: registration, the state table, the state switching
// protocol, targets and the target trigger, waypoints, root-motion counts,
// layer activity and layered audio.
#include "game/ai/ai_state_machine.h"

#include <algorithm>

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/sound/sound_player.h"
#include "game/ai/ai_sensor.h"
#include "game/ai/ai_state_machine_link.h"
#include "game/ai/ai_waypoint_network.h"
#include "game/ai/game_scene_manager.h"
#include "game/audio/audio_manager.h"
#include "game/missions/gp_flags.h"

namespace gs {

// Runs an agent as a table of states with one current: each frame its OnUpdate names the state to
// be in next, and runStateSwitching makes the exit and enter calls. Each physics step clears the
// threats and the reached flag, which sensor reports and trigger contacts then renew. Setting a
// target also moves the target trigger, and touching or leaving that trigger tells the current
// state about arrival. onCreated has to run before onStart, since it caches the parts and
// registers the agent's identities.
GS_REGISTER_COMPONENT(AIStateMachine)

void AIStateMachine::describe(Describe<AIStateMachine>& d) {
  // The scene's value of _currentStateType picks the state onStart enters. _stoppingDistance must
  // be above zero because it becomes the radius of the target trigger.
  d.field("_currentStateType", &AIStateMachine::_currentStateType)
      .field("_rootBone", &AIStateMachine::_rootBone)
      .field("_rootBoneAlignment", &AIStateMachine::_rootBoneAlignment)
      .field("_targetTrigger", &AIStateMachine::_targetTrigger)
      .field("_sensorTrigger", &AIStateMachine::_sensorTrigger)
      .field("_waypointNetwork", &AIStateMachine::_waypointNetwork)
      .field("_randomPatrol", &AIStateMachine::_randomPatrol)
      .field("_currentWaypoint", &AIStateMachine::_currentWaypoint)
      .field("_stoppingDistance", &AIStateMachine::_stoppingDistance, Range::above(0))
      .field("AnimatorMoveEvent", &AIStateMachine::AnimatorMoveEvent)
      .field("AnimatorIKEvent", &AIStateMachine::AnimatorIKEvent)
      .op("NextWaypoint", &AIStateMachine::NextWaypoint)
      .op("ClearTarget", &AIStateMachine::ClearTarget)
      .op("MuteAudio", &AIStateMachine::MuteAudio);
}

// Returns -1 when the target has no collider, as with waypoints, which are set with a null one.
int AIStateMachine::targetColliderID() const {
  Collider* c = _target.collider();
  return c ? c->id() : -1;
}

// A missing agent counts as an invalid path, and so does a path that does not reach all the way,
// since only PathComplete passes.
bool AIStateMachine::invalidPath() const {
  NavMeshAgent* agent = _navAgent.get();
  if (!agent) return true;
  return agent->isPathStale() || !agent->hasPath() || agent->pathStatus() != NavMeshPathStatus::PathComplete;
}

Vec3 AIStateMachine::sensorPosition() const {
  Vec3 p;
  float r = 0;
  AIState::ConvertSphereColliderToWorldSpace(_sensorTrigger.get(), p, r);
  return p;
}

// The local radius is multiplied by the largest scale component: 10 under a scale of (1, 2, 1)
// gives 20. Without a sensor the result is 0.
float AIStateMachine::sensorRadius() const {
  Vec3 p;
  float r = 0;
  AIState::ConvertSphereColliderToWorldSpace(_sensorTrigger.get(), p, r);
  return r;
}

// Set-up at creation: cache the parts, register every identity the world
// may report for this agent, and give it its layered sound.
void AIStateMachine::onCreated() {
  SceneObject& self = gameObject();
  _transform = &transform();
  _animator.reset(self.getComponent<Animator>());
  _navAgent.reset(self.getComponent<NavMeshAgent>());
  _collider.reset(self.getComponent<Collider>());
  _audioSource.reset(self.getComponent<SoundPlayer>());
  _aiBodyPartLayer = world().settings().layerNamed("AI Body Part");

  // Registering by id lets code that is handed only a collider find its agent, as strikingAgent
  // does for the melee zone. The sensor is registered too, so such code has to tell it apart from
  // the body.
  GameSceneManager* registry = GameSceneManager::instance();
  if (registry) {
    if (Collider* c = _collider.get()) registry->RegisterAIStateMachine(c->id(), this);
    if (SphereCollider* s = _sensorTrigger.get()) registry->RegisterAIStateMachine(s->id(), this);
  }

  if (Transform* root = _rootBone.get()) {
    for (Rigidbody* body : root->gameObject().getComponentsInChildren<Rigidbody>(true)) {
      if (body->gameObject().layer() != _aiBodyPartLayer) continue;
      _bodyParts.emplace_back(body);
      if (registry) registry->RegisterAIStateMachine(body->id(), this);
    }
  }

  AudioManager* audio = AudioManager::instance();
  // The source gets one audio layer per animator layer, which is why SetLayerActive can use an
  // animator layer index to stop a sound.
  if (_animator && _audioSource && audio)
    _layeredAudioSource = audio->RegisterLayeredAudioSource(_audioSource.get(), _animator->layerCount());
}

// Set-up when first enabled: sensor parent, state table, initial state,
// animation-state links.
void AIStateMachine::onStart() {
  if (SphereCollider* s = _sensorTrigger.get()) {
    if (AISensor* sensor = s->gameObject().getComponent<AISensor>()) sensor->setParentStateMachine(this);
    // Other zombies' spheres, limbs and bodies fill the sphere in a crowd;
    // the physics leaves them out instead of reporting them to be ignored.
    s->setTriggerReportTags(AISensedTags());
  }

  for (AIState* state : gameObject().getComponents<AIState>()) {
    AIStateType type = state->GetStateType();
    // The first state of a type wins. A second one is left out of the table and is never given its
    // owner.
    if (_states.contains(type)) continue;
    _states.emplace(type, state);
    state->SetStateMachine(this);
  }

  // There is no Idle fallback here. If no state has the initial type, _currentState stays null and
  // the agent does not update until SetStateOverride supplies one.
  auto it = _states.find(_currentStateType);
  if (it != _states.end()) {
    _currentState = it->second;
    _currentState->OnEnterState();
  } else {
    _currentState = nullptr;
  }

  if (Animator* anim = _animator.get())
    for (AIStateMachineLink* link : anim->GetBehaviours<AIStateMachineLink>()) link->setStateMachine(this);
}

void AIStateMachine::physicsStep() {
  // Threats last for one physics step, so one that is no longer reported disappears by itself.
  VisualThreat.Clear();
  AudioThreat.Clear();
  if (_target.type() != AITargetType::None)
    _target.setDistance(distance(_transform->position(), _target.position()));
  // Dropped every step and set again by triggerStay while the contact lasts.
  _isTargetReached = false;
}

void AIStateMachine::frameUpdate() { runStateSwitching(); }

void AIStateMachine::runStateSwitching() {
  // Until the game has started the current state is not updated, although onStart has already
  // entered it.
  if (!GP_manager::isGameStarted || !_currentState) return;

  AIStateType next = _currentState->OnUpdate();
  if (next == _currentStateType) return;

  AIState* newState = nullptr;
  auto it = _states.find(next);
  // Say type X is missing: Idle is entered, but _currentStateType becomes X. If Idle then returns
  // Idle on the next frame, that differs from X, so Idle exits and enters once more and the two
  // agree. With no Idle either, the old state keeps running without exit or enter calls.
  if (it == _states.end()) it = _states.find(AIStateType::Idle);
  if (it != _states.end()) newState = it->second;
  if (newState) {
    _currentState->OnExitState();
    // During this call _currentState and _currentStateType still name the old state, whereas
    // SetStateOverride changes both before entering.
    newState->OnEnterState();
    _currentState = newState;
  }
  // Also with the Idle fallback: the next frame's comparison switches again.
  _currentStateType = next;
}

// Switches at once instead of at the next frame. Asking for the current type does not enter it
// again, and a type missing from the table is ignored, with no Idle fallback.
void AIStateMachine::SetStateOverride(AIStateType state) {
  if (state == _currentStateType) return;
  auto it = _states.find(state);
  if (it == _states.end()) return;
  if (_currentState) _currentState->OnExitState();
  _currentState = it->second;
  _currentStateType = state;
  _currentState->OnEnterState();
}

void AIStateMachine::placeTargetTrigger(Vec3 position, float radius) {
  SphereCollider* trigger = _targetTrigger.get();
  if (!trigger) return;
  // Resizing or re-enabling rebuilds the trigger in the physics world (its
  // contacts with it): only when it changes, not at every adoption.
  if (trigger->radius() != radius) trigger->setRadius(radius);
  trigger->transform().setPosition(position);
  // Enabled last, so a trigger that ClearTarget switched off comes back already at its new size
  // and place.
  if (!trigger->enabled()) trigger->setEnabled(true);
}

void AIStateMachine::SetTarget(AITargetType t, Collider* c, Vec3 p, float d) {
  _target.Set(t, c, p, d);
  placeTargetTrigger(p, _stoppingDistance);
}

// The given radius s replaces the stopping distance for this target only; the other overloads go
// back to _stoppingDistance.
void AIStateMachine::SetTarget(AITargetType t, Collider* c, Vec3 p, float d, float s) {
  _target.Set(t, c, p, d);
  placeTargetTrigger(p, s);
}

void AIStateMachine::SetTarget(const AITarget& t) {
  _target = t;
  placeTargetTrigger(t.position(), _stoppingDistance);
}

void AIStateMachine::ClearTarget() {
  _target.Clear();
  // Switching the trigger off keeps the old destination from reporting an arrival while there is
  // no target.
  if (SphereCollider* trigger = _targetTrigger.get()) trigger->setEnabled(false);
}

// Not a plain getter: the waypoint it finds also becomes the agent's target. Check found rather
// than the position, because (0,0,0) is both the failure value and a possible waypoint.
Vec3 AIStateMachine::GetWaypointPosition(bool increment, bool* found) {
  if (found) *found = false;
  AIWaypointNetwork* network = _waypointNetwork.get();
  int count = network ? static_cast<int>(network->Waypoints.size()) : 0;
  if (count == 0) {
    // A route the scene forgot: stand and search rather than walk to the origin.
    if (!_reportedNoWaypoints)
      logs("AI: ", gameObject().name(), " has no waypoints to patrol; it stays where it is");
    _reportedNoWaypoints = true;
    return Vec3{};
  }

  // -1 means no waypoint has been chosen yet. The first call picks the start and ignores
  // increment, so the first point of the route is not skipped.
  if (_currentWaypoint == -1) {
    _currentWaypoint = _randomPatrol ? Random::range(0, count) : 0;
  } else if (increment) {
    NextWaypoint();
  }
  // Catches an index from the scene that does not fit the network: 7 with four waypoints becomes
  // 0.
  if (_currentWaypoint < 0 || _currentWaypoint >= count) _currentWaypoint = 0;

  Transform* waypoint = network->Waypoints[_currentWaypoint].get();
  // An unset entry leaves the target as it was, though the index may already have moved on.
  if (!waypoint) return Vec3{};

  Vec3 position = waypoint->position();
  SetTarget(AITargetType::Waypoint, nullptr, position, distance(_transform->position(), position));
  if (found) *found = true;
  return position;
}

void AIStateMachine::NextWaypoint() {
  AIWaypointNetwork* network = _waypointNetwork.get();
  int count = network ? static_cast<int>(network->Waypoints.size()) : 0;
  if (count == 0) return;
  // The count check is needed because the loop draws until the index differs from the old one,
  // which could never happen from index 0 with a single waypoint.
  if (_randomPatrol && count > 1) {
    int old = _currentWaypoint;
    do {
      _currentWaypoint = Random::range(0, count);
    } while (_currentWaypoint == old);
  } else {
    // With four waypoints the order runs 2, 3, 0, and from -1 it begins at 0.
    _currentWaypoint = _currentWaypoint + 1 >= count ? 0 : _currentWaypoint + 1;
  }
}

bool AIStateMachine::SetDestinationToWaypoint(bool increment) {
  bool found = false;
  Vec3 p = GetWaypointPosition(increment, &found);
  // When no waypoint is found the navigation agent keeps the destination it had.
  if (found)
    if (NavMeshAgent* agent = _navAgent.get()) agent->setDestination(p);
  return found;
}

void AIStateMachine::NavAgentControl(bool positionUpdate, bool rotationUpdate) {
  if (NavMeshAgent* agent = _navAgent.get()) {
    agent->setUpdatePosition(positionUpdate);
    agent->setUpdateRotation(rotationUpdate);
  }
}

// These are counters, not flags, so requests may overlap but each must be taken back with the
// opposite sign. Two requests of +1 make 2, and one -1 still leaves 1.
void AIStateMachine::AddRootMotionRequest(int rootPosition, int rootRotation) {
  _rootPositionRefCount += rootPosition;
  _rootRotationRefCount += rootRotation;
}

void AIStateMachine::SetLayerActive(const std::string& layerName, bool active) {
  auto it = std::find_if(_animLayersActive.begin(), _animLayersActive.end(),
                         [&](const auto& entry) { return entry.first == layerName; });
  if (it != _animLayersActive.end()) it->second = active;
  else _animLayersActive.emplace_back(layerName, active);
  // A layer that goes inactive also loses its sound, so a looping clip does not outlast its
  // animation.
  if (!active && _layeredAudioSource && _animator)
    _layeredAudioSource->Stop(_animator->GetLayerIndex(layerName));
}

bool AIStateMachine::IsLayerActive(std::string_view layerName) const {
  for (const auto& [name, active] : _animLayersActive)
    if (name == layerName) return active;
  // A layer that was never reported counts as inactive.
  return false;
}

// False when the agent has no layered source; otherwise the source's own answer is passed on.
bool AIStateMachine::PlayAudio(AudioCollectionPtr collection, int bank, int layer, bool looping) {
  if (!_layeredAudioSource) return false;
  return _layeredAudioSource->Play(std::move(collection), bank, layer, looping);
}

void AIStateMachine::StopAudio(int layer) {
  if (_layeredAudioSource) _layeredAudioSource->Stop(layer);
}

void AIStateMachine::MuteAudio(bool mute) {
  if (_layeredAudioSource) _layeredAudioSource->Mute(mute);
}

void AIStateMachine::OnTriggerEvent(AITriggerEventType type, Collider& other) {
  if (_currentState) _currentState->OnTriggerEvent(type, other);
}

// Only the agent's own colliders inside its target trigger count; sensor
// reports reach the agent through its AISensor.
void AIStateMachine::triggerEnter(Collider& other) {
  if (!_targetTrigger || &other != _targetTrigger.get()) return;
  _isTargetReached = true;
  if (_currentState) _currentState->OnDestinationReached(true);
}

// Renews the flag that physicsStep clears but does not call the state, which hears of arrival
// once, on entering.
void AIStateMachine::triggerStay(Collider& other) {
  if (!_targetTrigger || &other != _targetTrigger.get()) return;
  _isTargetReached = true;
}

void AIStateMachine::triggerLeave(Collider& other) {
  if (!_targetTrigger || &other != _targetTrigger.get()) return;
  _isTargetReached = false;
  if (_currentState) _currentState->OnDestinationReached(false);
}

void AIStateMachine::afterAnimationMove() {
  // The state applies root motion first, so listeners to the event see the agent after it.
  if (_currentState) _currentState->OnAnimatorUpdated();
  AnimatorMoveEvent.invoke(this, _animator.get());
}

void AIStateMachine::ikPass(int layerIndex) {
  if (_currentState) _currentState->OnAnimatorIKUpdated();
  AnimatorIKEvent.invoke(this, layerIndex, _animator.get());
}

void AIStateMachine::onDestroyed() {
  AudioManager* audio = AudioManager::instance();
  // Unregistered before the pointer is released, because the manager needs it to find the entry.
  // The manager itself may already be gone.
  if (_layeredAudioSource && audio) audio->UnregisterLayeredAudioSource(_layeredAudioSource.get());
  _layeredAudioSource.reset();
}

}  // namespace gs
