// The animation-state links of the zombie's controller.
#include "game/ai/ai_state_machine_link.h"

#include <cmath>

#include "engine/anim/animator.h"
#include "game/ai/ai_state_machine.h"
#include "game/audio/audio_manager.h"

namespace gs {

// Turns animator state callbacks into calls on the agent that each link holds, so entering,
// updating or leaving an animation state changes root-motion counts, layer flags and sounds.
// LayerEnabler writes the layer flags that AudioCollectionPlayer later reads through the agent to
// decide whether to stay silent. Several links carry values from one callback to the next, such as
// the last weight, the last command or a pending request, so they rely on enter running before
// update and exit. The codecs in the middle load the curves and name lists that
// AudioCollectionPlayer uses.
GS_REGISTER_STATE_BEHAVIOUR(AIStateMachineLink)
GS_REGISTER_STATE_BEHAVIOUR(RootMotionConfigurator)
GS_REGISTER_STATE_BEHAVIOUR(LayerEnabler)
GS_REGISTER_STATE_BEHAVIOUR(AILayeredAudioSourcePlayer)
GS_REGISTER_STATE_BEHAVIOUR(AudioCollectionPlayer)

void AIStateMachineLink::setStateMachine(AIStateMachine* sm) { _stateMachine.reset(sm); }

// ---- RootMotionConfigurator ----

void RootMotionConfigurator::describe(DescribeBehaviour<RootMotionConfigurator>& d) {
  d.field("_rootPosition", &RootMotionConfigurator::_rootPosition)
      .field("_rootRotation", &RootMotionConfigurator::_rootRotation);
}

void RootMotionConfigurator::OnStateEnter(Animator&, const AnimatorStateInfo&, int) {
  AIStateMachine* sm = _stateMachine.get();
  if (!sm) return;
  sm->AddRootMotionRequest(_rootPosition, _rootRotation);
  _rootMotionProcessed = true;
}

// A state left without a matching entry takes nothing back.
void RootMotionConfigurator::OnStateExit(Animator&, const AnimatorStateInfo&, int) {
  AIStateMachine* sm = _stateMachine.get();
  if (!sm || !_rootMotionProcessed) return;
  // Subtracts the fields as they are now, so they must not change between enter and exit, or the
  // agent's counts will not return to their earlier values.
  sm->AddRootMotionRequest(-_rootPosition, -_rootRotation);
  _rootMotionProcessed = false;
}

// ---- LayerEnabler ----

void LayerEnabler::describe(DescribeBehaviour<LayerEnabler>& d) {
  d.field("OnEnter", &LayerEnabler::OnEnter).field("OnExit", &LayerEnabler::OnExit);
}

void LayerEnabler::OnStateEnter(Animator& animator, const AnimatorStateInfo&, int layerIndex) {
  // The flag is keyed by the layer's name, the same text that _layerExclusions lists, so renaming
  // a layer in the controller means updating those lists too.
  if (AIStateMachine* sm = _stateMachine.get()) sm->SetLayerActive(animator.GetLayerName(layerIndex), OnEnter);
}

void LayerEnabler::OnStateExit(Animator& animator, const AnimatorStateInfo&, int layerIndex) {
  if (AIStateMachine* sm = _stateMachine.get()) sm->SetLayerActive(animator.GetLayerName(layerIndex), OnExit);
}

// ---- AILayeredAudioSourcePlayer ----

void AILayeredAudioSourcePlayer::describe(DescribeBehaviour<AILayeredAudioSourcePlayer>& d) {
  d.field("_collection", &AILayeredAudioSourcePlayer::_collection)
      .field("_bank", &AILayeredAudioSourcePlayer::_bank)
      .field("_looping", &AILayeredAudioSourcePlayer::_looping)
      .field("_stopOnExit", &AILayeredAudioSourcePlayer::_stopOnExit);
}

void AILayeredAudioSourcePlayer::OnStateEnter(Animator& animator, const AnimatorStateInfo&, int layerIndex) {
  AIStateMachine* sm = _stateMachine.get();
  if (!sm) return;
  float w = animator.GetLayerWeight(layerIndex);
  if (_collection) {
    // The base layer plays whatever its weight; any other layer needs more than one half, so a
    // weight of exactly 0.5 stops the sound.
    if (layerIndex == 0 || w > 0.5f)
      sm->PlayAudio(_collection, _bank, layerIndex, _looping);
    else
      sm->StopAudio(layerIndex);
  }
  _prevLayerWeight = w;
}

// Play ignores a repeated identical request, so a weight changing steadily
// above one half keeps one continuous sound.
void AILayeredAudioSourcePlayer::OnStateUpdate(Animator& animator, const AnimatorStateInfo&, int layerIndex) {
  AIStateMachine* sm = _stateMachine.get();
  if (!sm) return;
  float w = animator.GetLayerWeight(layerIndex);
  // Acts only when the weight has moved since the last callback. Entering at 0.3 stops the layer,
  // a later 0.6 starts it, and a second 0.6 does nothing.
  if (w != _prevLayerWeight && _collection) {
    if (w > 0.5f)
      sm->PlayAudio(_collection, _bank, layerIndex, true);
    else
      sm->StopAudio(layerIndex);
  }
  _prevLayerWeight = w;
}

void AILayeredAudioSourcePlayer::OnStateExit(Animator&, const AnimatorStateInfo&, int layerIndex) {
  AIStateMachine* sm = _stateMachine.get();
  if (sm && _stopOnExit) sm->StopAudio(layerIndex);
}

// ---- Curves, string lists, channels ----

const char* comChannelParameter(ComChannelName channel) {
  switch (channel) {
    case ComChannelName::ComChannel2: return "ComChannel2";
    case ComChannelName::ComChannel3: return "ComChannel3";
    case ComChannelName::ComChannel4: return "ComChannel4";
    default: return "ComChannel1";
  }
}

// The default curve is flat at zero, so it yields command 0 and leaves the choice to the animator
// parameter.
CustomCurve::CustomCurve() : _curve(AnimationCurve::linear(0.0f, 0.0f, 1.0f, 0.0f)) {}

void CustomCurve::describe(DescribeRecord<CustomCurve>& d) {
  d.called("a custom curve").field("_curve", &CustomCurve::_curve);
}

void StringList::describe(DescribeRecord<StringList>& d) {
  d.called("a list of layer names").field("_stringList", &StringList::_stringList);
}

// Decodes into a fresh object and assigns it only on success, so a failed load leaves v as it was.
std::string FieldCodec<CustomCurvePtr>::decode(const Json& j, CustomCurvePtr& v, LoadContext& ctx) {
  if (j.is_null()) {
    v.reset();
    return "";
  }
  auto c = std::make_shared<CustomCurve>();
  // The record form names its one member; anything else is the curve itself.
  if (j.is_object() && j.contains("_curve")) {
    std::string err = FieldCodec<CustomCurve>::decode(j, *c, ctx);
    if (!err.empty()) return err;
  } else if (std::string err = FieldCodec<AnimationCurve>::decode(j, c->_curve, ctx); !err.empty()) {
    return "a custom curve: " + err;
  }
  v = std::move(c);
  return "";
}

Json FieldCodec<CustomCurvePtr>::encode(const CustomCurvePtr& c) {
  return c ? FieldCodec<CustomCurve>::encode(*c) : Json();
}

std::string FieldCodec<StringListPtr>::decode(const Json& j, StringListPtr& v, LoadContext& ctx) {
  if (j.is_null()) {
    v.reset();
    return "";
  }
  auto s = std::make_shared<StringList>();
  // A bare list is never a JSON object, so any object is taken as the record form, with no check
  // for the member name as the curve needs.
  if (j.is_object()) {
    std::string err = FieldCodec<StringList>::decode(j, *s, ctx);
    if (!err.empty()) return err;
  } else if (std::string err = FieldCodec<std::vector<std::string>>::decode(j, s->_stringList, ctx); !err.empty()) {
    return "a list of layer names: " + err;
  }
  v = std::move(s);
  return "";
}

Json FieldCodec<StringListPtr>::encode(const StringListPtr& s) {
  return s ? FieldCodec<StringList>::encode(*s) : Json();
}

// ---- AudioCollectionPlayer ----

void AudioCollectionPlayer::describe(DescribeBehaviour<AudioCollectionPlayer>& d) {
  d.field("_commandChannel", &AudioCollectionPlayer::_commandChannel)
      .field("_collection", &AudioCollectionPlayer::_collection)
      .field("_customCurve", &AudioCollectionPlayer::_customCurve)
      .field("_layerExclusions", &AudioCollectionPlayer::_layerExclusions);
}

void AudioCollectionPlayer::OnStateEnter(Animator&, const AnimatorStateInfo&, int) {
  _audioManager.reset(AudioManager::instance());
  // Forgetting the last command lets a cue that is already positive on entry sound at the first
  // update.
  _previousCommand = 0;
  // Zero means not yet hashed. The hash is then kept, so changing _commandChannel after the first
  // entry has no effect.
  if (_commandChannelHash == 0) _commandChannelHash = stringToHash(comChannelParameter(_commandChannel));
}

void AudioCollectionPlayer::OnStateUpdate(Animator& animator, const AnimatorStateInfo& stateInfo, int layerIndex) {
  // This return and the ones below leave _previousCommand untouched, so a command that played
  // before the silence and still holds afterwards does not play again.
  if (layerIndex != 0 && animator.GetLayerWeight(layerIndex) == 0.0f) return;
  AIStateMachine* sm = _stateMachine.get();
  if (!sm) return;
  if (const StringList* exclusions = _layerExclusions.get())
    for (int i = 0; i < exclusions->count(); ++i)
      if (sm->IsLayerActive(*exclusions->Item(i))) return;

  int command = 0;
  if (const CustomCurve* curve = _customCurve.get()) {
    // Keeps only the fraction of the normalized time, so a looping state replays the curve each
    // cycle: 2.4 samples it at 0.4.
    float t = stateInfo.normalizedTime - std::floor(stateInfo.normalizedTime);
    command = static_cast<int>(std::floor(curve->Evaluate(t)));
  }
  // The parameter counts only when the curve floors to 0, as 0.9 does. A negative curve value such
  // as -0.5 floors to -1, which bypasses the parameter and plays nothing.
  if (command == 0) command = static_cast<int>(std::floor(animator.GetFloat(_commandChannelHash)));

  AudioManager* audio = _audioManager.get();
  if (command > 0 && command != _previousCommand && audio && _collection && _collection->bankCount() > 0) {
    // Commands count from 1 and banks from 0, and a command past the end uses the last bank: with
    // 3 banks, command 5 gives bank 2.
    int bank = clamp(command - 1, 0, _collection->bankCount() - 1);
    if (AudioClipPtr clip = _collection->Item(bank))
      audio->PlayOneShotSound(_collection->audioGroup(), clip, sm->transform().position(), _collection->volume(),
                              _collection->spatialBlend(), _collection->priority(), 0.0f, false);
  }
  // Stored even when nothing played, so a drop to 0 rearms the cue: the sequence 2, 2, 0, 2
  // triggers twice.
  _previousCommand = command;
}

}  // namespace gs
