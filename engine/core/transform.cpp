// Transform: local and world pose, hierarchy.
#include "engine/core/transform.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "engine/core/description.h"
#include "engine/core/scene_object.h"

namespace gs {

// Stores local poses and derives world poses only when they are read. Setters write a local value
// and call markDirty; readers call refresh, which brings the ancestors up to date first and
// recomputes only what has changed. World-space setters convert into the parent's space and end in
// the local setters, so the local values remain the source. setParent rewires the hierarchy and
// passes the active state on to the moved subtree.
GS_REGISTER_COMPONENT(Transform)

namespace {

// Local changes to any transform so far (the engine's objects live on the
// main thread). Starts above every transform's checkedAt_.
std::uint32_t changesSoFar = 1;

// Times any bone-pose array listed its hierarchy afresh or let it go.
std::uint64_t poseLayouts = 0;

// parent * trs(position, rotation, scale) for an affine parent (last row
// 0 0 0 1), as Mat4's product works it out term by term, less the terms
// that multiply the local matrix's zeros (a skeleton's poses are worked out
// thousands of times a frame). Column by column, so the four rows go
// together.
Mat4 childToWorld(const Mat4& parent, Vec3 position, Quat rotation, Vec3 scale) {
  const Mat4 local = Mat4::trs(position, rotation, scale);
  const auto& p = parent.m;
  const auto& l = local.m;
  Mat4 out;
  for (int c = 0; c < 3; ++c)
    for (int r = 0; r < 4; ++r) out.m[c][r] = 0.0f + p[0][r] * l[c][0] + p[1][r] * l[c][1] + p[2][r] * l[c][2];
  for (int r = 0; r < 4; ++r) out.m[3][r] = 0.0f + p[0][r] * l[3][0] + p[1][r] * l[3][1] + p[2][r] * l[3][2] + p[3][r];
  return out;
}

}  // namespace

std::uint32_t Transform::changeCount() { return changesSoFar; }

Transform::~Transform() {
  if (poses_) poses_->forget(poseSlot_);
}

void Transform::markDirty() {
  dirty_ = true;
  ++changesSoFar;
  if (poses_) poses_->localChanged();
}

void Transform::refresh() const {
  if (checkedAt_ == changesSoFar) return;
  if (parent_) parent_->refresh();
  if (dirty_ || (parent_ && parent_->worldStamp_ != parentStampSeen_)) {
    if (parent_) {
      localToWorld_ = childToWorld(parent_->localToWorld_, localPosition_, localRotation_, localScale_);
      worldRotation_ = (parent_->worldRotation_ * localRotation_).normalized();
      lossyScale_ = scale(parent_->lossyScale_, localScale_);
      parentStampSeen_ = parent_->worldStamp_;
    } else {
      localToWorld_ = Mat4::trs(localPosition_, localRotation_, localScale_);
      worldRotation_ = localRotation_.normalized();
      lossyScale_ = localScale_;
    }
    worldPosition_ = {localToWorld_.m[3][0], localToWorld_.m[3][1], localToWorld_.m[3][2]};
    ++worldStamp_;
    dirty_ = false;
  }
  checkedAt_ = changesSoFar;
}

const Mat4& Transform::localToWorld() const {
  refresh();
  return localToWorld_;
}

const Mat4& Transform::worldToLocal() const {
  refresh();
  if (!inverse_) inverse_ = std::make_unique<Inverse>();
  else if (inverse_->stamp == worldStamp_) return inverse_->worldToLocal;
  inverse_->worldToLocal = localToWorld_.inverse();
  inverse_->stamp = worldStamp_;
  return inverse_->worldToLocal;
}

Vec3 Transform::position() const {
  refresh();
  return worldPosition_;
}

Quat Transform::rotation() const {
  refresh();
  return worldRotation_;
}

Vec3 Transform::lossyScale() const {
  refresh();
  return lossyScale_;
}

void Transform::setLocalPosition(Vec3 p) {
  localPosition_ = p;
  markDirty();
  if (poses_) poses_->offsetChanged(poseSlot_);
}

void Transform::setLocalRotation(Quat q) {
  localRotation_ = q.normalized();
  markDirty();
}

void Transform::setLocalScale(Vec3 s) {
  localScale_ = s;
  markDirty();
  if (poses_) poses_->offsetChanged(poseSlot_);
}

void Transform::setPosition(Vec3 p) {
  setLocalPosition(parent_ ? parent_->inverseTransformPoint(p) : p);
}

void Transform::setRotation(Quat q) {
  // World rotation is parent times local, so the parent's inverse goes on the left.
  setLocalRotation(parent_ ? parent_->rotation().inverse() * q : q);
}

void Transform::setPositionAndRotation(Vec3 p, Quat q) {
  setPosition(p);
  setRotation(q);
}

void Transform::rotateAround(Vec3 point, Vec3 axis, float degrees) {
  Quat q = Quat::angleAxis(degrees, axis);
  // The offset from the pivot is turned, then added back: a half turn about Y around (1,0,0) takes
  // (3,0,0) to (-1,0,0).
  setPosition(point + q * (position() - point));
  setRotation(q * rotation());
}

void Transform::lookAt(Vec3 worldTarget, Vec3 up) {
  Vec3 d = worldTarget - position();
  // Closer than about 1e-6 units there is no usable direction, so the rotation is kept.
  if (d.sqrMagnitude() < 1e-12f) return;
  setRotation(Quat::lookRotation(d, up));
}

Transform& Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return *t;
}

