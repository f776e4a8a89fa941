// Position, rotation and scale of a scene object, and its place in the
// hierarchy. Every scene object has exactly one, as its first component.
//
// World values are cached and recomputed lazily, when read (see refresh).
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace gs {

class alignas(64) Transform final : public Component {
  GS_COMPONENT(Transform, Component)

 public:
  // Local values, relative to the parent.
  Vec3 localPosition() const { return localPosition_; }
  Quat localRotation() const { return localRotation_; }
  Vec3 localScale() const { return localScale_; }
  Vec3 localEulerAngles() const { return localRotation_.eulerAngles(); }
  void setLocalPosition(Vec3 p);
  void setLocalRotation(Quat q);
  void setLocalScale(Vec3 s);
  void setLocalEulerAngles(Vec3 e) { setLocalRotation(Quat::euler(e)); }

  // World values.
  Vec3 position() const;
  Quat rotation() const;
  Vec3 eulerAngles() const { return rotation().eulerAngles(); }
  // World scale as the product of the local scales up the chain (exact as
  // long as no parent is both rotated and non-uniformly scaled).
  Vec3 lossyScale() const;
  void setPosition(Vec3 p);
  void setRotation(Quat q);
  void setEulerAngles(Vec3 e) { setRotation(Quat::euler(e)); }
  void setPositionAndRotation(Vec3 p, Quat q);

  Vec3 forward() const { return rotation() * Vec3::forward(); }
  Vec3 right() const { return rotation() * Vec3::right(); }
  Vec3 up() const { return rotation() * Vec3::up(); }
  void setForward(Vec3 f) { setRotation(Quat::lookRotation(f)); }

  const Mat4& localToWorld() const;
  const Mat4& worldToLocal() const;
  // Asks the processor to fetch what working out the world pose reads, for
  // a pass over many transforms (the physics step's over animated limbs)
  // that will get to this one shortly.
  void prefetchPose() const {
    __builtin_prefetch(&dirty_);
    __builtin_prefetch(&localPosition_);
    __builtin_prefetch(&localToWorld_);
  }
  Vec3 transformPoint(Vec3 p) const { return localToWorld().transformPoint(p); }
  Vec3 transformDirection(Vec3 d) const { return rotation() * d; }
  Vec3 transformVector(Vec3 v) const { return localToWorld().transformVector(v); }
  Vec3 inverseTransformPoint(Vec3 p) const { return worldToLocal().transformPoint(p); }
  Vec3 inverseTransformDirection(Vec3 d) const { return rotation().inverse() * d; }

  void translate(Vec3 worldDelta) { setPosition(position() + worldDelta); }
  // Rotates about local axes (Euler degrees), as a relative turn.
  void rotate(Vec3 eulerDegrees) { setLocalRotation(localRotation_ * Quat::euler(eulerDegrees)); }
  void rotateAround(Vec3 point, Vec3 axis, float degrees);
  void lookAt(Vec3 worldTarget, Vec3 up = Vec3::up());

  // Hierarchy.
  Transform* parent() const { return parent_; }
  Transform& root();
  const std::vector<Transform*>& children() const { return children_; }
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* child(int index) const;
  // Child by name, or by a path of names joined with '/'; null when absent.
  Transform* find(std::string_view path) const;
  bool isChildOf(const Transform& ancestor) const;
  // Reparents; keeps the world pose when worldPositionStays.
  void setParent(Transform* parent, bool worldPositionStays = true);
  int siblingIndex() const;

 private:
  friend class SceneObject;
  friend class World;
  // The world pose is worked out on demand: a transform's own change marks
  // it dirty, and a child sees its parent's change by the parent's stamp
  // (so no walk through the subtree on each change, which in a crowd of
  // animated skeletons meant a cache miss per bone).
  void markDirty();
  void refresh() const;

  // Laid out by use, a cache line each after the component's own: a clean
  // world pose is read from one line of it and of each ancestor. First what
  // reading the world pose needs, and the parent, on a line of their own
  // whatever the size of the component's fields before them.
  alignas(64) mutable bool dirty_ = true;  // the local pose (or the parent) changed
  // The count of local changes anywhere when this world pose was last found
  // current: until the next change, reading it needs no look at ancestors.
  mutable std::uint32_t checkedAt_ = 0;
  // Counts the times the world pose was worked out; a child keeps the
  // count of its parent it was last worked out from. (Counts wrap: a
  // transform left unread for exactly 2^32 changes would be fooled.)
  mutable std::uint32_t worldStamp_ = 0;
  mutable std::uint32_t parentStampSeen_ = 0;
  mutable Vec3 worldPosition_;
  mutable Quat worldRotation_;
  mutable Vec3 lossyScale_{1, 1, 1};
  Transform* parent_ = nullptr;
  // The local pose and the children.
  alignas(64) Vec3 localPosition_{};
  Quat localRotation_{};
  Vec3 localScale_{1, 1, 1};
  std::vector<Transform*> children_;
  alignas(64) mutable Mat4 localToWorld_;
  // worldToLocal, kept once asked for, with the world stamp it was worked
  // out at: a zombie group's agents are placed in world space every frame.
  struct Inverse {
    Mat4 worldToLocal;
    std::uint32_t stamp = 0;
  };
  mutable std::unique_ptr<Inverse> inverse_;
};

}  // namespace gs
