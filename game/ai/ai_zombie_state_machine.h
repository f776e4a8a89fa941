// The zombie: an AI agent with senses and temperament, hunger, the
// parameters it feeds its animation controller each frame, its damage model
// and its three body modes — animated, ragdoll, and the blend back to
// animation when it stands up again (reanimation).
//
// Body modes: Animated -> (strong hit, leg hit, head shot) -> Ragdoll ->
// (wait) -> RagdollToAnim -> (blend done) -> Animated in Alerted. A hit that
// leaves no health is its death: OnDeath once, the body stays a ragdoll and
// the component is disabled.
//
// Depends on: ai/ai_state_machine.h, anim (Animator), physics (rigid bodies,
// ray casts), nav (SamplePosition), game/audio, progress (head-shot counter).
#pragma once

#include <vector>

#include "engine/core/event.h"
#include "engine/core/field_codec.h"
#include "engine/core/hash.h"
#include "engine/core/routine.h"
#include "engine/core/scene_loader.h"
#include "game/ai/ai_state_machine.h"

namespace gs {

enum class AIBoneControlType : int { Animated = 0, Ragdoll = 1, RagdollToAnim = 2 };
enum class AIScreamPosition : int { Entity = 0, Player = 1 };

// The pose of one bone when the ragdoll ended.
struct BodyPartSnapshot {
  Transform* transform = nullptr;
  Vec3 position;
  Quat rotation;
};

class AIZombieStateMachine;
using ZombieGenericEvent = Event<AIZombieStateMachine*>;

class AIZombieStateMachine : public AIStateMachine {
  GS_COMPONENT(AIZombieStateMachine, AIStateMachine)

 public:
  AIZombieStateMachine();
  static void describe(Describe<AIZombieStateMachine>& d);

  // Properties.
  float fov() const { return _fov; }
  float sight() const { return _sight; }
  float hearing() const { return _hearing; }
  float intelligence() const { return _intelligence; }
  float replenishRate() const { return _replenishRate; }
  float screamChance() const { return _screamChance; }
  bool crawling() const { return _crawling; }
  float aggression() const { return _aggression; }
  void setAggression(float v) { _aggression = v; }
  int health() const { return _health; }
  void setHealth(int v) { _health = v; }
  float satisfaction() const { return _satisfaction; }
  void setSatisfaction(float v) { _satisfaction = v; }
  int attackType() const { return _attackType; }
  void setAttackType(int v) { _attackType = v; }
  bool feeding() const { return _feeding; }
  void setFeeding(bool v) { _feeding = v; }
  int seeking() const { return _seeking; }
  void setSeeking(int v) { _seeking = v; }
  float speed() const { return _speed; }
  void setSpeed(float v) { _speed = v; }
  float speedOverride() const { return _speedOverride; }
  void setSpeedOverride(float v) { _speedOverride = v; }
  bool isCrawling() const { return _lowerBodyDamage >= _crawlThreshold; }
  bool isScreaming() const { return _isScreaming > 0.1f; }
  int lowerBodyDamage() const { return _lowerBodyDamage; }
  int upperBodyDamage() const { return _upperBodyDamage; }
  AIBoneControlType boneControlType() const { return _boneControlType; }
  float playerTrackingTimer() const { return _playerTrackingTimer; }

  // The last line-of-sight test to a player collider, kept for a few
  // physics steps: the sensor reports the player every step, and a crowd
  // casting a ray for each report spends more on sight than on thinking.
  struct PlayerSight {
    ObjectId collider = 0;  // the player collider it was taken for (0: none yet)
    int stepsLeft = 0;      // reports it still answers before the next ray
    bool visible = false;
  };
  PlayerSight& playerSight() { return _playerSight; }

  // Metres from the nearest player beyond which an animated zombie's bones
  // are posed at half the frame rate.
  static constexpr float kHalfRatePoseDistance = 25.0f;

  virtual bool isTrackingPlayer() const { return _playerTrackingTimer > 0.0f; }
  virtual void StartPlayerTracking();
  virtual void StopTrackingPlayer();

