// AIZombieStateMachine: animation parameters, hunger, screams, the damage
// model, ragdoll and reanimation.
#include "game/ai/ai_zombie_state_machine.h"

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_system.h"
#include "game/ai/ai_sound_emitter.h"
#include "game/ai/game_scene_manager.h"
#include "game/progress/player_pref.h"
#include "game/audio/audio_collection.h"
#include "game/audio/audio_manager.h"
#include "game/audio/layered_audio_source.h"
#include "game/missions/gp_flags.h"

namespace gs {

// Drives a zombie's animator, hunger and screams, and carries it through damage, ragdoll and
// getting up again. frameUpdate runs the state switching and then hands the results to the
// animator. TakeDamage ends in a flinch, a fall or death; fallIntoRagdoll gives the bones to
// physics, and finishDamage starts Reanimate or announces death. Reanimate records the fallen
// pose, from which afterUpdates blends back to animation before entering Alerted. _boneControlType
// ties these steps together: it goes from Animated to Ragdoll to RagdollToAnim and back, and
// decides how a hit or a frame is handled.
GS_REGISTER_COMPONENT(AIZombieStateMachine)

namespace {
// Longer than this, an impulse throws the zombie over instead of making it flinch.
constexpr float kStrongHitForce = 1.0f;
constexpr int kBloodBurst = 60;
// A body that will not get up again sleeps as soon as it lies still. At
// Bullet's defaults (still for 2 s, turning under 1 rad/s) a corpse's
// twitching limbs kept the solver busy for most of the time it lies.
// Moving stays at Bullet's 0.8 m/s, which a falling body passes within a
// tenth of a second, so no corpse is left hanging in its fall.
constexpr RigidbodySleep kCorpseSleep{.linearSpeed = 0.8f, .angularSpeed = 3.0f, .stillSeconds = 0.3f};
}  // namespace

// The names are hashed once here, and the per-frame setters use the stored hashes. Each string has
// to match a parameter name in the animator for its setter to have an effect.
AIZombieStateMachine::AIZombieStateMachine()
    : _speedHash(stringToHash("Speed")),
      _seekingHash(stringToHash("Seeking")),
      _feedingHash(stringToHash("Feeding")),
      _attackHash(stringToHash("Attack")),
      _stateHash(stringToHash("State")),
      _crawlingHash(stringToHash("Crawling")),
      _lowerBodyDamageHash(stringToHash("Lower Body Damage")),
      _upperBodyDamageHash(stringToHash("Upper Body Damage")),
      _screamingHash(stringToHash("Screaming")),
      _screamHash(stringToHash("Scream")),
      _hitHash(stringToHash("Hit")),
      _hitTypeHash(stringToHash("HitType")),
      _reanimateFromBackHash(stringToHash("Reanimate From Back")),
      _reanimateFromFrontHash(stringToHash("Reanimate From Front")) {}

void AIZombieStateMachine::describe(Describe<AIZombieStateMachine>& d) {
  using Z = AIZombieStateMachine;
  // The strings are the names under which the fields and operations are registered.
  // _reanimationBlendTime must stay above zero because afterUpdates divides by it; the wait may be
  // zero.
  d.field("_fov", &Z::_fov)
      .field("_sight", &Z::_sight)
      .field("_hearing", &Z::_hearing)
      .field("_aggression", &Z::_aggression)
      .field("_health", &Z::_health, Range::atLeast(0))
      .field("_intelligence", &Z::_intelligence)
      .field("_satisfaction", &Z::_satisfaction)
      .field("_replenishRate", &Z::_replenishRate, Range::atLeast(0))
      .field("_depletionRate", &Z::_depletionRate, Range::atLeast(0))
      .field("_lowerBodyDamage", &Z::_lowerBodyDamage)
      .field("_upperBodyDamage", &Z::_upperBodyDamage)
      .field("_upperBodyThreshold", &Z::_upperBodyThreshold)
      .field("_limpThreshold", &Z::_limpThreshold)
      .field("_crawlThreshold", &Z::_crawlThreshold)
      .field("_predictionBase", &Z::_predictionBase)
      .field("_predictionIntelligenceScale", &Z::_predictionIntelligenceScale)
      .field("_screamChance", &Z::_screamChance)
      .field("_screamRadius", &Z::_screamRadius)
      .field("_screamPosition", &Z::_screamPosition)
      .field("_screamPrefab", &Z::_screamPrefab)
      .field("_reanimate", &Z::_reanimate)
      .field("_reanimationBlendTime", &Z::_reanimationBlendTime, Range::above(0))
      .field("_reanimationWaitTime", &Z::_reanimationWaitTime, Range::atLeast(0))
      .field("_headFeetHeightError", &Z::_headFeetHeightError)
      .field("_geometryLayers", &Z::_geometryLayers)
      .field("OnTakenDamage", &Z::OnTakenDamage)
      .field("OnRagdoll", &Z::OnRagdoll)
      .field("OnDeath", &Z::OnDeath)
      .field("_ragdollCollection", &Z::_ragdollCollection)
      .field("_crawling", &Z::_crawling)
      .op("StartPlayerTracking", &Z::StartPlayerTracking)
      .op("StopTrackingPlayer", &Z::StopTrackingPlayer)
      .op("DontReanimate", &Z::DontReanimate)
      .op("Scream", &Z::Scream);
}

void AIZombieStateMachine::onStart() {
  AIStateMachine::onStart();
  if (Animator* anim = _animator.get()) {
    _lowerBodyLayer = anim->GetLayerIndex("Lower Body");
    _upperBodyLayer = anim->GetLayerIndex("Upper Body");
  }
  if (Transform* root = _rootBone.get()) {
    // Hierarchy order: each bone before its children.
    std::vector<Transform*> pending{root};
    // A depth-first walk with an explicit stack. Pushing the children in reverse makes them pop in
    // their own order: a root with children A and B gives root, A, everything below A, then B.
    // afterUpdates relies on parents coming first, since setting a parent's world rotation moves
    // the bones below it.
    while (!pending.empty()) {
      Transform* t = pending.back();
      pending.pop_back();
      _bodyPartSnapShots.push_back(BodyPartSnapshot{t, t->position(), t->rotation()});
      const auto& children = t->children();
      for (auto it = children.rbegin(); it != children.rend(); ++it) pending.push_back(*it);
    }
  }
  UpdateAnimatorDamage();
}

void AIZombieStateMachine::UpdateAnimatorDamage() {
  Animator* anim = _animator.get();
  if (!anim) return;
  // Both bounds are strict. With a limp threshold of 30 and a crawl threshold of 90, damage of 31
  // to 89 limps, while 30 still walks normally and 90 no longer limps. Upper body damage also
  // stops showing once the lower body reaches the crawl threshold.
  bool limping = _limpThreshold < _lowerBodyDamage && _lowerBodyDamage < _crawlThreshold;
  bool upperHurt = _upperBodyThreshold < _upperBodyDamage && _lowerBodyDamage < _crawlThreshold;
  if (_lowerBodyLayer != -1) anim->SetLayerWeight(_lowerBodyLayer, limping ? 1.0f : 0.0f);
  if (_upperBodyLayer != -1) anim->SetLayerWeight(_upperBodyLayer, upperHurt ? 1.0f : 0.0f);
  anim->SetBool(_crawlingHash, isCrawling());
  anim->SetInteger(_lowerBodyDamageHash, _lowerBodyDamage);
  anim->SetInteger(_upperBodyDamageHash, _upperBodyDamage);
  SetLayerActive("Lower Body", limping);
  SetLayerActive("Upper Body", upperHurt);
}

void AIZombieStateMachine::frameUpdate() {
  if (!GP_manager::isGameStarted) return;
  // Switching runs before the animator is fed, so values set by a newly entered state reach the
  // animator in the same frame.
  runStateSwitching();

  float dt = Time::deltaTime();
  _playerTrackingTimer -= dt;

  if (Animator* anim = _animator.get()) {
    // Any override of zero or more replaces the speed shown by the animation, so 0 forces a
    // standing pose and a negative value turns the override off. Hunger below still uses _speed.
    anim->SetFloat(_speedHash, _speedOverride >= 0.0f ? _speedOverride : _speed);
    anim->SetBool(_feedingHash, _feeding);
    anim->SetInteger(_seekingHash, _seeking);
    anim->SetInteger(_attackHash, _attackType);
    anim->SetInteger(_stateHash, static_cast<int>(_currentStateType));
    _isScreaming = IsLayerActive("Cinematic") ? 0.0f : anim->GetFloat(_screamingHash);
    // An animated zombie far from every player is posed at half the rate
    // (it still moves at the full one); a ragdoll's bones, and those blending
    // back from it, are posed every frame.
    GameSceneManager* registry = GameSceneManager::instance();
    bool far = _boneControlType == AIBoneControlType::Animated && registry &&
               registry->DistanceToNearestPlayer(transform().position()) > kHalfRatePoseDistance;
    anim->setPoseInterval(far ? 2 : 1);
  }

  // A standing zombie does not get hungry; a fast one very quickly.
  _satisfaction = std::max(0.0f, _satisfaction - _depletionRate * dt / 100.0f * _speed * _speed * _speed);
}

void AIZombieStateMachine::StartPlayerTracking() {
  // A call while the timer still runs is ignored, so repeated calls cannot stretch one tracking
  // period. Intelligence 0.5 with a scale of 4 and a base of 1 gives 0.5 * 4 + 1 = 3 seconds.
  if (_playerTrackingTimer > 0.0f) return;
  _playerTrackingTimer = _intelligence * static_cast<float>(_predictionIntelligenceScale) +
                         static_cast<float>(_predictionBase);
}

void AIZombieStateMachine::StopTrackingPlayer() { _playerTrackingTimer = 0.0f; }

// A counter rather than a flag, so overlapping requests add up: after two calls with true, one
// with false still leaves 1 and keeps the zombie down. Every true needs its matching false.
void AIZombieStateMachine::DontReanimate(bool increment) { _dontReanimateOverride += increment ? 1 : -1; }

// Returns true when a scream is already under way or has just been started, and false when it
// cannot start. Without a sound prefab even the animation is refused.
bool AIZombieStateMachine::Scream() {
  if (_isScreaming > 0.1f) return true;
  Animator* anim = _animator.get();
  if (!anim || IsLayerActive("Cinematic") || !_screamPrefab) return false;

  anim->SetTrigger(_screamHash);
  Vec3 at = _screamPosition == AIScreamPosition::Entity ? transform().position() : AudioThreat.position();
  if (SceneObject* copy = _screamPrefab.instantiate(at, Quat::identity()))
    if (AISoundEmitter* emitter = copy->getComponent<AISoundEmitter>()) emitter->SetRadius(_screamRadius, false);
  return true;
}

// The caller must have checked _ragdollCollection, which is used here without a test. The stored
// end time lets callers hold back the next sound until this clip has finished. A fall uses bank 0
// and a hit on a lying body bank 1.
void AIZombieStateMachine::playRagdollSound(int bank, Vec3 position) {
  AudioClipPtr clip = _ragdollCollection->Item(bank);
  AudioManager* audio = AudioManager::instance();
  if (!clip || !audio) return;
  _nextRagdollSoundTime = Time::time() + clip->length();
  audio->PlayOneShotSound(_ragdollCollection->audioGroup(), clip, position, _ragdollCollection->volume(),
                          _ragdollCollection->spatialBlend(), _ragdollCollection->priority(), 0.0f);
}

// Picks the flinch animation: 1 to 3 for the head, 4 to 6 for the upper body, 0 for anything else.
// A hitDirection of -1 or 1 chooses the side outright, and 0 derives it from the angle between the
// hit and the forward axis. An angle of -15 gives 1 on the head but 5 on the upper body, whose
// middle zone reaches 20 degrees either way. bodyPart must not be null.
int AIZombieStateMachine::hitTypeFor(Vec3 position, Rigidbody* bodyPart, int hitDirection) const {
  float angle = 0.0f;
  if (hitDirection == 0) {
    Vec3 toHit = (position - transform().position()).normalized();
    angle = AIState::FindSignedAngle(toHit, transform().forward(), true);
  }
  const SceneObject& part = bodyPart->gameObject();
  if (part.compareTag("Head")) {
    if (hitDirection == -1 || angle < -10.0f) return 1;
    if (angle > 10.0f || hitDirection == 1) return 3;
    return 2;
  }
  if (part.compareTag("Upper Body")) {
    if (hitDirection == -1 || angle < -20.0f) return 4;
    if (angle > 20.0f || hitDirection == 1) return 6;
    return 5;
  }
  return 0;
}

namespace {

// The blood a hit throws stains what is behind the zombie within reach,
// else the ground under the wound. Only the picture changes: the casts
// touch nothing, and the stain's size comes from where it lands, not from
// the game's random numbers.
void stainBehind(World& world, Vec3 position, Vec3 force, int geometryLayers) {
  constexpr float kReach = 2.5f;  // metres the blood flies
  RenderSystem* render = world.findSystem<RenderSystem>();
  if (!render) return;
  RaycastHit hit;
  Vec3 flight = force.sqrMagnitude() > 1e-6f ? force.normalized() : Vec3{0, -1, 0};
  // The second cast runs only when the first lands nowhere. Without a usable force both point
  // straight down.
  bool landed = Physics::raycast(position, flight, hit, kReach, geometryLayers, QueryTriggerInteraction::Ignore) ||
                Physics::raycast(position, {0, -1, 0}, hit, kReach, geometryLayers, QueryTriggerInteraction::Ignore);
  if (!landed) return;
  // The sine gives a value from 0 to 1 that is the same for the same landing point, so the stain's
  // size runs from 0.45 to 0.9.
  float spread = std::fabs(std::sin(hit.point.x * 12.9898f + hit.point.z * 78.233f + hit.point.y * 37.719f));
  render->addStain(hit.point, hit.normal, 0.45f + 0.45f * spread);
}

}  // namespace

void AIZombieStateMachine::TakeDamage(Vec3 position, Vec3 force, int damage, Rigidbody* bodyPart, int hitDirection) {
  // Health on entry is kept because the code below lowers it, and the fall needs to know whether
  // the zombie was alive when the hit came.
  const int h0 = _health;
  const bool strong = force.magnitude() > kStrongHitForce;

  // Blood where the hit landed.
  if (GameSceneManager* registry = GameSceneManager::instance())
    if (ParticleSystem* blood = registry->bloodParticles()) {
      blood->transform().setPosition(position);
      blood->simulationSpace = SimulationSpace::World;
      blood->Emit(kBloodBurst);
    }
  stainBehind(world(), position, force, _geometryLayers.value);

  bool reanimate = _reanimate && _dontReanimateOverride <= 0;

  if (_boneControlType == AIBoneControlType::Ragdoll) {
    if (!bodyPart) return;
    if (Time::time() > _nextRagdollSoundTime && _ragdollCollection && _health > 0) playRagdollSound(1, position);
    if (strong) bodyPart->addForce(force, ForceMode::Impulse);
    const SceneObject& part = bodyPart->gameObject();
    if (part.compareTag("Head")) {
      _health = std::max(0, _health - 100);
      PlayerPref::HeadShoot += 1;
    } else if (part.compareTag("Upper Body") || part.compareTag("Lower Body")) {
      _health = std::max(0, _health - damage);
    }
    UpdateAnimatorDamage();
    OnTakenDamage.invoke(this);
    // Any hit on a body lying on the ground finishes it.
    _health = 0;
    finishDamage(h0);
    return;
  }

  // A strong force, a lower body hit or a head hit that uses up health each bring the zombie down.
  // A weak head hit at 150 health leaves 50 and may only make it flinch, while at 100 it leaves 0
  // and the zombie falls.
  bool fall = strong;
  if (bodyPart) {
    const SceneObject& part = bodyPart->gameObject();
    if (part.compareTag("Head")) {
      fall = fall || _health - 100 <= 0;
      _health = std::max(0, _health - 100);
    } else if (part.compareTag("Upper Body")) {
      _health = std::max(0, _health - damage);
      UpdateAnimatorDamage();
    } else if (part.compareTag("Lower Body")) {
      _health = std::max(0, _health - damage);
      UpdateAnimatorDamage();
      fall = true;
    }
  }
  OnTakenDamage.invoke(this);

  // A hit that empties health is never a flinch: a zombie left walking with
  // no health would die later without OnDeath, and its kill would never count.
  bool flinch = _boneControlType == AIBoneControlType::Animated && _lowerBodyDamage < _crawlThreshold && !fall &&
                !IsLayerActive("Cinematic") && _health > 0;
  if (flinch) {
    if (Animator* anim = _animator.get()) {
      anim->SetInteger(_hitTypeHash, bodyPart ? hitTypeFor(position, bodyPart, hitDirection) : 0);
      anim->SetTrigger(_hitHash);
    }
    return;
  }

  fallIntoRagdoll(position, force, bodyPart, strong, h0, reanimate);
  finishDamage(h0);
}

void AIZombieStateMachine::fallIntoRagdoll(Vec3 position, Vec3 force, Rigidbody* bodyPart, bool strong,
                                           int healthAtEntry, bool reanimate) {
  // The state gets its exit call before the pointer is cleared, so it can undo what it set up. Its
  // type goes back to None with it.
  if (_currentState) {
    _currentState->OnExitState();
    _currentState = nullptr;
    _currentStateType = AIStateType::None;
  }

  // The agent, animator and main collider are switched off before the bones are released, so that
  // they do not work against the physics that now moves the body.
  if (NavMeshAgent* agent = _navAgent.get()) agent->setEnabled(false);
  if (Animator* anim = _animator.get()) anim->setEnabled(false);
  if (Collider* c = _collider.get()) c->setEnabled(false);
  if (_layeredAudioSource) _layeredAudioSource->Mute(true);

  if (Time::time() > _nextRagdollSoundTime && healthAtEntry > 0 && _ragdollCollection) playRagdollSound(0, position);

  _inMeleeRange = false;
  for (const Ref<Rigidbody>& part : _bodyParts)
    if (Rigidbody* body = part.get()) body->setIsKinematic(false);

  // The impulse has to follow the loop above, because a kinematic body does not react to forces.
  if (strong && bodyPart) bodyPart->addForce(force, ForceMode::Impulse);

  _boneControlType = AIBoneControlType::Ragdoll;
  OnRagdoll.invoke(this);

  // Emptying health here sends finishDamage down the death branch: a strong hit that leaves 80
  // health still kills a zombie that may not get up.
  if (!reanimate) _health = 0;
}

void AIZombieStateMachine::finishDamage(int healthAtEntry) {
  // A pending get-up is cancelled first, because Reanimate does not look at health again after its
  // wait. A zombie that survives starts the full wait anew.
  if (_reanimationRoutine) {
    stopRoutine(_reanimationRoutine);
    _reanimationRoutine = {};
  }
  if (_health > 0) {
    // Reanimate ends at once unless the bones are already in Ragdoll mode, so this has to come
    // after fallIntoRagdoll.
    _reanimationRoutine = startRoutine(Reanimate());
  } else if (!_deathAnnounced) {
    // The flag makes death a single event: later hits on the corpse still reach this method but do
    // not invoke OnDeath again.
    _deathAnnounced = true;
    for (const Ref<Rigidbody>& part : _bodyParts)
      if (Rigidbody* body = part.get()) body->setSleepSettings(kCorpseSleep);
    OnDeath.invoke(this);
    setEnabled(false);
  }
}

Routine AIZombieStateMachine::Reanimate() {
  if (_boneControlType != AIBoneControlType::Ragdoll || !_animator) co_return;
  co_await wait_seconds(_reanimationWaitTime);

  _ragdollEndTime = Time::time();
  for (const Ref<Rigidbody>& part : _bodyParts)
    if (Rigidbody* body = part.get()) body->setIsKinematic(true);
  _boneControlType = AIBoneControlType::RagdollToAnim;

  // The pose is recorded while the animator is still off. Once it is enabled below it writes the
  // bones itself, and the fallen pose would be lost.
  for (BodyPartSnapshot& snap : _bodyPartSnapShots) {
    snap.position = snap.transform->position();
    snap.rotation = snap.transform->rotation();
  }

  Animator* anim = _animator.get();
  if (!anim) co_return;
  Transform* head = anim->GetBoneTransform(HumanBodyBones::Head);
  Transform* leftFoot = anim->GetBoneTransform(HumanBodyBones::LeftFoot);
  Transform* rightFoot = anim->GetBoneTransform(HumanBodyBones::RightFoot);
  if (head) _ragdollHeadPosition = head->position();
  if (leftFoot && rightFoot) _ragdollFeetPosition = (leftFoot->position() + rightFoot->position()) * 0.5f;
  if (Transform* hips = _rootBone.get()) _ragdollHipPosition = hips->position();

  anim->setEnabled(true);

  if (Transform* hips = _rootBone.get()) {
    // The sign of the chosen hip axis' height tells which way the body lies: an axis pointing up,
    // say 0.9, selects the get-up from the back, and -0.9 the one from the front. ZAxis is handled
    // by the default case.
    float side = 0.0f;
    switch (_rootBoneAlignment) {
      case AIBoneAlignmentType::XAxis: side = hips->right().y; break;
      case AIBoneAlignmentType::YAxis: side = hips->up().y; break;
      case AIBoneAlignmentType::XAxisInverted: side = -hips->right().y; break;
      case AIBoneAlignmentType::YAxisInverted: side = -hips->up().y; break;
      case AIBoneAlignmentType::ZAxisInverted: side = -hips->forward().y; break;
      default: side = hips->forward().y; break;
    }
    anim->SetTrigger(side >= 0.0f ? _reanimateFromBackHash : _reanimateFromFrontHash);
  }
}

// Puts the agent where the ragdoll lay, on the ground, facing the way the
// body lay, so the get-up animation starts from the fallen pose.
void AIZombieStateMachine::placeOnRagdollHips() {
  Transform* hips = _rootBone.get();
  Transform& self = transform();
  // Shifts the root by the gap between the fallen hips and the animated ones. With the root at x
  // 4, the animated hips at 4.5 and the fallen hips at 6, the root goes to 5.5, which brings the
  // hips to 6.
  Vec3 p = self.position() + (_ragdollHipPosition - (hips ? hips->position() : _ragdollHipPosition));

  std::vector<RaycastHit> hits = Physics::raycastAll(p + Vec3::up() * 3.0f, Vec3::down(), kInfinity,
                                                     _geometryLayers.value, QueryTriggerInteraction::Ignore);
  // The highest hit wins, and the zombie's own colliders are skipped so that it is not placed on
  // top of itself. The cast starts 3 m up, so ground slightly above the hips is found as well.
  float ground = kLowestFloat;
  for (const RaycastHit& hit : hits) {
    Transform* t = hit.collider ? &hit.collider->transform() : nullptr;
    if (t && (t == &self || t->isChildOf(self))) continue;
    ground = std::max(ground, hit.point.y);
  }
  // No ground below: keep the height the body lies at.
  if (ground == kLowestFloat) ground = p.y;

  NavMeshAgent* agent = _navAgent.get();
  Vec3 offset{0.0f, agent ? agent->baseOffset() : 0.0f, 0.0f};
  NavMeshHit navHit;
  Vec3 onGround{p.x, ground, p.z};
  // The navigation mesh point is preferred, because the agent is enabled again at this position
  // once the blend ends. If there is none within 3 m, the ray's ground height is used.
  if (NavMesh::samplePosition(onGround + Vec3::up(), navHit, 3.0f, NavMesh::kAllAreas))
    self.setPosition(navHit.position + offset);
  else
    self.setPosition(onGround + offset);

  Animator* anim = _animator.get();
  Transform* head = anim ? anim->GetBoneTransform(HumanBodyBones::Head) : nullptr;
  Transform* leftFoot = anim ? anim->GetBoneTransform(HumanBodyBones::LeftFoot) : nullptr;
  Transform* rightFoot = anim ? anim->GetBoneTransform(HumanBodyBones::RightFoot) : nullptr;
  if (!head || !leftFoot || !rightFoot) return;
  // Compares the feet-to-head direction of the current pose with the one recorded from the
  // ragdoll, both flattened to the ground, and turns the root by the difference.
  Vec3 a = head->position() - (leftFoot->position() + rightFoot->position()) * 0.5f;
  Vec3 b = _ragdollHeadPosition - _ragdollFeetPosition;
  a.y = 0.0f;
  b.y = 0.0f;
  a = a.normalized();
  b = b.normalized();
  self.setRotation(self.rotation() * Quat::fromToRotation(a, b));
}

void AIZombieStateMachine::afterUpdates() {
  if (_boneControlType != AIBoneControlType::RagdollToAnim) return;
  float now = Time::time();
  // For the length of the animator transition the root is placed anew each frame, since the hips
  // of the get-up pose can shift while it fades in.
  if (now <= _ragdollEndTime + _mecanimTransitionTime) placeOnRagdollHips();

  // With the ragdoll ending at 10 s, a transition of 0.1 s and a blend time of 1.5 s, the blend is
  // 0 until 10.1, 0.5 at 10.85 and 1 from 11.6 on.
  float blend = clamp01((now - _ragdollEndTime - _mecanimTransitionTime) / _reanimationBlendTime);
  for (const BodyPartSnapshot& snap : _bodyPartSnapShots) {
    Transform* t = snap.transform;
    // Only the root bone has its position blended; the others follow their parents and need just
    // their rotation.
    if (t == _rootBone.get()) t->setPosition(lerp(snap.position, t->position(), blend));
    t->setRotation(slerp(snap.rotation, t->rotation(), blend));
  }

  if (blend < 1.0f) return;
  _boneControlType = AIBoneControlType::Animated;
  if (NavMeshAgent* agent = _navAgent.get()) agent->setEnabled(true);
  if (Collider* c = _collider.get()) c->setEnabled(true);
  // The fall muted its voice; standing up, it is heard again (a loop it
  // asks for again would otherwise stay silent for good).
  if (_layeredAudioSource) _layeredAudioSource->Mute(false);
  // The fall cleared the current state, so Alerted is entered directly here. If the zombie has no
  // such state, nothing is entered.
  auto alerted = _states.find(AIStateType::Alerted);
  if (alerted != _states.end()) {
    if (_currentState) _currentState->OnExitState();
    alerted->second->OnEnterState();
    _currentStateType = AIStateType::Alerted;
    _currentState = alerted->second;
  }
}

}  // namespace gs
