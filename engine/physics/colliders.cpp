// Collider components: their scene data, their setters, and how they join
// and leave the physics world (see collider.h).
#include <string>

#include "engine/core/description.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_internal.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/shape_geometry.h"

namespace gs {

// Connects collider components to the physics world: enabling adds them, disabling or destroying
// removes them. Setters first correct and store their value, then call shapeChanged(), which tells
// the world only if the collider is in it. Queries such as bounds() and closestPoint() work from
// the component's current values, and attachedRigidbody() prefers the body the world has recorded.
GS_REGISTER_COMPONENT(Collider)
GS_REGISTER_COMPONENT(BoxCollider)
GS_REGISTER_COMPONENT(SphereCollider)
GS_REGISTER_COMPONENT(CapsuleCollider)
GS_REGISTER_COMPONENT(MeshCollider)

namespace {

// Scene data and run-time values outside their ranges are brought back in
// with a line naming the object, so content mistakes are visible.
float atLeastZero(float v, const Component& c, const char* what) {
  // Written so that NaN fails as well and becomes 0.
  if (v >= 0) return v;
  logs("PHYSICS: ", c.gameObject().name(), ": ", what, " ", v, " is below 0; using 0");
  return 0;
}

// One negative side sends the whole vector through fabs, so (-1, 2, 3) becomes (1, 2, 3). A
// negative single number becomes 0 instead.
Vec3 atLeastZero(Vec3 v, const Component& c, const char* what) {
  if (v.x >= 0 && v.y >= 0 && v.z >= 0) return v;
  logs("PHYSICS: ", c.gameObject().name(), ": ", what, " has a negative size; using its absolute value");
  return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}

}  // namespace

Collider::~Collider() {
  // A set state_ means the world still refers to this collider, so it has to be removed before the
  // memory goes.
  if (state_)
    if (auto* w = gameObject().world().findSystem<PhysicsWorld>()) w->removeCollider(*this);
}

void Collider::describe(Describe<Collider>& d) {
  d.property("isTrigger", &Collider::isTrigger, &Collider::setIsTrigger)
      .property("friction", &Collider::friction, &Collider::setFriction, Range{0, 1})
      .property("bounciness", &Collider::bounciness, &Collider::setBounciness, Range{0, 1});
}

void Collider::onEnabled() { world().system<PhysicsWorld>().addCollider(*this); }

void Collider::onDisabled() {
  if (auto* w = world().findSystem<PhysicsWorld>()) w->removeCollider(*this);
}

void Collider::shapeChanged() {
  // Outside the world the stored values are enough, because addCollider() comes later with
  // onEnabled(). This also lets setters run while scene data is loading.
  if (!state_) return;
  if (auto* w = world().findSystem<PhysicsWorld>()) w->colliderChanged(*this);
}

void Collider::setIsTrigger(bool trigger) {
  if (isTrigger_ == trigger) return;
  isTrigger_ = trigger;
  shapeChanged();
}

void Collider::setTriggerReportTags(std::vector<std::string> tags) {
  // The comparison is by order too, so the same tags in another order count as a change.
  if (tags == triggerReportTags_) return;
  triggerReportTags_ = std::move(tags);
  shapeChanged();
}

void Collider::setFriction(float f) {
  // Friction is not part of the shape, but the Bullet object holds its own copy, so the world has
  // to be told.
  friction_ = clamp01(f);
  shapeChanged();
}

void Collider::setBounciness(float b) {
  bounciness_ = clamp01(b);
  shapeChanged();
}

Rigidbody* Collider::attachedRigidbody() const {
  // In the world, the body chosen when the collider was attached is the answer, and null there
  // means static geometry or a controller.
  if (state_) return state_->body ? state_->body->body : nullptr;
  // Matches attach(), which gives a controller no body even when a Rigidbody sits on its object or
  // above it.
  if (dynamic_cast<const CharacterController*>(this)) return nullptr;
  // Outside the world the body is looked up by climbing from this object to the root. A disabled
  // body is passed over and the climb goes on to the parent.
  for (const Transform* t = &transform(); t; t = t->parent())
    if (auto* rb = t->gameObject().getComponent<Rigidbody>(); rb && rb->enabled()) return rb;
  return nullptr;
}

Bounds Collider::bounds() const {
  if (!state_) return Bounds{transform().position(), {}};
  return worldShapeOf(*this).bounds();
}

// Needs no state_, so unlike bounds() it uses the real shape even while the collider is out of the
// world.
Vec3 Collider::closestPoint(Vec3 position) const { return worldShapeOf(*this).closestPoint(position); }

void BoxCollider::describe(Describe<BoxCollider>& d) {
  d.property("center", &BoxCollider::center, &BoxCollider::setCenter)
      .property("size", &BoxCollider::size, &BoxCollider::setSize, Range::atLeast(0));
}

void BoxCollider::setCenter(Vec3 c) {
  // The centre ends up in the pose of the collider's object rather than in its Bullet shape, yet
  // shapeChanged() is still what carries it to the world.
  center_ = c;
  shapeChanged();
}

void BoxCollider::setSize(Vec3 s) {
  // Zero sides are kept: (2, 0, 2) is a flat box, and buildShape() marks a box degenerate only
  // when all three half extents are 0.
  size_ = atLeastZero(s, *this, "box size");
  shapeChanged();
}

void SphereCollider::describe(Describe<SphereCollider>& d) {
  d.property("center", &SphereCollider::center, &SphereCollider::setCenter)
      .property("radius", &SphereCollider::radius, &SphereCollider::setRadius, Range::atLeast(0));
}

void SphereCollider::setCenter(Vec3 c) {
  center_ = c;
  shapeChanged();
}

void SphereCollider::setRadius(float r) {
  radius_ = atLeastZero(r, *this, "sphere radius");
  shapeChanged();
}

void CapsuleCollider::describe(Describe<CapsuleCollider>& d) {
  d.property("center", &CapsuleCollider::center, &CapsuleCollider::setCenter)
      .property("radius", &CapsuleCollider::radius, &CapsuleCollider::setRadius, Range::atLeast(0))
      .property("height", &CapsuleCollider::height, &CapsuleCollider::setHeight, Range::atLeast(0))
      .property("direction", &CapsuleCollider::direction, &CapsuleCollider::setDirection, Range{0, 2});
}

void CapsuleCollider::setCenter(Vec3 c) {
  center_ = c;
  shapeChanged();
}

void CapsuleCollider::setRadius(float r) {
  radius_ = atLeastZero(r, *this, "capsule radius");
  shapeChanged();
}

void CapsuleCollider::setHeight(float h) {
  height_ = atLeastZero(h, *this, "capsule height");
  shapeChanged();
}

void CapsuleCollider::setDirection(int axis) {
  // A wrong axis falls back to y rather than to the nearest valid one, so 5 gives 1, not 2.
  if (axis < 0 || axis > 2) {
    logs("PHYSICS: ", gameObject().name(), ": capsule direction ", axis,
         " is not 0 (x), 1 (y) or 2 (z); using 1");
    axis = 1;
  }
  direction_ = axis;
  shapeChanged();
}

void MeshCollider::describe(Describe<MeshCollider>& d) {
  // Loading fills the lists directly instead of through setMesh(). Bad indices are then caught in
  // buildShape(), which logs them and leaves the collider empty.
  d.field("vertices", &MeshCollider::vertices_).field("triangles", &MeshCollider::triangles_);
}

std::string MeshCollider::setMesh(std::vector<Vec3> vertices, std::vector<int> triangles) {
  // Checked before either list is moved, so a failure returns with the old vertices and triangles
  // still matching each other.
  std::string err = checkMesh(vertices, triangles);
  if (!err.empty()) return err;
  vertices_ = std::move(vertices);
  triangles_ = std::move(triangles);
  shapeChanged();
  return "";
}

}  // namespace gs
