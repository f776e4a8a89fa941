// The character controller's move: collide-and-slide of an upright capsule in
// three passes (up by the step offset, across, down onto the ground), with
// the slope limit deciding floors from walls (see character_controller.h).
#include <algorithm>
#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/physics_internal.h"
#include "engine/physics/physics_queries.h"

namespace gs {

using namespace physics_detail;

namespace {

// Moves a character controller's capsule through the world by sweeping it and sliding along what
// it hits. moveController frees the capsule from overlaps, then has Mover attempt the move as an
// upward, a horizontal and a downward slide, the pass deciding how each surface is treated. If a
// raised attempt does not land on walkable ground, the move is repeated from the same start
// without the step. The result is then written to the transform and the controller, and newly
// touched colliders are queued for reporting.
enum class Pass { Up, Across, Down };

struct SweepHit {
  bool hit = false;
  float distance = 0;
  Vec3 point;
  Vec3 normal;
  ColliderState* state = nullptr;
};

// Depth of the deepest overlap with solid geometry and the way out of it.
struct PenetrationProbe final : btCollisionWorld::ContactResultCallback {
  PenetrationProbe(const QueryFilter& f, const btCollisionObject* self) : filter(f), self(self) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    // Rejects whole objects early; addSingleResult still filters the individual collider that was
    // touched.
    return filter.mayAccept(static_cast<const btCollisionObject*>(proxy->m_clientObject));
  }

  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                           const btCollisionObjectWrapper* w1, int, int index1) override {
    // The capsule can arrive as either object of the pair, so the other object, its index and the
    // normal's sign all depend on this.
    bool selfIs0 = w0->getCollisionObject() == self;
    const btCollisionObject* other = selfIs0 ? w1->getCollisionObject() : w0->getCollisionObject();
    ColliderState* cs = colliderOf(other, selfIs0 ? index1 : index0);
    if (!cs || !filter.accepts(*cs)) return 0;
    // Bullet's distance is negative while overlapping: -0.02 is a depth of 0.02.
    float depth = -cp.getDistance();
    if (depth <= deepest) return 0;
    deepest = depth;
    // Bullet's normal points from the second object towards the first.
    Vec3 n = fromBt(cp.m_normalWorldOnB);
    out = selfIs0 ? n : -n;
    return 0;
  }

  const QueryFilter& filter;
  const btCollisionObject* self;
  // Also the tolerance: shallower overlaps are ignored, and depenetrate recognises "nothing found"
  // by this value being unchanged. Keep the two in step.
  float deepest = 1e-4f;
  Vec3 out;
};

// Filled by position in moveController, so the order of the fields up to hits matters. It holds a
// reference to the collider state, which therefore must not be replaced while a Mover is in use.
struct Mover {
  PhysicsWorld::Impl& impl;
  ColliderState& self;
  CharacterController& cc;
  QueryFilter filter;
  float cosSlope;
  float skin;
  float feetY;  // bottom of the capsule where the move began
  std::vector<ControllerColliderHit> hits;
  std::uint32_t flags = kCollidedNone;
  bool landed = false;

  void place(Vec3 pos) {
    // The identity rotation keeps the capsule upright whatever the object's own rotation is.
    self.object->setWorldTransform(btTransform(btQuaternion::getIdentity(), toBt(pos)));
    impl.world.updateSingleAabb(self.object.get());
  }

  SweepHit sweep(Vec3 from, Vec3 delta) {
    SweepHit out;
    float len = delta.magnitude();
    if (len < 1e-7f) return out;
    Vec3 dir = delta / len;
    SweepCallback cb(filter, from, dir, len, 0, false, true);
    auto* shape = static_cast<btConvexShape*>(self.shape.get());
    impl.world.convexSweepTest(shape, btTransform(btQuaternion::getIdentity(), toBt(from)),
                               btTransform(btQuaternion::getIdentity(), toBt(from + delta)), cb);
    if (!cb.hitState) return out;
    out.hit = true;
    out.distance = cb.hit.distance;
    out.point = cb.hit.point;
    out.normal = cb.hit.normal;
    out.state = cb.hitState;
    return out;
  }