Transform* Transform::child(int index) const {
  return index >= 0 && index < childCount() ? children_[static_cast<std::size_t>(index)] : nullptr;
}

Transform* Transform::find(std::string_view path) const {
  const Transform* at = this;
  while (!path.empty() && at) {
    std::size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const Transform* next = nullptr;
    for (Transform* c : at->children_)
      if (c->gameObject().name() == part) {
        next = c;
        break;
      }
    at = next;
    // For "Arm/Hand" the first pass looks for "Arm" and leaves "Hand"; without a slash the path
    // becomes empty and the loop ends.
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  // An empty path never leaves this transform and gives null.
  return const_cast<Transform*>(at == this ? nullptr : at);
}

bool Transform::isChildOf(const Transform& ancestor) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == &ancestor) return true;
  return false;
}

int Transform::siblingIndex() const {
  if (!parent_) return 0;
  auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
  return static_cast<int>(it - parent_->children_.begin());
}

void Transform::setParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_ || parent == this || (parent && parent->isChildOf(*this))) return;
  Vec3 p = position();
  Quat r = rotation();
  Vec3 s = lossyScale();
  int sceneHandle = root().gameObject().sceneHandle_;
  // A bone-pose array lists its hierarchy afresh when a transform leaves or
  // joins it.
  if (poses_) poses_->layoutChanged();
  if (parent && parent->poses_) parent->poses_->layoutChanged();
  if (parent_) {
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
  }
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  else gameObject().sceneHandle_ = sceneHandle;
  markDirty();
  if (worldPositionStays) {
    setPosition(p);
    setRotation(r);
    Vec3 ps = parent_ ? parent_->lossyScale() : Vec3::one();
    auto div = [](float a, float b) { return b != 0 ? a / b : a; };
    setLocalScale({div(s.x, ps.x), div(s.y, ps.y), div(s.z, ps.z)});
  }
  gameObject().refreshActiveInHierarchy();
}

// ------------------------------------------------------------- bone poses

std::uint64_t BonePoses::layoutChanges() { return poseLayouts; }

BonePoses::BonePoses(Transform& root) : root_(&root) {}

BonePoses::~BonePoses() { unwatch(); }

void BonePoses::detach() {
  unwatch();
  root_ = nullptr;
  transforms_.clear();
  parents_.clear();
  ++poseLayouts;
}

void BonePoses::unwatch() {
  for (Transform* t : transforms_)
    if (t && t->poses_ == this) t->poses_ = nullptr;
}

// Readers holding slots learn of it at once, not at the next refresh.
void BonePoses::layoutChanged() {
  layoutStale_ = true;
  ++poseLayouts;
}

void BonePoses::forget(std::uint32_t slot) {
  transforms_[slot] = nullptr;
  if (slot == 0) {
    detach();
    return;
  }
  layoutStale_ = true;
  ++poseLayouts;
}

