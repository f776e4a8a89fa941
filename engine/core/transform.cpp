// Transform: local and world pose, hierarchy.
#include "engine/core/transform.h"

#include <algorithm>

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

}  // namespace

void Transform::markDirty() {
  dirty_ = true;
  // Moving the shared count voids the checkedAt_ shortcut of every transform, so descendants check
  // again without being visited here.
  ++changesSoFar;
}

void Transform::refresh() const {
  if (checkedAt_ == changesSoFar) return;
  // The parent must be current before its stamp is compared. If it moves from stamp 4 to 5, a
  // child that saw 4 recomputes and raises its own stamp, which its children then notice.
  if (parent_) parent_->refresh();
  if (dirty_ || (parent_ && parent_->worldStamp_ != parentStampSeen_)) {
    Mat4 local = Mat4::trs(localPosition_, localRotation_, localScale_);
    if (parent_) {
      localToWorld_ = parent_->localToWorld_ * local;
      worldRotation_ = (parent_->worldRotation_ * localRotation_).normalized();
      lossyScale_ = scale(parent_->lossyScale_, localScale_);
      parentStampSeen_ = parent_->worldStamp_;
    } else {
      localToWorld_ = local;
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
}

void Transform::setLocalRotation(Quat q) {
  localRotation_ = q.normalized();
  markDirty();
}

void Transform::setLocalScale(Vec3 s) {
  localScale_ = s;
  markDirty();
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
  // Parenting to itself or a descendant would close a cycle, and root() would never end.
  if (parent == parent_ || parent == this || (parent && parent->isChildOf(*this))) return;
  // The world pose and scene are read while the old parent is still linked, since both are derived
  // through it.
  Vec3 p = position();
  Quat r = rotation();
  Vec3 s = lossyScale();
  int sceneHandle = root().gameObject().sceneHandle_;
  if (parent_) {
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
  }
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  else gameObject().sceneHandle_ = sceneHandle;
  // Needed even if no local value changes: the new parent's stamp could happen to equal the one
  // last seen from the old parent.
  markDirty();
  if (worldPositionStays) {
    setPosition(p);
    setRotation(r);
    Vec3 ps = parent_ ? parent_->lossyScale() : Vec3::one();
    // World scale 6 under a parent scale of 2 gives local 3; a zero parent scale leaves the value
    // undivided.
    auto div = [](float a, float b) { return b != 0 ? a / b : a; };
    setLocalScale({div(s.x, ps.x), div(s.y, ps.y), div(s.z, ps.z)});
  }
  gameObject().refreshActiveInHierarchy();
}

}  // namespace gs