  // Pushes the capsule out of anything it overlaps (after a crouch ends
  // under a beam, or when something moved into it).
  Vec3 depenetrate(Vec3 pos) {
    // Leaving one collider can push the capsule into another, hence several rounds, capped at four
    // so that a tight gap cannot loop forever.
    for (int i = 0; i < 4; ++i) {
      place(pos);
      PenetrationProbe probe(filter, self.object.get());
      impl.world.contactTest(self.object.get(), probe);
      if (probe.deepest <= 1e-4f) break;
      // The small extra distance takes the capsule just clear, so the next probe does not find the
      // same contact again.
      pos += probe.out * (probe.deepest + 1e-4f);
    }
    return pos;
  }

  // With a limit of 45 degrees cosSlope is about 0.707: a 30 degree slope (n.y 0.866) passes, a 60
  // degree one (0.5) does not.
  bool walkable(Vec3 n) const { return n.y >= cosSlope - 1e-4f; }

  // Each round travels up to the next contact and turns the rest of the move along that surface,
  // for at most four contacts. Returns the position reached; flags, hits and landed are updated on
  // the way.
  Vec3 slide(Vec3 pos, Vec3 delta, Pass pass) {
    Vec3 remaining = delta;
    const Vec3 intended = delta.normalized();
    for (int i = 0; i < 4; ++i) {
      float len = remaining.magnitude();
      if (len < 1e-6f) break;
      Vec3 dir = remaining / len;
      SweepHit h = sweep(pos, remaining);
      if (!h.hit) {
        pos += remaining;
        break;
      }
      // Stops short of the surface by the skin. With a skin of 0.08, a hit at 0.5 allows 0.42; a
      // hit at 0.05 allows 0 rather than a step backwards.
      float travel = std::max(0.0f, h.distance - skin);
      pos += dir * travel;
      hits.push_back({h.state->collider, h.point, h.normal, intended, delta.magnitude()});
      Vec3 n = h.normal;
      // Upward moves do not slide: whatever is hit simply ends the rise.
      if (pass == Pass::Up) {
        if (n.y < -1e-3f) flags |= kCollidedAbove;
        break;
      }
      if (pass == Pass::Down && n.y > 1e-3f) {
        // Ground too steep to walk on still counts as below, but landed stays false and the
        // capsule slides on down it.
        flags |= kCollidedBelow;
        if (walkable(n)) {
          landed = true;
          break;
        }
      } else if (pass == Pass::Across) {
        // Ledges above the step height and slopes steeper than the limit
        // are walls: the body slides along them but never up them.
        bool floor = walkable(n) && h.point.y - feetY <= cc.stepOffset() + 1e-3f;
        if (floor) {
          flags |= kCollidedBelow;
        } else {
          flags |= n.y < -0.3f ? kCollidedAbove : kCollidedSides;
          if (n.y > 0) {
            // Flattening the normal removes the upward part of the slide. A normal pointing
            // straight up leaves nothing, and -dir then cancels the rest of the move.
            n = Vec3{n.x, 0, n.z}.normalized();
            if (n == Vec3{}) n = -dir;
          }
        }
      } else {
        flags |= n.y < -0.3f ? kCollidedAbove : kCollidedSides;
      }
      Vec3 left = remaining - dir * travel;
      // Removes the part going into the surface: a rest of (1, 0, 0) against n = (-0.6, 0, 0.8)
      // becomes (0.64, 0, 0.48).
      remaining = left - n * dot(left, n);
      // Sliding must not turn the move back on itself (corners).
      if (pass == Pass::Across && dot(remaining, intended) <= 0) break;
    }
    return pos;
  }