// The root, then every transform below it, breadth first (so parents come
// before their children). Below another array's root (a held item with a
// skeleton of its own) that array follows the rest; any transform taken from
// another array makes that one list its own afresh.
void BonePoses::list() {
  unwatch();
  transforms_.assign(1, root_);
  parents_.assign(1, -1);
  for (std::size_t i = 0; i < transforms_.size(); ++i)
    for (Transform* c : transforms_[i]->children_) {
      if (c->poses_ && c->poses_ != this && c->poses_->root_ == c) continue;
      transforms_.push_back(c);
      parents_.push_back(static_cast<int>(i));
    }
  for (std::size_t i = 0; i < transforms_.size(); ++i) {
    Transform& t = *transforms_[i];
    if (t.poses_ && t.poses_ != this) {
      t.poses_->transforms_[t.poseSlot_] = nullptr;
      t.poses_->layoutChanged();
    }
    t.poses_ = this;
    t.poseSlot_ = static_cast<std::uint32_t>(i);
  }
  const std::size_t n = transforms_.size();
  world_.assign(n, Mat4{});
  rotation_.assign(n, Quat{});
  scale_.assign(n, Vec3::one());
  workedOut_.assign(n, 0);
  offset_.assign(n, 0);
  scaleMax_.assign(n, 0);
  reach_.assign(n, 0);
  reachScale_.assign(n, 1);
  for (std::size_t i = 1; i < n; ++i) offsetChanged(static_cast<std::uint32_t>(i));
  reachStale_ = true;
  ++reachVersion_;
  anyChanged_ = true;
  layoutStale_ = false;
  ++poseLayouts;
}

// The root's own offset and scale do not count: reach is measured from its
// origin, in its units. Each slot keeps the longest offset and the largest
// scale it has had since the hierarchy was listed (still a bound, and one
// that stands still while a clip moves the hips up and down).
void BonePoses::offsetChanged(std::uint32_t slot) {
  if (slot == 0) return;
  const Transform& t = *transforms_[slot];
  const Vec3 s = t.localScale_;
  const float offset = t.localPosition_.magnitude();
  const float scaleMax = std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
  if (offset <= offset_[slot] && scaleMax <= scaleMax_[slot]) return;
  offset_[slot] = std::max(offset_[slot], offset);
  scaleMax_[slot] = std::max(scaleMax_[slot], scaleMax);
  reachStale_ = true;
  ++reachVersion_;
}

float BonePoses::reach(std::size_t slot) {
  if (layoutStale_ && root_) list();
  if (reachStale_) {
    for (std::size_t i = 1; i < transforms_.size(); ++i) {
      const auto p = static_cast<std::size_t>(parents_[i]);
      reach_[i] = reach_[p] + reachScale_[p] * offset_[i];
      reachScale_[i] = reachScale_[p] * scaleMax_[i];
    }
    reachStale_ = false;
  }
  return slot < reach_.size() ? reach_[slot] : 0.0f;
}

void BonePoses::notice() {
  if (checkedAt_ == changesSoFar && !layoutStale_) return;
  if (layoutStale_) list();
  const std::uint32_t stamp = root_->worldStamp();
  if (stamp != rootStamp_ || anyChanged_) {
    ++round_;
    rootStamp_ = stamp;
    anyChanged_ = false;
  }
  checkedAt_ = changesSoFar;
}

// The same sums as Transform::refresh, so both agree to the bit.
void BonePoses::workOut(std::size_t slot) {
  const Transform& t = *transforms_[slot];
  if (slot == 0) {
    world_[0] = t.localToWorld_;
    rotation_[0] = t.worldRotation_;
    scale_[0] = t.lossyScale_;
  } else {
    const auto p = static_cast<std::size_t>(parents_[slot]);
    world_[slot] = childToWorld(world_[p], t.localPosition_, t.localRotation_, t.localScale_);
    rotation_[slot] = (rotation_[p] * t.localRotation_).normalized();
    scale_[slot] = scale(scale_[p], t.localScale_);
  }
  workedOut_[slot] = round_;
}

void BonePoses::refresh() {
  if (!root_) return;
  notice();
  for (std::size_t i = 0; i < transforms_.size(); ++i)
    if (workedOut_[i] != round_) workOut(i);
}

void BonePoses::refreshSlot(std::size_t slot) {
  if (!root_) return;
  notice();
  if (slot >= transforms_.size() || workedOut_[slot] == round_) return;
  // Up to the nearest ancestor already worked out this round, then down.
  std::size_t chain[64];
  std::size_t depth = 0;
  for (std::size_t at = slot;;) {
    if (depth == std::size(chain)) {
      refresh();  // deeper than any skeleton: work out everything
      return;
    }
    chain[depth++] = at;
    if (at == 0) break;
    at = static_cast<std::size_t>(parents_[at]);
    if (workedOut_[at] == round_) break;
  }
  while (depth > 0) workOut(chain[--depth]);
}

}  // namespace gs
