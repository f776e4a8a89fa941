// Making clips without a modelling tool: a clip from a few key poses, and
// named generators that build the game's motions for the mannequin and the
// first-person hands from a handful of tunable numbers.
//
// In a clip file (clip.h): {"generator": "<name>", "params": {...}}.
//
// "poses" — the general one:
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
// Mannequin motions (parameters and their defaults in clip_generators.cpp,
// all optional): "mannequin_idle", "mannequin_walk", "mannequin_run",
// "mannequin_crawl", "mannequin_attack", "mannequin_hit", "mannequin_scream",
// "mannequin_eat", "mannequin_getup_back", "mannequin_getup_front",
// "mannequin_death". Common parameters: "length" (s), "speed" (m/s of root
// motion for cycles), "stride" (degrees of leg swing), "arms" (degrees).
// Hands motions: "hands_idle", "hands_fire", "hands_reload", "hands_aim",
// "hands_draw", "hands_putaway" (params: "length", "recoil" (m), "kick" (deg)).
//
// Depends on: clip.h.
#pragma once

#include <functional>
#include <memory>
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

using ClipGenerator =
    std::function<std::shared_ptr<AnimationClip>(const Json& params, std::string* error)>;
// Registers a generator under a name; the game's own are registered at start.
void registerClipGenerator(std::string name, ClipGenerator generator);
const ClipGenerator* findClipGenerator(std::string_view name);
std::vector<std::string> clipGeneratorNames();

}  // namespace gs
