// The skinned body: building it over the skeleton and following the bones.
#include "engine/render/skinned_mesh_renderer.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/transform.h"

namespace gs {

GS_REGISTER_COMPONENT(SkinnedMeshRenderer)

namespace {

// The bone called `name` in the tree under `t` (itself included), or null.
Transform* findBelow(Transform& t, const std::string& name) {
  if (t.gameObject().name() == name) return &t;
  for (Transform* c : t.children())
    if (Transform* found = findBelow(*c, name)) return found;
  return nullptr;
}

// How far the skin reaches past the bones' joints (the head above its bone,
// the girth of the torso), for the box the culling sees.
constexpr float kSkinReach = 0.3f;
// Metres from the hips to the farthest a standing figure's skin reaches.
constexpr float kFigureReach = 1.2f;

}  // namespace

void SkinnedMeshRenderer::describe(Describe<SkinnedMeshRenderer>& d) {
  d.field("rootBone", &SkinnedMeshRenderer::rootBone)
      .field("skeleton", &SkinnedMeshRenderer::skeleton)
      .field("seed", &SkinnedMeshRenderer::seed, Range::atLeast(0));
}

bool SkinnedMeshRenderer::prepare() {
  if (body_.mesh) return true;
  if (failed_) return false;
  auto fail = [&](const std::string& why) {
    failed_ = true;
    log("RENDER: the body of \"" + gameObject().name() + "\" is not drawn: " + why);
    return false;
  };
  Transform* root = rootBone.get();
  if (!root) return fail("its \"rootBone\" is not set; name the skeleton's first bone");
  std::string error;
  SkeletonSpec spec = SkeletonSpec::load(skeleton, &error);
  if (spec.bones.empty()) return fail(error.empty() ? "the skeleton \"" + skeleton + "\" has no bones" : error);
  std::uint32_t lookSeed = seed > 0 ? static_cast<std::uint32_t>(seed) : static_cast<std::uint32_t>(gameObject().id());
  body_ = buildBodyMesh(spec, BodyLook::fromSeed(lookSeed));
  Transform& searchFrom = root->parent() ? *root->parent() : *root;
  bones_.clear();
  restInverse_.clear();
  for (std::size_t i = 0; i < spec.bones.size(); ++i) {
    bones_.emplace_back(findBelow(searchFrom, spec.bones[i].name));
    restInverse_.push_back(body_.restPose[i].inverse());
  }
  return true;
}

// The one place the body reads its bones' poses: from its skeleton's one
// array of poses (parent before child) when the skeleton keeps one, else
// from each bone's transform.
void SkinnedMeshRenderer::readBoneWorldMatrices() {
  boneWorld_.resize(bones_.size());
  Transform* root = rootBone.get();
  // A bone the object lacks keeps its rest place on the skeleton's parent.
  Mat4 holder = root && root->parent() ? root->parent()->localToWorld() : transform().localToWorld();
  BonePoses* poses = nullptr;
  for (const Ref<Transform>& bone : bones_)
    if (const Transform* b = bone.get(); b && b->bonePoses() && b->bonePoses()->attached()) {
      poses = b->bonePoses();
      break;
    }
  if (poses) poses->refresh();
  for (std::size_t i = 0; i < bones_.size(); ++i) {
    const Transform* b = bones_[i].get();
    if (!b) boneWorld_[i] = holder * body_.restPose[i];
    else if (poses && b->bonePoses() == poses) boneWorld_[i] = poses->worldMatrices()[b->bonePoseSlot()];
    else boneWorld_[i] = b->localToWorld();
  }
}

const std::vector<SkinRows>& SkinnedMeshRenderer::palette(std::uint32_t frame) {
  if (paletteFrame_ == frame && !palette_.empty()) return palette_;
  paletteFrame_ = frame;
  readBoneWorldMatrices();
  palette_.resize(boneWorld_.size());
  for (std::size_t i = 0; i < boneWorld_.size(); ++i) {
    Mat4 skin = boneWorld_[i] * restInverse_[i];
    SkinRows& rows = palette_[i];
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 4; ++c) rows[static_cast<std::size_t>(r * 4 + c)] = skin.m[c][r];
  }
  return palette_;
}

Bounds SkinnedMeshRenderer::worldBounds() const {
  // Not built yet: as far as a standing figure reaches round its root bone.
  if (bones_.empty()) {
    Transform* root = rootBone.get();
    Vec3 at = root ? root->position() : transform().position();
    return {at, {kFigureReach, kFigureReach, kFigureReach}};
  }
  Vec3 lo = transform().position(), hi = lo;
  bool first = true;
  for (const Ref<Transform>& b : bones_) {
    Transform* t = b.get();
    if (!t) continue;
    Vec3 p = t->position();
    if (first) lo = hi = p;
    lo = min(lo, p);
    hi = max(hi, p);
    first = false;
  }
  Vec3 reach{kSkinReach, kSkinReach, kSkinReach};
  return Bounds::fromMinMax(lo - reach, hi + reach);
}

}  // namespace gs
