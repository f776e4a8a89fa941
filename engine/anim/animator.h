// The animation controller component: plays a controller asset on the
// skeleton below its object. Game code sets and reads parameters, weighs
// layers, reads which state plays, jumps to states, finds humanoid bones,
// reads root motion and aims the head (look-at).
//
// Scene data:
//   {"type": "Animator", "controller": "zombie", "applyRootMotion": true,
//    "speed": 1, "humanBones": {"Head": "skull"}}
//
// Each frame, in the world's animation phase (animation_system.h), an
// enabled controller:
//   1. advances its layers' states and cross-fades and fires transitions;
//   2. drives curve parameters from the clips playing;
//   3. calls the state behaviours (enter, then update, then exit);
//   4. writes the bone transforms;
//   5. hands root motion to the owner: components of this object that
//      override afterAnimationMove are called (they read deltaPosition and
//      deltaRotation and move the body themselves); without one, and with
//      applyRootMotion, the object is moved by it here;
//   6. on layers with the IK pass on: ikPass(layer) of this object's
//      components, then the look-at they asked for turns head and spine.
// A disabled controller does none of this: bones keep whatever pose others
// (a ragdoll) give them.
//
// Names of parameters and states are looked up by their stringToHash; an
// unknown name is logged once per controller and name, and ignored.
//
// Depends on: controller_asset.h, human_bones.h, core/component.h.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/controller_asset.h"
#include "engine/anim/human_bones.h"
#include "engine/anim/state_behaviour.h"
#include "engine/core/component.h"
#include "engine/core/description.h"
#include "engine/core/hash.h"
#include "engine/core/transform.h"

namespace gs {

class AnimationSystem;
class ClipSampleCache;
struct PoseBuffers;

class Animator : public Component {
  GS_COMPONENT(Animator, Component)

 public:
  Animator();
  ~Animator() override;
  static void describe(Describe<Animator>& d);

  // The asset. Assigning one (re)makes the state behaviours and starts every
  // layer in its default state at time 0.
  const ControllerRef& controller() const { return controller_; }
  void setController(ControllerRef controller);
  // Loads by asset name; "" or why it failed (and a log line).
  std::string setController(std::string_view assetName);

  static int StringToHash(std::string_view name) { return stringToHash(name); }

  // Parameters.
  // The by-name forms name the parameter in their log line when it is unknown.
  void SetFloat(std::string_view name, float value);
  void SetFloat(int hash, float value);
  float GetFloat(std::string_view name) const;
  float GetFloat(int hash) const;
  void SetInteger(std::string_view name, int value);
  void SetInteger(int hash, int value);
  int GetInteger(std::string_view name) const;
  int GetInteger(int hash) const;
  void SetBool(std::string_view name, bool value);
  void SetBool(int hash, bool value);
  bool GetBool(std::string_view name) const;
  bool GetBool(int hash) const;  // for a trigger: set and not yet consumed
  void SetTrigger(std::string_view name);
  void SetTrigger(int hash);
  void ResetTrigger(std::string_view name);
  void ResetTrigger(int hash);
  bool HasParameter(std::string_view name) const { return HasParameter(stringToHash(name)); }
  bool HasParameter(int hash) const;

  // Layers.
  int layerCount() const { return controller_ ? static_cast<int>(controller_->layers.size()) : 0; }
  int GetLayerIndex(std::string_view layerName) const;  // -1 when absent
  std::string GetLayerName(int layerIndex) const;       // "" when out of range
  float GetLayerWeight(int layerIndex) const;
  void SetLayerWeight(int layerIndex, float weight);    // clamped to [0, 1]

  // States.
  AnimatorStateInfo GetCurrentAnimatorStateInfo(int layerIndex) const;
  // The state being faded into; an empty info (valid() false) when none.
  AnimatorStateInfo GetNextAnimatorStateInfo(int layerIndex) const;
  bool IsInTransition(int layerIndex) const;
  // Progress of the cross-fade under way on the layer, 0..1 (0 when none).
  float GetTransitionProgress(int layerIndex) const;
  bool HasState(int layerIndex, int stateHash) const;
  // Switches to the state (short or "Layer.State" name) at once: the next
  // animation phase leaves the current (and next) state and enters it.
  // layer -1: the first layer that has the state. normalizedTime -infinity:
  // keep playing when it is already the current state, else start at 0.
  void Play(std::string_view stateName, int layer = -1, float normalizedTime = -kInfinity) {
    Play(stringToHash(stateName), layer, normalizedTime);
  }
  void Play(int stateHash, int layer = -1, float normalizedTime = -kInfinity);
  // Fades into the state over `durationSeconds`.
  void CrossFade(std::string_view stateName, float durationSeconds, int layer = -1, float normalizedTime = 0) {
    CrossFade(stringToHash(stateName), durationSeconds, layer, normalizedTime);
  }
  void CrossFade(int stateHash, float durationSeconds, int layer = -1, float normalizedTime = 0);


  // Playback speed of the whole controller (1 = as authored; 0 freezes it).
  float speed() const { return speed_; }
  void setSpeed(float speed) { speed_ = speed; }