  // True when a scream is going on or was started.
  bool Scream();
  void DontReanimate(bool increment);
  void TakeDamage(Vec3 position, Vec3 force, int damage, Rigidbody* bodyPart, int hitDirection) override;

  void onStart() override;
  void frameUpdate() override;
  void afterUpdates() override;

  // Scene data.
  float _fov = 50.0f;            // degrees [0, 360], half to each side
  float _sight = 0.5f;           // fraction of the sensor radius [0, 1]
  float _hearing = 1.0f;         // [0, 1]
  float _aggression = 0.5f;      // [0, 1]
  int _health = 100;             // hit points [>= 0]
  float _intelligence = 0.5f;    // [0, 1]
  float _satisfaction = 1.0f;    // hunger, 0 starving .. 1 full
  float _replenishRate = 0.5f;   // hundredths of satisfaction per second of eating [>= 0]
  float _depletionRate = 0.1f;   // hundredths of satisfaction per second at speed 1 [>= 0]
  int _lowerBodyDamage = 0;
  int _upperBodyDamage = 0;
  int _upperBodyThreshold = 30;
  int _limpThreshold = 30;
  int _crawlThreshold = 90;
  int _predictionBase = 5;                // seconds of tracking at intelligence 0
  int _predictionIntelligenceScale = 5;   // extra seconds per unit of intelligence
  float _screamChance = 1.0f;    // [0, 1]
  float _screamRadius = 20.0f;   // metres
  AIScreamPosition _screamPosition = AIScreamPosition::Entity;
  Template _screamPrefab;        // an AISoundEmitter object, copied for each scream
  bool _reanimate = true;
  float _reanimationBlendTime = 1.5f;  // seconds [> 0]
  float _reanimationWaitTime = 3.0f;   // seconds [>= 0]
  float _headFeetHeightError = 0.18f;
  LayerMask _geometryLayers;
  ZombieGenericEvent OnTakenDamage;
  ZombieGenericEvent OnRagdoll;
  ZombieGenericEvent OnDeath;
  AudioCollectionPtr _ragdollCollection;  // bank 0: fall, bank 1: hit on the ragdoll
  bool _crawling = false;

 protected:
  void UpdateAnimatorDamage();
  int hitTypeFor(Vec3 position, Rigidbody* bodyPart, int hitDirection) const;
  void playRagdollSound(int bank, Vec3 position);
  void fallIntoRagdoll(Vec3 position, Vec3 force, Rigidbody* bodyPart, bool strong, int healthAtEntry,
                       bool reanimate);
  void finishDamage(int healthAtEntry);
  Routine Reanimate();
  void placeOnRagdollHips();

  // Run-time state.
  int _seeking = 0;
  bool _feeding = false;
  int _attackType = 0;
  float _speed = 0.0f;
  float _speedOverride = -1.0f;
  float _isScreaming = 0.0f;
  float _nextRagdollSoundTime = 0.0f;
  float _playerTrackingTimer = 0.0f;
  PlayerSight _playerSight;
  int _dontReanimateOverride = 0;
  AIBoneControlType _boneControlType = AIBoneControlType::Animated;
  std::vector<BodyPartSnapshot> _bodyPartSnapShots;
  float _ragdollEndTime = kLowestFloat;
  Vec3 _ragdollHipPosition, _ragdollFeetPosition, _ragdollHeadPosition;
  RoutineHandle _reanimationRoutine;
  float _mecanimTransitionTime = 0.1f;  // seconds of root placement before the blend
  int _upperBodyLayer = -1;
  int _lowerBodyLayer = -1;
  // OnDeath has been raised: a zombie dies once, however it reached 0 health.
  bool _deathAnnounced = false;

  // Parameter hashes.
  int _speedHash, _seekingHash, _feedingHash, _attackHash, _stateHash, _crawlingHash;
  int _lowerBodyDamageHash, _upperBodyDamageHash, _screamingHash, _screamHash, _hitHash;
  int _hitTypeHash, _reanimateFromBackHash, _reanimateFromFrontHash;
};

}  // namespace gs
