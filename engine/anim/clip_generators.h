// Making clips without a modelling tool: a clip from a few key poses, and a
// table of named generators that clip files call on.
//
// In a clip file (clip.h): {"generator": "<name>", "params": {...}}.
//
// "poses" — the general one, built in:
//   {"length": 1.0, "loop": true, "interpolation": "smooth",
//    "mirror": true,        the second half of the cycle repeats the first
//                           with left and right exchanged (a walk from two poses)
//    "poses": [{"at": 0, "rotation": {"LeftUpperLeg": [25, 0, 0]},
//               "position": {"Hips": [0, 0.98, 0]}}, {"at": 0.5, ...}],
//    "rootVelocity": [0, 0, 1.4],   metres per second in the character's frame
//    "rootTurnRate": 0}             degrees per second about y
// "at" is a fraction of the length [0, 1]; a looping clip gets its first
// pose again at the end.
//
// Other generators make a recipe from a handful of tunable numbers; they are
// registered by whoever owns the motions (the game registers its mannequin's
// and its hands' when its libraries load) and read their parameters through
// ClipParams, so a misspelt or out-of-range parameter is an error that says so.
//
// Depends on: clip.h.
#pragma once

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/anim/clip.h"

namespace gs {

struct KeyPose {
  float at = 0;  // fraction of the clip length [0, 1]
  std::vector<std::pair<std::string, Vec3>> rotations;  // bone, local Euler degrees
  std::vector<std::pair<std::string, Vec3>> positions;  // bone, local metres
};

struct PoseClipRecipe {
  std::string name;
  float length = 1;  // seconds [> 0]
  bool loop = true;
  bool smooth = true;
  bool mirror = false;  // second half = first half with left/right swapped
  std::vector<KeyPose> poses;
  Vec3 rootVelocity;        // metres per second, character frame
  float rootTurnRate = 0;   // degrees per second about y
};

// A clip from key poses (see the file comment). Bones absent from a pose
// hold their value from the neighbouring poses.
std::shared_ptr<AnimationClip> buildPoseClip(const PoseClipRecipe& recipe);

// "LeftFoot" <-> "RightFoot" and the like; other names unchanged.
std::string mirrorBoneName(std::string_view bone);

// A generator's parameters, read by name with a default (and a range for
// numbers). The first problem is kept: a value of the wrong kind or out of
// range, or, once checked, a parameter nobody read.
class ClipParams {
 public:
  explicit ClipParams(const Json& params) : j_(params) {}
  float number(const char* name, float fallback, float lo, float hi);
  bool flag(const char* name, bool fallback);
  std::string text(const char* name, std::string fallback);
  // After reading: true when every parameter was known and fitted.
  bool ok();
  const std::string& message() const { return failed_; }

 private:
  void fail(const std::string& why);
  const Json& j_;
  std::set<std::string, std::less<>> used_;
  std::string failed_;
};

// The clip of a recipe built from parameters, or null when they did not read
// cleanly (ClipParams::message says why).
std::shared_ptr<AnimationClip> buildPoseClip(const PoseClipRecipe& recipe, ClipParams& params);

using ClipGenerator =
    std::function<std::shared_ptr<AnimationClip>(const Json& params, std::string* error)>;
// A generator that reads its parameters through ClipParams.
using ParamsClipGenerator = std::shared_ptr<AnimationClip> (*)(ClipParams& params);

// Registers a generator under a name; a later one of the same name replaces it.
void registerClipGenerator(std::string name, ClipGenerator generator);
void registerClipGenerator(std::string name, ParamsClipGenerator generator);
const ClipGenerator* findClipGenerator(std::string_view name);
std::vector<std::string> clipGeneratorNames();

}  // namespace gs