  // Level of detail: the bones take their pose (and the IK on top of it)
  // once every `frames` animation phases, where a body is too far off for
  // the lower rate to be seen; states, events, callbacks and root motion go
  // on every phase, so the body moves exactly as at the full rate. Animators
  // of a crowd pose on phases of their own. 1 (the default) poses every phase.
  int poseInterval() const { return poseInterval_; }
  void setPoseInterval(int frames);

  // Bones: the skeleton is the hierarchy below this object; bones are found
  // by name when first needed (and again after rebind()).
  Transform* GetBoneTransform(HumanBodyBones bone);
  Transform* findBone(std::string_view boneName);
  void rebind();
  // The world poses of this object and everything below it in one array,
  // parent before child (see BonePoses), made by this controller's first
  // animation phase (null before) and worked out afresh when read after a
  // change: by the physics each step, by the renderer each frame.
  BonePoses* bonePoses() const { return bonePoses_.get(); }

  // Root motion of the last animation phase: the displacement in world space,
  // the turn relative to the object's rotation, and the rotation the object
  // would take with it.
  Vec3 deltaPosition() const { return deltaPosition_; }
  Quat deltaRotation() const { return deltaRotation_; }
  Quat rootRotation() const;
  Vec3 rootPosition() const;
  // Applies this frame's root motion to the object (what the controller does
  // itself when no component handles the after-animation move).
  void ApplyBuiltinRootMotion();
  bool applyRootMotion = true;

  // Look-at, asked for during ikPass; it lasts for the current frame only.
  void SetLookAtPosition(Vec3 worldPosition);
  // weight: overall [0, 1]; bodyWeight [0, 1]: the chest takes 15% of the
  // turn plus this share of the rest; headWeight [0, 1]: share of what is
  // left that the head takes; eyesWeight is accepted
  // and unused (the mannequin has no eyes); clampWeight [0, 1]: 0 turns
  // freely, 1 not at all, 0.5 limits the turn to 90 degrees.
  void SetLookAtWeight(float weight, float bodyWeight = 0, float headWeight = 1, float eyesWeight = 0,
                       float clampWeight = 0.5f);
  float lookAtWeight() const { return lookAtWeight_; }
  Vec3 lookAtPosition() const { return lookAtPosition_; }

  // State behaviours of this controller, in asset order.
  const std::vector<std::unique_ptr<StateMachineBehaviour>>& behaviours() const { return behaviourStore_; }
  template <class T>
  std::vector<T*> GetBehaviours() const {
    std::vector<T*> out;
    for (const auto& b : behaviourStore_)
      if (auto* t = dynamic_cast<T*>(b.get())) out.push_back(t);
    return out;
  }

  // Clip events, besides the named operations of this object's components.
  using EventListener = std::function<void(const AnimationEvent&)>;
  int addEventListener(EventListener fn);
  void removeEventListener(int token);

  // The humanoid bone map (scene data "humanBones").
  HumanBoneMap humanBones;

  // One animation phase of this controller (the animation system runs it for
  // every enabled controller; see the file comment). Does nothing while
  // disabled or without an asset.
  void Update(float deltaSeconds);

  // Called by the engine.
  void onEnabled() override;
  void onDisabled() override;

  // The play state (engine/anim's own; see animator_runtime.h).
  struct Runtime;

 private:
  friend class AnimationSystem;

  void assignController(const ControllerRef& controller) { setController(controller); }
  // Update, sampling clips through the phase's shared samples and blending
  // in its shared buffers.
  void update(float deltaSeconds, ClipSampleCache& samples, PoseBuffers& buffers);
  void ensureBound();
  // The parameter of that hash and kind, or -1 (logged once per hash).
  int parameterIndex(int hash, int kind, std::string_view name) const;
  // Play (fadeSeconds < 0) or CrossFade, applied at the next animation phase.
  void request(int stateHash, int layer, float normalizedTime, float fadeSeconds);
  void advanceLayer(int layer, float dt);
  void driveCurves();
  void collectEvents();
  void runCallbacks();
  void writePose(ClipSampleCache& samples, PoseBuffers& buffers);
  void computeRootMotion(ClipSampleCache& samples);
  void handOverRootMotion();
  void runIkPasses();
  void applyLookAt();

  ControllerRef controller_;
  // Counts assignments of the asset, so a phase notices when a behaviour or
  // event receiver replaced it under its feet.
  unsigned generation_ = 0;
  float speed_ = 1;
  int poseInterval_ = 1;
  int phasesUntilPose_ = 0;  // phases left before the bones take their pose again
  Vec3 deltaPosition_;
  Quat deltaRotation_;
  Vec3 lookAtPosition_;
  float lookAtWeight_ = 0, lookAtBody_ = 0, lookAtHead_ = 1, lookAtClamp_ = 0.5f;
  std::vector<std::unique_ptr<StateMachineBehaviour>> behaviourStore_;
  std::unique_ptr<Runtime> rt_;
  // Shared with the physics, which reads the bones' poses there.
  std::shared_ptr<BonePoses> bonePoses_;
};

}  // namespace gs
