// Position, rotation and scale of a scene object, and its place in the
// hierarchy. Every scene object has exactly one, as its first component.
//
// World values are cached and recomputed lazily, when read (see refresh).
// A skeleton's world poses can also be kept together in one array
// (BonePoses): the physics and the renderer read a crowd's bones there.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace gs {

class BonePoses;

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

  // Counts the times the world pose was worked out: readers that keep a
  // copy of it (BonePoses) know by it whether it is still the same.
  std::uint32_t worldStamp() const {
    refresh();
    return worldStamp_;
  }
  // Counts local changes to any transform: while it stands still, no world
  // pose anywhere has changed.
  static std::uint32_t changeCount();

  // The array that keeps this transform's world pose among its skeleton's,
  // and its slot there; null when none does.
  BonePoses* bonePoses() const { return poses_; }
  std::uint32_t bonePoseSlot() const { return poseSlot_; }

  ~Transform() override;

 private:
  friend class SceneObject;
  friend class World;
  friend class BonePoses;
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
  // The local pose, and the array told of its changes (on the line a
  // change writes anyway).
  alignas(64) Vec3 localPosition_{};
  Quat localRotation_{};
  Vec3 localScale_{1, 1, 1};
  BonePoses* poses_ = nullptr;
  std::uint32_t poseSlot_ = 0;
  alignas(64) mutable Mat4 localToWorld_;
  std::vector<Transform*> children_;
  // worldToLocal, kept once asked for, with the world stamp it was worked
  // out at: a zombie group's agents are placed in world space every frame.
  struct Inverse {
    Mat4 worldToLocal;
    std::uint32_t stamp = 0;
  };
  mutable std::unique_ptr<Inverse> inverse_;
};

// The world poses of a hierarchy of transforms (an animated skeleton and
// whatever hangs on its bones) side by side in arrays, parent before child:
// its root first, then every transform below it. A crowd's bones, read one
// transform at a time, were a chain of cache misses up to the root for each
// one; here a skeleton's poses lie in a few kilobytes, each worked out at
// most once after a change, and the physics and the renderer read them
// there.
//
// Each pose is worked out exactly as the transform itself works it out, so
// both always agree to the bit. The transforms tell the array of every
// local change; the array follows its root's world pose by the root's world
// stamp, and a reparented or destroyed transform makes it list the
// hierarchy afresh.
class BonePoses : public std::enable_shared_from_this<BonePoses> {
 public:
  explicit BonePoses(Transform& root);
  ~BonePoses();
  BonePoses(const BonePoses&) = delete;
  BonePoses& operator=(const BonePoses&) = delete;

  // Stops following the hierarchy (its owner is going): readers holding on
  // to the array see attached() false and read the transforms.
  void detach();
  bool attached() const { return root_ != nullptr; }
  const Transform* root() const { return root_; }

  // Brings every pose up to date (what changed since is worked out afresh).
  void refresh();
  // Brings one slot's pose up to date, and its ancestors' on the way: a
  // reader of a few bones leaves the rest alone.
  void refreshSlot(std::size_t slot);

  // Slots, as of the last refresh; slot 0 is the root.
  std::size_t size() const { return transforms_.size(); }
  // The transform of a slot (null once it is destroyed) and its parent's
  // slot (-1 for the root).
  const Transform* transformAt(std::size_t slot) const { return transforms_[slot]; }
  int parentOf(std::size_t slot) const { return parents_[slot]; }
  // World poses of the slots brought up to date (all of them after refresh).
  const std::vector<Mat4>& worldMatrices() const { return world_; }
  Vec3 position(std::size_t slot) const {
    const Mat4& m = world_[slot];
    return {m.m[3][0], m.m[3][1], m.m[3][2]};
  }
  Quat rotation(std::size_t slot) const { return rotation_[slot]; }
  Vec3 lossyScale(std::size_t slot) const { return scale_[slot]; }
  // Asks the processor to fetch a slot's pose, for a pass that reads it
  // shortly.
  void prefetch(std::size_t slot) const {
    if (slot >= world_.size()) return;
    __builtin_prefetch(&world_[slot]);
    __builtin_prefetch(&rotation_[slot]);
  }

  // How far a slot's origin can be from the root's, in the root's own
  // units (times the root's largest scale, in metres), however its bones
  // are turned: the local offsets' lengths up the chain, each times the
  // largest scale above it. Needs no pose worked out, so a reader can tell
  // where a skeleton is not without posing it.
  float reach(std::size_t slot);
  // Counts the times the reaches grew (or were listed afresh).
  std::uint32_t reachVersion() {
    if (layoutStale_ && root_) list();
    return reachVersion_;
  }

  // Counts the times any array listed its hierarchy afresh or stopped
  // following it: a reader that keeps slots looks them up again when this
  // moves on.
  static std::uint64_t layoutChanges();

 private:
  friend class Transform;
  void localChanged() { anyChanged_ = true; }
  void offsetChanged(std::uint32_t slot);
  void layoutChanged();
  void forget(std::uint32_t slot);
  void unwatch();
  void list();
  // Starts a new round of poses when anything changed since the last look.
  void notice();
  void workOut(std::size_t slot);

  Transform* root_;
  std::vector<Transform*> transforms_;
  std::vector<int> parents_;
  std::vector<Mat4> world_;
  std::vector<Quat> rotation_;
  std::vector<Vec3> scale_;
  // The round each slot's pose was worked out in; a change anywhere in the
  // hierarchy (or of the root's world pose) starts a new round.
  std::vector<std::uint32_t> workedOut_;
  std::uint32_t round_ = 1;
  // Each slot's local offset length and largest local scale, and the reach
  // they add up to.
  std::vector<float> offset_, scaleMax_, reach_, reachScale_;
  bool reachStale_ = true;
  std::uint32_t reachVersion_ = 0;
  bool anyChanged_ = true;
  bool layoutStale_ = true;
  std::uint32_t checkedAt_ = 0;  // Transform::changeCount() when last found current
  std::uint32_t rootStamp_ = 0;
};

}  // namespace gs