  Vec3 attempt(Vec3 start, Vec3 motion, float stepUp) {
    // The results are reset because a second attempt may follow, and contacts of the rejected one
    // must not be reported.
    hits.clear();
    flags = kCollidedNone;
    landed = false;
    Vec3 horizontal{motion.x, 0, motion.z};
    float rising = std::max(motion.y, 0.0f);
    Vec3 pos = start;
    if (rising + stepUp > 0) pos = slide(pos, Vec3{0, rising + stepUp, 0}, Pass::Up);
    // Counts only the height really gained by the step. With a rise of 0.2 and a step of 0.3, a
    // ceiling that stops the capsule at 0.35 leaves 0.15 to take back in the downward pass.
    float raisedByStep = std::max(0.0f, (pos.y - start.y) - rising);
    if (horizontal.sqrMagnitude() > 0) pos = slide(pos, horizontal, Pass::Across);
    float down = std::max(-motion.y, 0.0f) + raisedByStep;
    if (down > 0) pos = slide(pos, Vec3{0, -down, 0}, Pass::Down);
    return pos;
  }
};

}  // namespace

CollisionFlags PhysicsWorld::moveController(CharacterController& cc, Vec3 motion) {
  impl_->ensureFresh();
  ColliderState* cs = impl_->stateOf(cc);
  if (!cs || !cs->object || !motion.isFinite()) return kCollidedNone;
  Transform& t = cc.transform();
  float dt = world_.time().deltaTime;
  if ((t.lossyScale() - cs->lastScale).sqrMagnitude() > 1e-12f) {
    colliderChanged(cc);
    cs = impl_->stateOf(cc);
  }
  Vec3 start = fromBt(impl_->objectPose(*cs).getOrigin());
  if (motion.magnitude() < cc.minMoveDistance()) {
    cc.velocity_ = {};
    return cc.flags_;
  }

  float halfHeight = 0.5f * std::max(cc.height() * std::fabs(t.lossyScale().y), 2 * cc.radius());
  // The bone groups the sweeps could reach, with room for a step up and the skin.
  const float around = std::max(halfHeight, cc.radius()) + cc.skinWidth() + cc.stepOffset() + motion.magnitude();
  impl_->catchUpWithin(start - Vec3{around, around, around}, start + Vec3{around, around, around});
  Mover m{*impl_, *cs, cc, {}, std::cos(cc.slopeLimit() * kDeg2Rad), cc.skinWidth(), start.y - halfHeight, {}};
  m.filter.triggers = false;
  m.filter.self = cs;
  m.filter.settings = &world_.settings();
  m.filter.selfLayer = cs->layer();

  Vec3 from = m.depenetrate(start);
  bool mayStep = cc.grounded_ && (motion.x != 0 || motion.z != 0) && cc.stepOffset() > 0;
  Vec3 end = m.attempt(from, motion, mayStep ? cc.stepOffset() : 0);
  // A step that does not end on walkable ground is not taken.
  if (mayStep && !m.landed) end = m.attempt(from, motion, 0);

  t.setPosition(t.position() + (end - start));
  m.place(end);
  cs->lastPosition = t.position();
  cs->lastRotation = t.rotation();

  cc.velocity_ = dt > 0 ? (end - start) / dt : Vec3{};
  cc.flags_ = static_cast<CollisionFlags>(m.flags);
  cc.grounded_ = (m.flags & kCollidedBelow) != 0;
  cc.hits_ = std::move(m.hits);

  // New contacts are reported after the physics step.
  std::vector<ObjectId> touching;
  for (const ControllerColliderHit& h : cc.hits_) {
    ObjectId id = h.collider->id();
    if (std::find(touching.begin(), touching.end(), id) != touching.end()) continue;
    touching.push_back(id);
    if (std::find(cc.touching_.begin(), cc.touching_.end(), id) == cc.touching_.end())
      impl_->controllerContacts.push_back({&cc, h.collider, h});
  }
  cc.touching_ = std::move(touching);
  return cc.flags_;
}

}  // namespace gs
