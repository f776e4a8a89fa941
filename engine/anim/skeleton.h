// Skeletons as hierarchies of scene objects: each bone is a scene object, so
// colliders and rigid bodies can hang on bones and a ragdoll is simply their
// rigid bodies. Builds the game's two rigs: the jointed mannequin that every
// humanoid (zombies, hostages, scripted enemies) uses, and the first-person
// hands that hold the weapons.
//
// A skeleton file (content/anim/skeletons/<name>.json) lists bones parent
// first:
//   {"bones": [{"name": "Hips", "position": [0, 1.0, 0]},
//              {"name": "Spine", "parent": "Hips", "position": [0, 0.12, 0],
//               "rotation": [0, 0, 0], "size": [0.3, 0.2, 0.18]}]}
// "size" is the box the mannequin draws for the bone (metres; optional).
//
// Depends on: core/world.h.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/field_codec.h"
#include "engine/core/math.h"

namespace gs {

class World;
class Transform;

struct BoneSpec {
  std::string name;
  std::string parent;  // "" for the root bone
  Vec3 localPosition;
  Quat localRotation;
  Vec3 size;           // drawn box, metres (zero: none)
};

struct SkeletonSpec {
  std::vector<BoneSpec> bones;  // parents before children

  // 20 bones, 1.8 m tall, feet on y = 0, facing +z; bones named as the
  // humanoid bones ("Hips", "Spine", "Chest", "UpperChest", "Neck", "Head",
  // "LeftShoulder", "LeftUpperArm", "LeftLowerArm", "LeftHand", the same on
  // the right, "LeftUpperLeg", "LeftLowerLeg", "LeftFoot", the same on the right).
  static SkeletonSpec mannequin();
  // First-person hands: "Hands" (root, at the camera), "RightUpperArm",
  // "RightLowerArm", "RightHand", "Weapon" (held in the right hand),
  // "Magazine" (on the weapon), "LeftUpperArm", "LeftLowerArm", "LeftHand".
  static SkeletonSpec firstPersonHands();
  static SkeletonSpec fromJson(const Json& j, const std::string& file, std::string* error);
  // content/anim/skeletons/<name>.json; the two built-in rigs are also
  // known as "mannequin" and "hands" without a file.
  static SkeletonSpec load(std::string_view name, std::string* error);

  const BoneSpec* find(std::string_view name) const;
};

// Creates the bones as scene objects below `parent`; returns the root bone
// (null for an empty spec).
Transform* buildSkeleton(World& world, Transform& parent, const SkeletonSpec& spec);

}  // namespace gs
