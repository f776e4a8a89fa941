// Behaviours attached to the zombie's animation states that steer the AI
// from animation data: root-motion requests, layer activity, layered loops
// that follow a layer's weight, and one-shot sounds cued by curves. Each
// knows its agent, which hands itself to every link of its controller when
// first enabled; a link without its agent does nothing.
//
// In a controller asset:
//   "behaviours": [{"type": "RootMotionConfigurator", "_rootPosition": 1, "_rootRotation": 1},
//                  {"type": "LayerEnabler", "OnEnter": true, "OnExit": false},
//                  {"type": "AILayeredAudioSourcePlayer", "_collection": "zombie_breathing", "_bank": 0},
//                  {"type": "AudioCollectionPlayer", "_commandChannel": 1, "_collection": "zombie_attack",
//                   "_customCurve": {"_curve": [[0, 0], [0.4, 2], [0.5, 0]]},
//                   "_layerExclusions": {"_stringList": ["Cinematic"]}}]
//
// Depends on: anim/state_behaviour.h, anim/animator.h, ai/ai_state_machine.h, game/audio.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/state_behaviour.h"
#include "engine/core/curve.h"
#include "engine/core/object.h"
#include "engine/core/record_fields.h"
#include "game/audio/audio_collection.h"

namespace gs {

class AIStateMachine;
class AudioManager;

class AIStateMachineLink : public StateMachineBehaviour {
  GS_STATE_BEHAVIOUR(AIStateMachineLink, StateMachineBehaviour)

 public:
  AIStateMachine* stateMachine() const { return _stateMachine.get(); }
  void setStateMachine(AIStateMachine* sm);

 protected:
  Ref<AIStateMachine> _stateMachine;
};

// Asks the agent for root motion while its state plays; requests of
// overlapping states (layers, cross-fades) add up.
class RootMotionConfigurator : public AIStateMachineLink {
  GS_STATE_BEHAVIOUR(RootMotionConfigurator, AIStateMachineLink)

 public:
  static void describe(DescribeBehaviour<RootMotionConfigurator>& d);
  void OnStateEnter(Animator& animator, const AnimatorStateInfo& stateInfo, int layerIndex) override;
  void OnStateExit(Animator& animator, const AnimatorStateInfo& stateInfo, int layerIndex) override;

  int _rootPosition = 0;  // added to the position count (1 requests, 0 leaves alone)
  int _rootRotation = 0;  // added to the rotation count

 private:
  bool _rootMotionProcessed = false;
};

// Records this state's layer as active or not on entering and leaving.
class LayerEnabler : public AIStateMachineLink {
  GS_STATE_BEHAVIOUR(LayerEnabler, AIStateMachineLink)

 public:
  static void describe(DescribeBehaviour<LayerEnabler>& d);
  void OnStateEnter(Animator& animator, const AnimatorStateInfo& stateInfo, int layerIndex) override;
  void OnStateExit(Animator& animator, const AnimatorStateInfo& stateInfo, int layerIndex) override;

  bool OnEnter = false;
  bool OnExit = false;
};

// A layered loop that plays while its layer weighs more than half.
class AILayeredAudioSourcePlayer : public AIStateMachineLink {
  GS_STATE_BEHAVIOUR(AILayeredAudioSourcePlayer, AIStateMachineLink)

 public:
  static void describe(DescribeBehaviour<AILayeredAudioSourcePlayer>& d);
  void OnStateEnter(Animator& animator, const AnimatorStateInfo& stateInfo, int layerIndex) override;
  void OnStateUpdate(Animator& animator, const AnimatorStateInfo& stateInfo, int layerIndex) override;
  void OnStateExit(Animator& animator, const AnimatorStateInfo& stateInfo, int layerIndex) override;

  AudioCollectionPtr _collection;
  int _bank = 0;
  bool _looping = true;
  bool _stopOnExit = false;

 private:
  float _prevLayerWeight = 0.0f;
};

enum class ComChannelName : int { ComChannel1 = 0, ComChannel2 = 1, ComChannel3 = 2, ComChannel4 = 3 };
// "ComChannel1" ... "ComChannel4": the animation float parameter of a channel.
const char* comChannelParameter(ComChannelName channel);

// A curve shared by links: by default two keys (0, 0) and (1, 0).
class CustomCurve {
 public:
  CustomCurve();
  float Evaluate(float t) const { return _curve.evaluate(t); }
  AnimationCurve _curve;

  static void describe(DescribeRecord<CustomCurve>& d);
};
using CustomCurvePtr = std::shared_ptr<CustomCurve>;

class StringList {
 public:
  std::vector<std::string> _stringList;
  int count() const { return static_cast<int>(_stringList.size()); }
  // The i-th string, or null when i is not below count.
  const std::string* Item(int i) const {
    return i >= 0 && i < count() ? &_stringList[static_cast<std::size_t>(i)] : nullptr;
  }

  static void describe(DescribeRecord<StringList>& d);
};
using StringListPtr = std::shared_ptr<StringList>;

// Scene/asset data: {"_curve": <curve>} or just the curve; {"_stringList": [...]} or just the list.
template <>
struct FieldCodec<CustomCurve> : RecordCodec<CustomCurve> {};
template <>
struct FieldCodec<StringList> : RecordCodec<StringList> {};
template <>
struct FieldCodec<CustomCurvePtr> {
  static std::string decode(const Json& j, CustomCurvePtr& v, LoadContext& ctx);
  static Json encode(const CustomCurvePtr& c);
};
template <>
struct FieldCodec<StringListPtr> {
  static std::string decode(const Json& j, StringListPtr& v, LoadContext& ctx);
  static Json encode(const StringListPtr& s);
};

// One-shot sounds cued by an animation curve: each step of the channel's
// command value to a new positive whole number plays one random clip of bank
// (command - 1) once.
class AudioCollectionPlayer : public AIStateMachineLink {
  GS_STATE_BEHAVIOUR(AudioCollectionPlayer, AIStateMachineLink)

 public:
  static void describe(DescribeBehaviour<AudioCollectionPlayer>& d);
  void OnStateEnter(Animator& animator, const AnimatorStateInfo& stateInfo, int layerIndex) override;
  void OnStateUpdate(Animator& animator, const AnimatorStateInfo& stateInfo, int layerIndex) override;

  ComChannelName _commandChannel = ComChannelName::ComChannel1;
  AudioCollectionPtr _collection;
  CustomCurvePtr _customCurve;
  StringListPtr _layerExclusions;

 private:
  int _previousCommand = 0;
  Ref<AudioManager> _audioManager;
  int _commandChannelHash = 0;
};

}  // namespace gs
