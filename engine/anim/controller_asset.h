// Animation controller assets: parameters, layers and their state machines,
// read from JSON under content/anim/controllers/<name>.json (or any content
// path ending in ".json"). One asset is shared by every animated object that
// uses it; each animation controller component keeps its own play state.
//
//   {
//     "parameters": [
//       {"name": "Speed", "type": "float", "default": 0},
//       {"name": "Attack", "type": "int"}, {"name": "Feeding", "type": "bool"},
//       {"name": "Hit", "type": "trigger"}
//     ],
//     "clips": {"walk_inline": {...clip, see clip.h...}},   optional, local to this file
//     "layers": [
//       {"name": "BaseLayer", "weight": 1, "blending": "override",  "override" | "additive"
//        "mask": ["Spine", "Chest", "Head"],   bones this layer moves (all when absent)
//        "ikPass": true,                        the IK pass runs for this layer
//        "defaultState": "Idle",                the first state when absent
//        "states": [
//          {"name": "Idle", "clip": "zombie_idle", "speed": 1, "loop": true, "tag": "",
//           "speedParameter": "AnimSpeed",     optional float multiplying the speed
//           "behaviours": [{"type": "RootMotionConfigurator", "_rootPosition": 1}],
//           "transitions": [
//             {"to": "Walk", "conditions": [{"parameter": "Speed", "mode": "greater", "value": 0.1}],
//              "hasExitTime": false, "exitTime": 0.9, "duration": 0.25, "fixedDuration": true,
//              "offset": 0, "interruption": "none", "orderedInterruption": true,
//              "canTransitionToSelf": true}
//           ]},
//          {"name": "Locomotion", "blendTree": {"parameter": "Speed",
//             "motions": [{"clip": "zombie_walk", "threshold": 0.5}, {"clip": "zombie_run", "threshold": 2}]}}
//        ],
//        "anyStateTransitions": [{"to": "Hit", "conditions": [{"parameter": "Hit", "mode": "if"}], "duration": 0.1}]
//       }
//     ]
//   }
// Condition modes: "if" (bool true or trigger set), "ifNot", "greater", "less",
// "equals", "notEqual" (the last four compare with "value"). A transition
// fires when its conditions hold and, with "hasExitTime", when the source's
// normalised time passes "exitTime" in this frame (each pass when it is below
// 1, once when it is 1 or more). "duration" is seconds ("fixedDuration", the
// default) or a fraction of the source's pass. Triggers in the conditions of
// the transition that fires are consumed. Interruption: "none", "source",
// "destination", "sourceThenDestination", "destinationThenSource" say whose
// transitions may cut into a cross-fade under way; transitions from any state
// are always considered.
//
// Depends on: clip.h, state_behaviour.h, core/hash.h.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/clip.h"
#include "engine/anim/state_behaviour.h"

namespace gs {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
  std::string name;
  int nameHash = 0;
  AnimatorParameterType type = AnimatorParameterType::Float;
  float defaultFloat = 0;
  int defaultInt = 0;
  bool defaultBool = false;
  bool curveDriven = false;  // some clip of the controller has a curve of this name
};

enum class ConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct TransitionCondition {
  int parameter = -1;  // index into the controller's parameters
  ConditionMode mode = ConditionMode::If;
  float value = 0;
};

enum class InterruptionSource { None, Source, Destination, SourceThenDestination, DestinationThenSource };

struct StateTransition {
  int destination = -1;  // state index in the layer
  std::vector<TransitionCondition> conditions;
  bool hasExitTime = false;
  float exitTime = 0.75f;  // normalised [>= 0]
  float duration = 0.25f;  // seconds, or a fraction of the source pass [>= 0]
  bool fixedDuration = true;
  float offset = 0;  // normalised start time of the destination [0, 1]
  InterruptionSource interruption = InterruptionSource::None;
  bool orderedInterruption = true;
  bool canTransitionToSelf = true;  // from any state only
};

// A clip bound to the controller's bone slots and parameters.
struct BoundClip {
  ClipRef clip;
  std::vector<int> trackSlots;    // per clip track: the controller bone slot
  std::vector<int> curveParameters;  // per clip curve: the parameter index, -1 for none
};

// A state's motion: one clip, or a 1-D blend of clips on a float parameter.
struct Motion {
  std::vector<BoundClip> clips;   // one entry for a plain clip
  std::vector<float> thresholds;  // ascending, one per clip for a blend tree
  int blendParameter = -1;        // -1 for a plain clip
  bool isBlendTree() const { return blendParameter >= 0; }
};

struct AnimatorStateDef {
  std::string name;
  std::string fullName;  // "<layer>.<state>"
  int shortNameHash = 0;
  int fullPathHash = 0;
  int tagHash = 0;
  Motion motion;
  float speed = 1;
  int speedParameter = -1;
  bool loop = false;
  std::vector<StateTransition> transitions;
  std::vector<Json> behaviours;  // {"type": ..., fields ...}, made per animator
};

enum class LayerBlending { Override, Additive };

struct AnimatorLayerDef {
  std::string name;
  float defaultWeight = 1;  // [0, 1]; the base layer always plays at 1
  LayerBlending blending = LayerBlending::Override;
  std::vector<char> mask;   // per bone slot: 1 when this layer moves it (empty = all)
  bool ikPass = false;
  int defaultState = 0;
  std::vector<AnimatorStateDef> states;
  std::vector<StateTransition> anyStateTransitions;

  int findState(int hash) const;  // by short or full hash; -1 when absent
};

class AnimatorController {
 public:
  std::string name;
  std::string file;
  std::vector<AnimatorParameter> parameters;
  std::vector<AnimatorLayerDef> layers;
  std::vector<std::string> boneSlots;  // every bone name any clip of it moves

  // Loads by name (see the file comment), cached for the run. Null with the
  // reason in `error`, naming the file and the place in it.
  static std::shared_ptr<const AnimatorController> load(std::string_view name, std::string* error);
  static std::shared_ptr<AnimatorController> fromJson(const Json& j, std::string name, const std::string& file,
                                                      std::string* error);
  static void clearCache();

  int findParameter(int hash) const;  // -1 when absent
  int findLayer(std::string_view name) const;
};

using ControllerRef = std::shared_ptr<const AnimatorController>;

// Scene data names a controller asset: "controller": "zombie".
template <>
struct FieldCodec<ControllerRef> {
  static std::string decode(const Json& j, ControllerRef& v, LoadContext& ctx);
  static Json encode(const ControllerRef& c) { return c ? Json(c->name) : Json(); }
};

}  // namespace gs
