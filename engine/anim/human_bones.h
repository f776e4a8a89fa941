// The humanoid bone map: which scene object of a skeleton plays the hips,
// the spine, the head, the feet, the hands ... so game code asks for
// "the head" instead of a bone name that differs between rigs.
//
// Depends on: core/field_codec.h.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "engine/core/field_codec.h"

namespace gs {

// Numbered as the game's skeleton tools number them; LastBone counts them.
enum class HumanBodyBones {
  Hips = 0,
  LeftUpperLeg,
  RightUpperLeg,
  LeftLowerLeg,
  RightLowerLeg,
  LeftFoot,
  RightFoot,
  Spine,
  Chest,
  Neck,
  Head,
  LeftShoulder,
  RightShoulder,
  LeftUpperArm,
  RightUpperArm,
  LeftLowerArm,
  RightLowerArm,
  LeftHand,
  RightHand,
  LeftToes,
  RightToes,
  LeftEye,
  RightEye,
  Jaw,
  UpperChest,
  LastBone
};

inline constexpr int kHumanBoneCount = static_cast<int>(HumanBodyBones::LastBone);

// "Hips", "LeftUpperLeg" ... as written above; "" for LastBone.
std::string_view humanBoneName(HumanBodyBones bone);
// The bone of that name, or LastBone when there is none.
HumanBodyBones humanBoneFromName(std::string_view name);

// Which bone object (by name, searched below the animated object) plays each
// humanoid bone. An entry left empty means "the bone named like the humanoid
// bone itself", so the mannequin rig needs no map at all.
struct HumanBoneMap {
  std::array<std::string, kHumanBoneCount> boneNames;
  // The bone object name to look for.
  std::string_view boneNameFor(HumanBodyBones bone) const;
};

// Scene data: {"Hips": "pelvis", "Head": "skull", ...}.
template <>
struct FieldCodec<HumanBoneMap> {
  static std::string decode(const Json& j, HumanBoneMap& v, LoadContext& ctx);
  static Json encode(const HumanBoneMap& m);
};

}  // namespace gs
