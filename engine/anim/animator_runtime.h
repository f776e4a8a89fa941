// The play state one animation controller component keeps for its asset:
// parameter values, each layer's current and next state with their times,
// the bound bones and the pose buffers. Private to engine/anim.
//
// Depends on: controller_asset.h, core/transform.h.
#pragma once

#include <array>
#include <vector>

#include "engine/anim/controller_asset.h"
#include "engine/anim/human_bones.h"
#include "engine/anim/animator.h"
#include "engine/core/transform.h"

namespace gs {

struct Animator::Runtime {
  union Value {
    float f;
    int i;
    bool b;
  };

  struct Layer {
    float weight = 1;
    int current = 0;
    float currentTime = 0;   // normalised
    float currentPrev = 0;   // normalised, at the start of this frame
    bool currentEntered = false;
    int next = -1;
    float nextTime = 0;
    float nextPrev = 0;
    float elapsed = 0;       // seconds of the cross-fade so far
    float duration = 0;      // seconds of the whole cross-fade
    InterruptionSource interruption = InterruptionSource::None;
    bool started = false;
    // A Play or CrossFade asked for since the last phase.
    int pendingState = -1;
    float pendingTime = 0;
    float pendingFade = -1;  // seconds; < 0 for Play
    bool pendingKeepTime = false;

    float fade() const { return next >= 0 && duration > 0 ? clamp01(elapsed / duration) : 0; }
  };

  enum class CallKind { Enter, Update, Exit };
  struct Call {
    CallKind kind;
    int layer;
    int state;
    AnimatorStateInfo info;
  };

  std::vector<Value> values;
  std::vector<int> curveDriven;  // parameters some clip's curve sets, ascending
  std::vector<Layer> layers;
  // Behaviours of each state: [layer][state].
  std::vector<std::vector<std::vector<StateMachineBehaviour*>>> stateBehaviours;

  // Bones, by controller slot.
  bool bound = false;
  std::vector<Ref<Transform>> bones;
  std::vector<Vec3> bindPosition;
  std::vector<Quat> bindRotation;
  std::vector<char> writesPosition, writesRotation;  // some clip moves this channel
  std::array<Ref<Transform>, kHumanBoneCount> human;
  // The direction each look-at bone faces, in its own frame.
  Vec3 headFacing{0, 0, 1}, chestFacing{0, 0, 1};
  // Local rotations of the bones look-at turned last frame, put back before
  // the next pose so a bone no clip moves does not keep turning.
  Quat headBefore, chestBefore;
  Transform* headTurned = nullptr;
  Transform* chestTurned = nullptr;

  // This frame.
  std::vector<Call> calls;
  std::vector<const AnimationEvent*> events;
  std::vector<float> curveSums;

  mutable std::vector<int> warned;  // hashes already logged as unknown
  std::vector<std::pair<int, EventListener>> listeners;
  int nextListener = 1;
};

namespace anim {

// Blend weights of a motion's clips for the blend parameter's value (blend
// trees of more than 16 motions use their first 16).
struct MotionWeights {
  float w[16] = {};
  int count = 0;
};
MotionWeights motionWeights(const Motion& m, float value);
// Seconds of one pass of a motion with those weights.
float motionLength(const Motion& m, const float* weights);
AnimatorStateInfo makeInfo(const AnimatorController& c, const Animator::Runtime& rt, int layer, int state,
                           float time);

}  // namespace anim
}  // namespace gs
