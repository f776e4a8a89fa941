// SkinnedMeshRenderer: draws a character's smooth body, skinned to the bone
// objects of its skeleton, so the picture follows whatever moves the bones
// (the animator, the IK, the ragdoll's rigid bodies). The mesh is built on
// first draw from the skeleton's rest pose and a look drawn from `seed`; a
// run without a window never builds it.
//
// Scene data:
//   {"type": "SkinnedMeshRenderer", "rootBone": "bone.Hips",
//    "skeleton": "mannequin", "seed": 0, "material": "zombie_body"}
// "rootBone" is the skeleton's first bone; the others are found by name
// below its parent. "seed" 0 takes the object's identity, so every member
// of a crowd looks different.
//
// Depends on: render/body_mesh.h, render/mesh_renderer.h.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/render/body_mesh.h"
#include "engine/render/mesh_renderer.h"

namespace gs {

// One bone's skinning matrix as three rows (x, y, z) of four.
using SkinRows = std::array<float, 12>;

class SkinnedMeshRenderer final : public Renderer {
  GS_COMPONENT(SkinnedMeshRenderer, Renderer)

 public:
  static void describe(Describe<SkinnedMeshRenderer>& d);

  Ref<Transform> rootBone;
  std::string skeleton = "mannequin";
  int seed = 0;  // [Limit: >= 0]

  // Builds the body when it is not built yet; false when it cannot be
  // (no root bone, an unknown skeleton), said once in the log.
  bool prepare();
  const MeshPtr& mesh() const { return body_.mesh; }
  // Reads the bones and works out the skinning matrices, once per `frame`.
  const std::vector<SkinRows>& palette(std::uint32_t frame);
  // Round the bones once built; before that, round the root bone as far as
  // a standing figure reaches.
  Bounds worldBounds() const override;

 private:
  void readBoneWorldMatrices();
  BodyMesh body_;
  std::vector<Mat4> restInverse_;
  std::vector<Ref<Transform>> bones_;  // per skeleton bone; null where the object has none
  std::vector<Mat4> boneWorld_;
  std::vector<SkinRows> palette_;
  std::uint32_t paletteFrame_ = 0;
  bool failed_ = false;
};

}  // namespace gs
