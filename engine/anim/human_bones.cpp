// Humanoid bone names and the scene-data bone map.
#include "engine/anim/human_bones.h"

namespace gs {

namespace {
// Indexed by the enum's numeric value, so the order must match HumanBodyBones exactly: "Head" sits
// at index 10 because Head is 10. A new enumerator without a name here would leave an empty view
// at the end.
constexpr std::string_view kNames[kHumanBoneCount] = {
    "Hips",         "LeftUpperLeg",  "RightUpperLeg", "LeftLowerLeg", "RightLowerLeg",
    "LeftFoot",     "RightFoot",     "Spine",         "Chest",        "Neck",
    "Head",         "LeftShoulder",  "RightShoulder", "LeftUpperArm", "RightUpperArm",
    "LeftLowerArm", "RightLowerArm", "LeftHand",      "RightHand",    "LeftToes",
    "RightToes",    "LeftEye",       "RightEye",      "Jaw",          "UpperChest"};
}  // namespace

std::string_view humanBoneName(HumanBodyBones bone) {
  int i = static_cast<int>(bone);
  return i >= 0 && i < kHumanBoneCount ? kNames[i] : std::string_view();
}

// Exact, case-sensitive match. LastBone stands for "not found" and is one past the end of the name
// table, so callers must test for it before using the result as an index.
HumanBodyBones humanBoneFromName(std::string_view name) {
  for (int i = 0; i < kHumanBoneCount; ++i)
    if (kNames[i] == name) return static_cast<HumanBodyBones>(i);
  return HumanBodyBones::LastBone;
}

std::string_view HumanBoneMap::boneNameFor(HumanBodyBones bone) const {
  int i = static_cast<int>(bone);
  if (i < 0 || i >= kHumanBoneCount) return {};
  // The view points either into the static table or into this map's own string, so it must not
  // outlive the map or a change to that entry.
  return boneNames[i].empty() ? kNames[i] : std::string_view(boneNames[i]);
}

std::string FieldCodec<HumanBoneMap>::decode(const Json& j, HumanBoneMap& v, LoadContext&) {
  if (!j.is_object()) return "expected an object of humanoid bone names to bone object names, got " + jsonKind(j);
  // Filled separately so that a bad entry leaves `v` untouched; on success the whole map is
  // replaced, and bones not mentioned go back to their default names.
  HumanBoneMap out;
  for (const auto& [key, value] : j.items()) {
    HumanBodyBones bone = humanBoneFromName(key);
    if (bone == HumanBodyBones::LastBone) return "\"" + key + "\" is not a humanoid bone (e.g. \"Hips\", \"Head\")";
    if (!value.is_string()) return "\"" + key + "\": expected a bone object name, got " + jsonKind(value);
    out.boneNames[static_cast<int>(bone)] = value.get<std::string>();
  }
  v = std::move(out);
  return "";
}

Json FieldCodec<HumanBoneMap>::encode(const HumanBoneMap& m) {
  Json out = Json::object();
  // Writes just the overrides, so a map that relies on default names encodes as {}.
  for (int i = 0; i < kHumanBoneCount; ++i)
    if (!m.boneNames[i].empty()) out[std::string(kNames[i])] = m.boneNames[i];
  return out;
}

}  // namespace gs
