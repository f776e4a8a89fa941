// Animation clips: keyframed bone rotations and positions, a root-motion
// track, float curves that drive controller parameters while the clip plays,
// events at times, and whether the clip loops.
//
// Clip files live under content/anim/clips/<name>.json (or anywhere under
// content/ when named by a path ending in ".json"):
//   {
//     "length": 1.0,            seconds of one pass [> 0]
//     "loop": true,
//     "interpolation": "smooth", "linear" (default) or "smooth" (eased between keys)
//     "bones": {
//       "LeftUpperLeg": {"rotation": [[0, [20, 0, 0]], [0.5, [-20, 0, 0]]],
//                        "position": [[0, [0.1, -0.05, 0]]]}
//     },
//     "root": {"position": [[0, [0, 0, 0]], [1, [0, 0, 1.4]]],
//              "rotation": [[0, [0, 0, 0]], [1, [0, 90, 0]]]},
//     "curves": {"Screaming": [[0, 0], [0.4, 1], [1, 0]]},
//     "events": [{"time": 0.3, "function": "FireWeaponEvent", "float": 1}]
//   }
// Bone keys are [time in seconds, value]; rotations are local Euler degrees
// [x, y, z] (core/math.h order) or quaternions [x, y, z, w]; positions are
// local metres. The root track is the character's own motion in its own
// frame (z forward); it is what root motion hands to the owner each frame.
// Curves use the scene-data curve format (core/curve.h). An event argument is
// one of "int", "float", "string" (or none).
//
// A clip may instead be made by a generator (clip_generators.h):
//   {"generator": "poses", "params": {...}, "curves": {...}}
// whose "curves" and "events" are added to the generated clip.
//
// Depends on: core/math.h, core/curve.h, core/description.h (OpArg).
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/curve.h"
#include "engine/core/description.h"
#include "engine/core/math.h"

namespace gs {

struct Vec3Key {
  float time = 0;
  Vec3 value;
};

struct QuatKey {
  float time = 0;
  Quat value;
};

struct BoneTrack {
  std::string bone;  // name of the bone object
  std::vector<Vec3Key> position;  // empty: the clip leaves the position alone
  std::vector<QuatKey> rotation;  // empty: the clip leaves the rotation alone
};

struct FloatCurve {
  std::string parameter;  // the controller float parameter it drives
  AnimationCurve curve;
};

// An event at a time of the clip: the named operation of the animated
// object's components that has it, called with the argument.
struct AnimationEvent {
  float time = 0;
  std::string function;
  OpArg argument;
};

class AnimationClip {
 public:
  std::string name;
  float length = 1;  // seconds [> 0]
  bool loop = false;
  bool smooth = false;  // eased between keys instead of linear
  std::vector<BoneTrack> tracks;
  std::vector<Vec3Key> rootPosition;
  std::vector<QuatKey> rootRotation;
  std::vector<FloatCurve> curves;
  std::vector<AnimationEvent> events;  // sorted by time

  // Reads a clip (or runs its generator). Returns null with the reason in
  // `error`, naming `file`.
  static std::shared_ptr<AnimationClip> fromJson(const Json& j, std::string name, const std::string& file,
                                                 std::string* error);
  Json toJson() const;

  // Loads content/anim/clips/<name>.json (or the content path "<...>.json"),
  // cached for the run. Null with the reason in `error`.
  static std::shared_ptr<const AnimationClip> load(std::string_view name, std::string* error);
  static void clearCache();

  // Time inside the clip for a time since the clip started: wrapped when
  // looping, held at the ends otherwise.
  float localTime(float seconds) const;
  Vec3 samplePosition(const BoneTrack& track, float clipTime) const;
  Quat sampleRotation(const BoneTrack& track, float clipTime) const;
  // Root pose of the character at a clip time (identity without a root track).
  Vec3 rootPositionAt(float clipTime) const;
  Quat rootRotationAt(float clipTime) const;
  bool hasRootMotion() const { return !rootPosition.empty() || !rootRotation.empty(); }
  // The root's move between two times since the start, in the frame of the
  // root at `fromSeconds`; loops are unrolled (a walk keeps walking).
  void rootDelta(float fromSeconds, float toSeconds, Vec3& position, Quat& rotation) const;
  const BoneTrack* track(std::string_view bone) const;
  const FloatCurve* curve(std::string_view parameter) const;

  // Sorts keys and events by time and checks the clip; "" or what is wrong.
  std::string finish();
};

using ClipRef = std::shared_ptr<const AnimationClip>;

}  // namespace gs
