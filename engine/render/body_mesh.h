// Smooth bodies for the jointed mannequin: one mesh of a torso, tapered
// limbs, hands, feet and a head, built over a skeleton's rest pose and
// skinned to its bones with weights that blend across every joint, so knees
// and elbows bend without cracks. A BodyLook paints it (skin, shirt,
// trousers, shoes, torn sleeves and hems, grime, wounds) so that a crowd of
// the same rig does not look like copies.
//
// Bones are found by the humanoid names ("Hips", "LeftUpperArm" ...); parts
// whose bones the skeleton lacks are left out. Limb girths come from the
// bones' box sizes.
//
// Depends on: anim/skeleton.h (the rest pose), render/mesh.h.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/anim/skeleton.h"
#include "engine/render/mesh.h"

namespace gs {

struct BodyLook {
  Color skin{0.45f, 0.52f, 0.4f, 1};
  Color shirt{0.3f, 0.27f, 0.24f, 1};
  Color trousers{0.2f, 0.22f, 0.28f, 1};
  Color shoes{0.12f, 0.1f, 0.09f, 1};
  float girth = 1;          // limb and torso thickness [Limit: 0.7..1.4]
  float sleeve = 1;         // share of the forearm the sleeve covers [Limit: 0..1]
  float trouserLeg = 1;     // share of the shin the trousers cover [Limit: 0..1]
  float tears = 0.2f;       // share of clothed vertices torn open to the skin [Limit: 0..1]
  int wounds = 2;           // bloody patches [Limit: 0..8]
  std::uint32_t detail = 1; // seeds the grime, the tears and where the wounds are

  // A look drawn from `seed`: the same seed gives the same look.
  static BodyLook fromSeed(std::uint32_t seed);
};

struct BodyMesh {
  MeshPtr mesh;
  // Per bone of the skeleton (its order): the rest pose relative to the
  // skeleton's parent, the space the mesh's vertices are in.
  std::vector<Mat4> restPose;
};

// Null mesh when the skeleton has no bones.
BodyMesh buildBodyMesh(const SkeletonSpec& skeleton, const BodyLook& look);

// The rest pose of each bone relative to the skeleton's parent.
std::vector<Mat4> restPoseOf(const SkeletonSpec& skeleton);

}  // namespace gs
